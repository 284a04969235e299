// The enchantments, potions and poisons the player made, as global data record type 4 holds
// them: the record Sigilward's co-save entries stand beside.
#pragma once

#include <vector>

#include "inspector/gamesave/model.h"

namespace gamesave {

// Decodes the record's four tables, as far as the file holds the record; reports a table cut
// short, a count not understood and bytes left over after the four tables.
CreatedObjects readCreatedObjects(Bytes file, const GlobalDataRecord& record,
                                  std::vector<Problem>& problems);

}  // namespace gamesave
