// The inspection as a person reads it. First what a player asks for: the verdict, one block per
// enchantment the player made with the items that carry it, its effects and Sigilward's answer,
// what is said once of them, the warnings about the pair, each file's problems in plain words
// and then at their bytes, and the save's header. With `details`, the maintainer's view follows:
// the co-save's blocks and records, Sigilward's entries field by field, the game save's fields,
// data files, enchantments, potions and poisons, and change forms.
#pragma once

#include <ostream>

#include "inspector/inspection/pair_inspection.h"

namespace tools {

struct TextOptions {
    bool details = false;
};

void printTextReport(std::ostream& out, const PairInspection& pair, const TextOptions& options);

}  // namespace tools
