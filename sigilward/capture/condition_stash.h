// The condition lists of the delivery-kind-1 enchantments' effects, kept aside so they can be
// taken off while the enchanting menu is open and put back when it closes.
#pragma once

#include <vector>

#include "game/forms.h"

// Each stashed effect entry beside its condition list at the time of stashing, ordered by the
// enchantment's address and then by the entry's. Two flat arrays: every opening and closing of
// the menu walks them all, and writes nothing but the entries' condition lists.
struct ConditionStash {
    std::vector<GameEffectEntry*> entries;
    std::vector<void*> conditions;
};

extern ConditionStash conditionStash;

// Once, at the hook-up: the stash is not made again while the game runs.
void stashAllConditions();
void takeOffStashedConditions();
void putBackStashedConditions();
