/*
 * Turns form ids into display names, asking the data folder's forms first and the built-in tables
 * second. The constructor indexes the folder's named enchantments of two or more effects by their
 * sorted effect ids. enchantment() then covers a player's effect list from left to right with such
 * runs, falling back to effect() for a single one. The object keeps raw pointers into the
 * GameNames it was given, which must outlive it, while the names it returns are copies.
 */
#include "inspector/inspection/form_names.h"

#include <algorithm>

namespace tools {

namespace {

constexpr std::uint32_t noMagnitude = 0x400;  // of an effect's flags: the game shows none

// Null covers every reason not to use the folder: none read, id 0, a form not found or without a
// name, or one of another kind. Callers can then go straight on to the tables.
const datafiles::GameForm* formOf(const datafiles::GameNames* read, std::uint32_t formId,
                                  std::initializer_list<datafiles::FormKind> kinds) {
    if (read == nullptr || formId == 0) return nullptr;
    const auto found = read->forms.find(formId);
    if (found == read->forms.end() || !found->second.named) return nullptr;
    const bool ofAKind = std::find(kinds.begin(), kinds.end(), found->second.kind) != kinds.end();
    return ofAKind ? &found->second : nullptr;
}

// The unit an effect's magnitude is shown in, as the data file gives it: none when its flags
// say so, percent when its description puts a % after the magnitude, in any language; else the
// table's for the game's own effect, else what English descriptions say.
names::Unit unitOf(const datafiles::GameForm& effect, const names::KnownEffect* table) {
    // The flag is tested before the description, so an effect marked this way gets no unit even if
    // its text mentions a magnitude.
    if ((effect.effectFlags & noMagnitude) != 0) return names::Unit::none;
    const std::string& text = effect.description;
    if (text.find("<mag>%") != std::string::npos || text.find("<mag> %") != std::string::npos)
        return names::Unit::percent;
    if (table != nullptr && table->unit != names::Unit::notKnown) return table->unit;
    if (text.find("<mag> point") != std::string::npos) return names::Unit::points;
    if (text.find("level <mag>") != std::string::npos) return names::Unit::level;
    return names::Unit::notKnown;
}

}  // namespace

FormNames::FormNames(const datafiles::GameNames* read, bool tablesTrusted)
    : read_(read), tablesTrusted_(tablesTrusted) {
    if (read_ == nullptr) return;
    for (const auto& [id, form] : read_->forms) {
        // An enchantment of one effect is left out, since the search below only tries runs of two
        // or more.
        if (form.kind != datafiles::FormKind::enchantment || !form.named || form.effects.size() < 2)
            continue;
        std::vector<std::uint32_t> ids;
        for (const datafiles::GameEffect& effect : form.effects) ids.push_back(effect.baseEffect);
        std::sort(ids.begin(), ids.end());
        // Sorting makes the order of effects irrelevant but keeps repeats, so an effect listed
        // twice must also occur twice in the player's run. For equal keys emplace keeps the
        // enchantment reached first.
        runs_.emplace(std::move(ids), &form);
        longestRun_ = std::max(longestRun_, form.effects.size());
    }
}

std::optional<NamedEffect> FormNames::effect(std::uint32_t formId,
                                             const names::FormKey* key) const {
    const names::KnownEffect* table =
        tablesTrusted_ && key != nullptr ? names::knownEffect(*key) : nullptr;
    // The table entry looked up above still serves here: the name comes from the data file, but
    // the unit may come from the table.
    if (const datafiles::GameForm* form = formOf(read_, formId, {datafiles::FormKind::effect}))
        return NamedEffect{form->name, unitOf(*form, table), true, {false, form->nameFrom}};
    if (table == nullptr) return std::nullopt;
    return NamedEffect{table->name, table->unit, table->confirmed, {true, ""}};
}

std::optional<Named> FormNames::item(std::uint32_t formId, const names::FormKey* key) const {
    using datafiles::FormKind;
    if (const datafiles::GameForm* form =
            formOf(read_, formId, {FormKind::weapon, FormKind::armour}))
        return Named{form->name, {false, form->nameFrom}};
    const std::string* table =
        tablesTrusted_ && key != nullptr ? names::knownBaseItem(*key) : nullptr;
    if (table == nullptr) return std::nullopt;
    return Named{*table, {true, ""}};
}

std::optional<Named> FormNames::enchantment(const std::vector<EffectForm>& effects) const {
    std::vector<names::FormKey> keys;
    for (const EffectForm& effect : effects)
        if (effect.key) keys.push_back(*effect.key);
    // Effects without a key are skipped in keys, so its positions match those in effects only when
    // none was skipped. The table's runs are searched by position and depend on this.
    const bool everyKey = keys.size() == effects.size();

    std::vector<Named> parts;
    for (std::size_t at = 0; at < effects.size();) {
        std::size_t taken = 0;
        // Longest run first, so a larger enchantment wins over a smaller one inside it. With
        // effects 5, 3, 9 and a known run 3, 5, length 2 matches at 0; at 2 only one effect is
        // left, the loop does not run, and 9 is named by itself.
        for (std::size_t length = std::min(longestRun_, effects.size() - at);
             length >= 2 && taken == 0; --length) {
            std::vector<std::uint32_t> ids;
            for (std::size_t i = at; i < at + length; ++i) ids.push_back(effects[i].formId);
            std::sort(ids.begin(), ids.end());
            if (const auto found = runs_.find(ids); found != runs_.end()) {
                parts.push_back({found->second->name, {false, found->second->nameFrom}});
                taken = length;
            }
        }
        if (taken == 0 && tablesTrusted_ && everyKey)
            if (const auto run = names::knownRunAt(keys, at)) {
                bool named = true;  // the table's run, of effects it knows
                for (std::size_t i = at; i < at + run->length; ++i)
                    named = named && names::knownEffect(keys[i]) != nullptr;
                if (named) {
                    parts.push_back({std::string(run->name), {true, ""}});
                    taken = run->length;
                }
            }
        if (taken == 0) {
            const EffectForm& one = effects[at];
            const auto named = effect(one.formId, one.key ? &*one.key : nullptr);
            // One nameless effect leaves the whole enchantment without a name, rather than with a
            // partial one.
            if (!named) return std::nullopt;
            parts.push_back({named->name, named->from});
            taken = 1;
        }
        at += taken;
    }
    if (parts.empty()) return std::nullopt;
    // The joined name keeps the source of its first part, even if later parts came from elsewhere.
    // Three parts A, B, C read "A, B and C".
    Named name = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i)
        name.name += (i + 1 == parts.size() ? " and " : ", ") + parts[i].name;
    return name;
}

}  // namespace tools
