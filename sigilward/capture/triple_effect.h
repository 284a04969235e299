// Dragonborn's three-part effect family: the game leaves the three magnitudes of a player-made
// enchantment out of line, so two equal ones take the third's value and the costs follow.
#pragma once

#include <cstdint>

#include "game/forms.h"
#include "game/registries.h"

extern std::uint32_t dragonbornEffectBase;

// Position of the named file among the game's data files (ASCII case ignored), or -1.
std::int32_t findDataFileIndex(const DataFileNode* first, const char* name);
bool isTripleEffect(const GameBaseEffect* baseEffect);
void rebalanceTripleEffect(GameEnchantment* enchantment);
