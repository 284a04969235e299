// Dragonborn's three-part effect family: the game leaves the three magnitudes of a player-made
// enchantment out of line, so two equal ones take the third's value and the costs follow.
#pragma once

#include "game/forms.h"

void rebalanceTripleEffect(GameEnchantment* enchantment);
