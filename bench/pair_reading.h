// The two ways the benchmark reads a save pair: as sigilward-cosave does, and its floor.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

// Reads both files and makes of them what sigilward-cosave reports. Gives a count of what it
// found, so that none of the work can be left out.
std::size_t readPair(const std::string& save, const std::string& cosave);
// Reads both files' bytes into memory, and nothing more. Gives their size.
std::size_t readBytesOnly(const std::string& save, const std::string& cosave);

}  // namespace bench
