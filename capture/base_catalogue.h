// The enchantments the player knows, by delivery kind: a new enchantment takes the effect
// conditions of the known one whose effects it repeats.
#pragma once

#include <vector>

#include "game/forms.h"

struct BaseCatalogue {
    std::vector<GameEnchantment*> kindOneBases;  // deliveryKind 1, in enchantmentList order
    std::vector<GameEnchantment*> otherBases;    // every other deliveryKind
};

// Cleared by the revert and load callbacks: the game's data may have changed under them.
extern bool catalogueBuilt;

BaseCatalogue& getBaseCatalogue(bool force);
void rebuildBaseCatalogue();

// The first known enchantment of the same delivery group whose effects use the very same base
// effects in the same positions; null when none does.
GameEnchantment* findBaseEnchantment(const GameEnchantment* enchantment);
