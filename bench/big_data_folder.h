// A Data folder at the scale of a modded game, for the data files' bench: a Skyrim.esm of about
// 250 MB laid out like the real master (its top groups in the game's order and in about their
// real proportions, the five named groups a few megabytes of it, the worlds', cells' and
// characters' records half compressed) with its English string table loose, then thirty mods
// that override and add named records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct BigDataFolder {
    std::vector<std::string> loadOrder;
    std::uint64_t bytes = 0;       // of all its files
    std::uint64_t namedBytes = 0;  // of the named top groups and the string tables
    std::uint64_t largestNamedGroup = 0;
};

// The save's list for it.
std::vector<std::string> bigDataFolderLoadOrder();
// Writes it under `folder` (a Data folder), one top group at a time.
BigDataFolder writeBigDataFolder(const std::string& folder);

}  // namespace bench
