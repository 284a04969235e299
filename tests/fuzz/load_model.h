// What Sigilward must do at a load, worked out from what the script extender handed it: the
// record headers it was shown and the bytes each read gave. The model follows the plug-in's
// rules and no more:
//   - a record of another type, or a 'DATA' record of another version, is reported and ends
//     the load; a second empty record in a row ends it silently;
//   - each entry is read as 20 bytes; a short read is reported and skips the entry;
//   - an entry the host reported whole whose conditionsCopied is neither 0 nor 1 (its bytes
//     were not all in the file, or were never the plug-in's) is reported and ends the load;
//   - any other entry whose form id names an enchantment gets its cost put back and its flags
//     OR-ed in, and is kept for the next save.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sim/extender/cosave_service.h"
#include "sim/game/game_records.h"
#include "tests/support/sigilward_entries.h"

namespace fuzz {

struct ExpectedLoad {
    std::string log;  // every line the load callbacks write
    // Where the calls depart from what the plug-in must ask for; empty when they do not.
    std::string wrongCall;
    // Cost and flags of each enchantment the load touched, as they must be afterwards.
    std::map<const sim::EnchantmentItem*, std::pair<std::uint32_t, std::uint32_t>> enchantments;
    // What the next save must hold, by enchantment.
    std::map<const sim::EnchantmentItem*, tests::SigilwardEntry> kept;
};

// The game's side: the enchantment a form id names (null for none), and its cost and flags
// before the load.
struct Game {
    std::function<sim::EnchantmentItem*(std::uint32_t formId)> findEnchantment;
    std::function<std::pair<std::uint32_t, std::uint32_t>(const sim::EnchantmentItem*)> before;
};

// calls: every call the plug-in made during the load; starts: where each of its load
// callbacks began among them.
ExpectedLoad expectedLoad(const std::vector<sim::CosaveCall>& calls,
                          const std::vector<std::size_t>& starts, const Game& game);

}  // namespace fuzz
