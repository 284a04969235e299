// The game save's parts of the text report, after the co-save's: its header and problems,
// whether the two data-file lists agree, the player's enchantments with Sigilward's answer for
// each, Sigilward's entries that name none of them, and the potions and poisons made.
#pragma once

#include <ostream>

#include "inspector/report/pair_inspection.h"

namespace tools {

void printGameSaveParts(std::ostream& out, const PairInspection& pair);

}  // namespace tools
