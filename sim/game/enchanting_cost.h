// What the simulated game charges for an enchantment: once when the player makes it, and again,
// wrongly and higher, when the game reloads it from a save. Whole numbers of gold.
#pragma once

#include <cstdint>

#include "sim/game/game_records.h"

namespace sim {

// One effect as the enchanting table prices it: baseCost * (magnitude * duration / 10)^1.1,
// a duration of 0 counting as 1 (an effect that acts at once).
double effectCost(const EffectItem& entry);

// At the table: the sum over the non-null effects of their costs, each rounded to nearest.
std::uint32_t craftedEnchantmentCost(const EnchantmentItem& enchantment);

// At reload the game prices the effects without the player's enchanting skill, which had
// taken a third off: each effect costs 1.5 times as much, rounded up, and the sum gets 1 more.
// Always above craftedEnchantmentCost of the same effects.
std::uint32_t reloadedEnchantmentCost(const EnchantmentItem& enchantment);

}  // namespace sim
