// What a bare plug-in cannot avoid doing at the crafting menu, over the same simulated memory and
// through the game's functions at their fixed addresses: the floors the menu's figures are
// measured against. Each gives something back, so that none of the work can be left out.
#pragma once

#include <cstdint>
#include <set>

#include "bench/modded_game.h"

namespace bench::bare {

// Opening the menu: one write per stashed entry.
void takeOffConditions(const StashedEntries& stashed);
// Closing it: one write per stashed entry.
void putBackConditions(const StashedEntries& stashed);
// The base catalogue's walk: one dynamicCast and two field reads (the form's flags, the
// delivery kind) per listed enchantment. Gives the known on-contact ones.
std::uint32_t walkListedEnchantments();
// One ordered-set lookup per player-made enchantment of both lists. Gives those found.
std::uint32_t lookUpCreated(const std::set<const void*>& captured);

}  // namespace bench::bare
