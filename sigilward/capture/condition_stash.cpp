#include "capture/condition_stash.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>

#include <vector>

#include "game/registries.h"

namespace {

// Each stashed effect entry beside its condition list at the time of stashing, ordered by the
// enchantment's address and then by the entry's. Two flat arrays: every opening and closing of
// the menu walks them all, and writes nothing but the entries' condition lists.
struct ConditionStash {
    std::vector<GameEffectEntry*> entries;
    std::vector<void*> conditions;
};

ConditionStash conditionStash;

struct Stashed {
    const GameEnchantment* enchantment;
    GameEffectEntry* entry;
    void* conditions;
};

bool walkedBefore(const Stashed& a, const Stashed& b) {
    const std::less<const void*> below;
    if (a.enchantment != b.enchantment) return below(a.enchantment, b.enchantment);
    return below(a.entry, b.entry);
}

bool sameEntryOfSameEnchantment(const Stashed& a, const Stashed& b) {
    return a.enchantment == b.enchantment && a.entry == b.entry;
}

void stashConditions(const GameEnchantment* enchantment, std::vector<Stashed>& stash) {
    if (enchantment->deliveryKind != deliveredOnContact) return;
    for (std::uint32_t j = 0; j < enchantment->effectCount; ++j) {
        GameEffectEntry* entry = effectEntry(enchantment, j);
        if (entry != nullptr && entry->conditions != nullptr)
            stash.push_back({enchantment, entry, entry->conditions});
    }
}

}  // namespace

void stashAllConditions() {
    static GameDataRegistry* const registry = gameDataRegistry();
    if (registry == nullptr) return;
    std::vector<Stashed> stash;
    for (std::uint32_t i = 0; i < registry->enchantmentCount; ++i) {
        const GameEnchantment* enchantment = enchantmentAt(registry, i);
        if (enchantment != nullptr) stashConditions(enchantment, stash);
    }
    // An enchantment listed twice, or an entry in one enchantment twice, is stashed once.
    std::sort(stash.begin(), stash.end(), walkedBefore);
    stash.erase(std::unique(stash.begin(), stash.end(), sameEntryOfSameEnchantment), stash.end());
    for (const Stashed& each : stash) {
        conditionStash.entries.push_back(each.entry);
        conditionStash.conditions.push_back(each.conditions);
    }
}

void takeOffStashedConditions() {
    for (GameEffectEntry* entry : conditionStash.entries) entry->conditions = nullptr;
}

void putBackStashedConditions() {
    const std::size_t count = conditionStash.entries.size();
    for (std::size_t i = 0; i < count; ++i)
        conditionStash.entries[i]->conditions = conditionStash.conditions[i];
}
