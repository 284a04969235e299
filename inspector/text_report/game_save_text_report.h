// The game save's parts of the text report's maintainer view: every header field and the code
// page its texts are read in; whether its data files agree with the co-save's; the player's
// enchantments with their effects, Sigilward's entry for each and the items that carry them;
// Sigilward's entries that name none of them; the potions and poisons made with their holders;
// the change forms walked, and those not understood.
#pragma once

#include <ostream>

#include "inspector/inspection/pair_inspection.h"

namespace tools {

// Under the game save's path in the report's header.
void printGameSaveHeader(std::ostream& out, const GameSaveInspection& save);
void printGameSaveDetails(std::ostream& out, const PairInspection& pair);

}  // namespace tools
