// The enchantments the player knows, by delivery kind: a new enchantment takes the effect
// conditions of the known one whose effects it repeats.
#pragma once

#include <cstdint>
#include <vector>

#include "game/forms.h"

// A known enchantment with its effect count as it was when the catalogue was built, in the
// same pass: a search rejects most candidates by the count alone, without going back to each
// enchantment in the game's memory.
struct KnownBase {
    GameEnchantment* enchantment;
    std::uint32_t effectCount;
};

struct BaseCatalogue {
    std::vector<KnownBase> kindOneBases;  // deliveredOnContact, in enchantmentList order
    std::vector<KnownBase> otherBases;    // every other deliveryKind
};

// Cleared by the revert and load callbacks: the game's data may have changed under them.
extern bool catalogueBuilt;

BaseCatalogue& getBaseCatalogue(bool force);

// The first known enchantment of the same delivery group whose effects use the very same base
// effects in the same positions; null when none does.
GameEnchantment* findBaseEnchantment(const GameEnchantment* enchantment);
