#include "inspector/names/known_names.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <unordered_map>

#include "inspector/names/name_tables.h"

namespace names {

namespace {

// The tables' data files are named as the game names them; a save may spell them otherwise.
std::string keyOf(std::string_view dataFile, std::uint32_t localId) {
    std::string key;
    for (const char c : dataFile)
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    key += ':';
    key += std::to_string(localId & 0xFFFFFF);
    return key;
}

std::uint32_t localIdOf(const char* hexDigits) {
    return static_cast<std::uint32_t>(std::strtoul(hexDigits, nullptr, 16));
}

// "Fire Damage (part of Chaos Damage, 50% chance)" is shown as "Fire Damage".
std::string withoutNotes(std::string_view name) {
    return std::string(name.substr(0, std::min(name.find(" ("), name.size())));
}

// The table's unit column begins with the unit: "% (bows do <mag>% more damage)", "points
// (...)", "skill points (...)", "level (...)", "none shown (...)".
Unit unitOf(std::string_view column) {
    const auto startsWith = [&](std::string_view start) {
        return column.substr(0, start.size()) == start;
    };
    if (startsWith("%")) return Unit::percent;
    if (startsWith("points") || startsWith("skill points")) return Unit::points;
    if (startsWith("level")) return Unit::level;
    if (startsWith("none")) return Unit::none;
    return Unit::notKnown;
}

// Six hexadecimal digits standing alone: the local ids of the effects column, which may carry
// notes, as "05B452 (dur 5) + 04605A (mag 10)".
std::vector<std::uint32_t> localIdsIn(std::string_view column) {
    std::vector<std::uint32_t> ids;
    const auto isWordCharacter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)); };
    for (std::size_t at = 0; at < column.size();) {
        std::size_t end = at;
        while (end < column.size() && isWordCharacter(column[end])) ++end;
        const std::string_view word = column.substr(at, end - at);
        if (word.size() == 6 && std::all_of(word.begin(), word.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c));
            }))
            ids.push_back(localIdOf(std::string(word).c_str()));
        at = end == at ? at + 1 : end;
    }
    return ids;
}

struct MultiEffectEnchantment {
    std::string name;
    std::vector<std::string> effectKeys;  // in the table's order
};

struct Tables {
    std::unordered_map<std::string, KnownEffect> effects;
    std::unordered_map<std::string, std::string> baseItems;
    std::vector<MultiEffectEnchantment> multiEffect;  // longest first
};

Tables buildTables() {
    Tables tables;
    for (std::size_t i = 0; i < effectRowCount; ++i) {
        const auto& f = effectRows[i].fields;
        tables.effects[keyOf(f[0], localIdOf(f[1]))] =
            KnownEffect{withoutNotes(f[3]), unitOf(f[5]), std::string_view(f[6]) == "confirmed"};
    }
    for (std::size_t i = 0; i < baseItemRowCount; ++i) {
        const auto& f = baseItemRows[i].fields;
        tables.baseItems[keyOf(f[0], localIdOf(f[1]))] = f[4];
    }
    // An enchantment of one effect is named by its effect; of several, only by a row the table
    // is sure of, its effects read from the record.
    for (std::size_t i = 0; i < baseEnchantmentRowCount; ++i) {
        const auto& f = baseEnchantmentRows[i].fields;
        const std::vector<std::uint32_t> ids = localIdsIn(f[4]);
        if (std::string_view(f[5]) != "confirmed" || ids.size() < 2) continue;
        MultiEffectEnchantment enchantment{f[3], {}};
        for (const std::uint32_t id : ids) enchantment.effectKeys.push_back(keyOf(f[0], id));
        tables.multiEffect.push_back(std::move(enchantment));
    }
    std::stable_sort(
        tables.multiEffect.begin(), tables.multiEffect.end(),
        [](const auto& a, const auto& b) { return a.effectKeys.size() > b.effectKeys.size(); });
    return tables;
}

const Tables& tables() {
    static const Tables built = buildTables();
    return built;
}

// The effects from `at` on hold exactly these, in any order.
bool runHolds(const std::vector<std::string>& keys, std::size_t at,
              const std::vector<std::string>& effectKeys) {
    if (keys.size() - at < effectKeys.size()) return false;
    return std::is_permutation(effectKeys.begin(), effectKeys.end(),
                               keys.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

const KnownEffect* knownEffect(FormKey effect) {
    const auto found = tables().effects.find(keyOf(effect.dataFile, effect.localId));
    return found == tables().effects.end() ? nullptr : &found->second;
}

const std::string* knownBaseItem(FormKey item) {
    const auto found = tables().baseItems.find(keyOf(item.dataFile, item.localId));
    return found == tables().baseItems.end() ? nullptr : &found->second;
}

std::optional<KnownRun> knownRunAt(const std::vector<FormKey>& effects, std::size_t at) {
    std::vector<std::string> keys;
    for (const FormKey& effect : effects) keys.push_back(keyOf(effect.dataFile, effect.localId));
    const auto whole = std::find_if(
        tables().multiEffect.begin(), tables().multiEffect.end(),
        [&](const MultiEffectEnchantment& e) { return runHolds(keys, at, e.effectKeys); });
    if (whole == tables().multiEffect.end()) return std::nullopt;
    return KnownRun{whole->name, whole->effectKeys.size()};
}

}  // namespace names
