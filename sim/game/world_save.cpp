// The game's own save of what the player made, in a small text file of the simulator's:
//   sigilward-sim-save 2
//   enchantment <form id hex> <weapon|worn> <delivery kind> <cost> <effect count>
//   effect <base effect form id hex, 0 for none> <magnitude as float bits hex> <duration>
// weapon or worn names the list of created enchantments it stands in. Reloading it reproduces the
// game's fault that the plug-in exists for: the cost is computed afresh, higher, and costIsFixed is
// lost.
#include <cstring>
#include <fstream>

#include "sim/game/enchanting_cost.h"
#include "sim/game/game_world.h"

namespace sim {

namespace {

constexpr const char* saveSignature = "sigilward-sim-save";
constexpr int saveVersion = 2;
constexpr const char* weaponList = "weapon";
constexpr const char* wornList = "worn";

std::uint32_t floatBits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float bitsFloat(std::uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

bool GameWorld::saveGame(const std::string& path) const {
    std::ofstream out(path, std::ios::trunc);
    out << saveSignature << ' ' << saveVersion << '\n' << std::hex << std::uppercase;
    for (const ArrayStorage<CreatedEnchantment>* list : {&weaponEnchantments_, &armorEnchantments_})
        for (const CreatedEnchantment& created : list->items) {
            const EnchantmentItem* enchantment = created.enchantment;
            if (enchantment == nullptr) continue;
            out << "enchantment " << enchantment->form.formId << ' '
                << (list == &weaponEnchantments_ ? weaponList : wornList) << std::dec << ' '
                << enchantment->deliveryKind << ' ' << enchantment->cost << ' '
                << enchantment->effects.count << std::hex << '\n';
            for (std::uint32_t i = 0; i < enchantment->effects.count; ++i) {
                const EffectItem* entry = effectAt(*enchantment, i);
                if (entry == nullptr) {
                    out << "effect 0 0 0\n";
                    continue;
                }
                const std::uint32_t base = entry->baseEffect ? entry->baseEffect->form.formId : 0;
                out << "effect " << base << ' ' << floatBits(entry->magnitude) << ' ' << std::dec
                    << entry->duration << std::hex << '\n';
            }
        }
    return static_cast<bool>(out.flush());
}

bool GameWorld::loadGame(const std::string& path) {
    std::ifstream in(path);
    std::string word;
    int version = 0;
    if (!(in >> word >> version) || word != saveSignature || version != saveVersion) return false;
    while (in >> word) {
        std::uint32_t formId = 0, deliveryKind = 0, savedCost = 0, effectCount = 0;
        std::string list;
        if (word != "enchantment" ||
            !(in >> std::hex >> formId >> list >> std::dec >> deliveryKind >> savedCost >>
              effectCount) ||
            (list != weaponList && list != wornList))
            return false;
        std::vector<EffectItem*> entries;
        for (std::uint32_t i = 0; i < effectCount; ++i) {
            std::uint32_t baseId = 0, magnitudeBits = 0, duration = 0;
            if (!(in >> word >> std::hex >> baseId >> magnitudeBits >> std::dec >> duration) ||
                word != "effect")
                return false;
            // A base effect this world lacks comes back as none, as a removed mod's would.
            TESForm* base = findForm(baseId);
            EffectSpec effect{.magnitude = bitsFloat(magnitudeBits), .duration = duration};
            if (base != nullptr && kindOf(base) == FormKind::baseEffect)
                effect.baseEffect = reinterpret_cast<EffectSetting*>(base);
            EffectItem* entry = newEffectEntry(effect);
            entry->cost = static_cast<float>(1.5 * effectCost(*entry));
            entries.push_back(entry);
        }
        EnchantmentItem* enchantment =
            storeEnchantment(EnchantmentSpec{.formId = formId,
                                             .deliveryKind = deliveryKind,
                                             .knownToPlayer = false,
                                             .listed = false},
                             entries);
        enchantment->cost = reloadedEnchantmentCost(*enchantment);  // the saved cost is ignored
        addCreatedEntry(list == weaponList ? Enchanted::weapon : Enchanted::wornItem, enchantment);
        if (formId >= nextCreatedFormId_) nextCreatedFormId_ = formId + 1;
    }
    return in.eof();
}

}  // namespace sim
