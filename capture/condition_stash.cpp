/*
 * Copies the condition list pointers of delivery-kind-1 enchantments into conditionStash, one
 * enchantment at a time or for the whole registry. The enchantments themselves are left unchanged.
 */
#include "capture/condition_stash.h"

#include <cstdint>

#include "game/registries.h"

ConditionStash conditionStash;

void stashAllConditions() {
    static GameDataRegistry* const registry = gameDataRegistry();
    if (registry == nullptr) return;
    for (std::uint32_t i = 0; i < registry->enchantmentCount; ++i) {
        const GameEnchantment* enchantment = enchantmentAt(registry, i);
        if (enchantment != nullptr) stashConditions(enchantment);
    }
}

void stashConditions(const GameEnchantment* enchantment) {
    if (enchantment->deliveryKind != 1) return;
    std::map<GameEffectEntry*, void*> withConditions;
    for (std::uint32_t j = 0; j < enchantment->effectCount; ++j) {
        GameEffectEntry* entry = effectEntry(enchantment, j);
        if (entry != nullptr && entry->conditions != nullptr)
            withConditions[entry] = entry->conditions;
    }
    // With no conditions found, an earlier entry stays as it is, so stashing again while the lists
    // are off does not lose them.
    if (withConditions.empty()) return;
    conditionStash[enchantment] = std::move(withConditions);
}
