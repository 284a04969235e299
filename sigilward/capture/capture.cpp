#include "capture/capture.h"

#include <cstdint>

#include "capture/base_catalogue.h"
#include "capture/triple_effect.h"
#include "game/registries.h"
#include "records/record_table.h"

namespace {

// The new enchantment shares the base's condition lists: only the pointers move.
bool copyConditions(const GameEnchantment* base, GameEnchantment* enchantment) {
    bool copied = false;
    for (std::uint32_t j = 0; j < base->effectCount; ++j) {
        const GameEffectEntry* from = effectEntry(base, j);
        if (from == nullptr || from->conditions == nullptr) continue;
        GameEffectEntry* to = effectEntry(enchantment, j);
        if (to == nullptr) continue;
        to->conditions = from->conditions;
        copied = true;
    }
    return copied;
}

// The game can free a created enchantment and give its address to a later one: an entry kept
// under that address for another form id belongs to the one that is gone.
bool alreadyCaptured(const GameEnchantment* enchantment) {
    const EnchantmentRecord* found = recordTable.find(enchantment);
    return found != nullptr && found->formId == enchantment->form.formId;
}

void captureFrom(const CreatedEnchantmentList& list, bool& force) {
    for (std::uint32_t i = 0; i < list.entryCount; ++i) {
        GameEnchantment* enchantment = createdEnchantmentAt(list, i);
        if (enchantment == nullptr || (enchantment->costFlags & costFixed) == 0) continue;
        if (alreadyCaptured(enchantment)) continue;

        rebalanceTripleEffect(enchantment);
        const std::uint32_t formId = enchantment->form.formId;
        const std::uint32_t cost = enchantment->cost;
        getBaseCatalogue(force);
        force = false;
        const GameEnchantment* base = findBaseEnchantment(enchantment);
        const bool copied = base != nullptr && copyConditions(base, enchantment);

        recordTable.put(enchantment, EnchantmentRecord{formId, costFixed, cost, copied ? 1u : 0u,
                                                       copied ? base->form.formId : 0u});
    }
}

}  // namespace

void captureNewEnchantments() {
    const CreatedEnchantmentRegistry* registry = createdEnchantmentRegistry();
    if (registry == nullptr) return;
    bool force = true;
    captureFrom(registry->weaponEnchantments, force);
    captureFrom(registry->wornEnchantments, force);
}
