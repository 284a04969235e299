// The change forms in which the game keeps items, in the layout the game writes them:
// an inventory's holder (the player, another actor, a container) and an item dropped in the
// world. What the game writes around the items (the actors' 8 bytes, the animation, the actor's
// data after it) is there too, so that a reader must find the items' end as in a real save.
//
// A reference's data, each part when its change flag is set:
//   initial data: a form created in play has 31 bytes (the cell, three position and three
//     rotation floats, an 8-bit flags byte, the base object); one moved (flag 1) 27 (the same
//     without the last two)
//   an actor reference's 8 bytes (no known meaning), then scale (flag 4): a float
//   its own extra-data list, when any flag of 0xA6021C40 (0xA6061840 for an actor) is set
//   inventory (flag 5): a vsval count of entries; each the item, a 32-bit count, a vsval count
//     of extra-data lists and the lists
//   animation (flag 28): a vsval length, then the bytes: 01 02 00 00 00 and the text
//     "BShkbAnimationGraph" first
// An extra-data list is a vsval count and the extras, each an 8-bit type and its payload: 22
// worn, 23 worn in the left hand, 36 the stack's count (16-bit), 40 the charge (float), 62 a
// poison (reference id, 32-bit doses), 153 a display name (two reference ids 0, 32-bit -2, the
// text), 155 the enchantment (reference id, 16-bit maximum charge).
#pragma once

#include <cstdint>
#include <functional>

#include "sim/game/game_save_file.h"

namespace sim {

// The save's 3-byte reference id for a form id.
using ReferenceIdOf = std::function<std::uint32_t(std::uint32_t formId)>;

SavedChangeForm inventoryChangeForm(const SavedInventory& holder, const ReferenceIdOf& refIdOf);
SavedChangeForm worldItemChangeForm(const SavedWorldItem& item, const ReferenceIdOf& refIdOf);

}  // namespace sim
