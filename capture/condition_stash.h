// The condition lists of the delivery-kind-1 enchantments' effects, kept aside so they can be
// taken off while the enchanting menu is open and put back when it closes.
#pragma once

#include <map>

#include "game/forms.h"

// enchantment -> (effect entry -> its condition list at the time of stashing)
using ConditionStash = std::map<const GameEnchantment*, std::map<GameEffectEntry*, void*>>;

extern ConditionStash conditionStash;

void stashAllConditions();
void stashConditions(const GameEnchantment* enchantment);
