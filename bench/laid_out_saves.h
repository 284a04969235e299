// A heavily modded game's save and co-save, laid out at a size asked for: what the inspector
// reads when a player sends in a save from a game of hundreds of data files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

struct SavePair {
    std::vector<std::uint8_t> save;    // the .ess
    std::vector<std::uint8_t> cosave;  // the .skse beside it
};

// About `saveBytes` of game save: a full-size screenshot, 250 data files, a few hundred
// enchantments, potions and poisons the player made, and change forms for the rest. The co-save
// holds the extender's block, Sigilward's entries for the enchantments, and another plug-in's
// block of about a twentieth of the save's size. The same size gives the same bytes.
SavePair heavilyModdedSave(std::size_t saveBytes);

}  // namespace bench
