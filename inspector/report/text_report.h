// The inspection as a person reads it: the co-save's header, one line per block, the script
// extender's records with its data files, Sigilward's entries field by field; then the game
// save's header, the player's enchantments with what Sigilward does for each, and a summary line
// at the end.
#pragma once

#include <ostream>

#include "inspector/report/pair_inspection.h"

namespace tools {

void printTextReport(std::ostream& out, const PairInspection& pair);

}  // namespace tools
