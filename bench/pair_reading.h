// The two ways the benchmark reads a save pair: as sigilward-cosave does, and its floor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// Reads both files and makes of them what sigilward-cosave reports. Gives a count of what it
// found (0 when the save has a problem), so that none of the work can be left out.
std::size_t readPair(const std::string& save, const std::string& cosave);
// Reads both files' bytes into memory and inflates the change forms the reader inflates (those
// that can hold items), and nothing more: what no reading of the pair can do without. Gives the
// bytes read and inflated.
std::size_t readBytesAndInflate(const std::string& save, const std::string& cosave);

// What a save's change forms are, to set beside a real save's.
struct ChangeFormFigures {
    std::size_t forms = 0;
    std::size_t compressed = 0;
    std::size_t bytes = 0;  // headers included
    std::size_t compressedBytes = 0;
    std::size_t inflated = 0;  // by readBytesAndInflate
};
ChangeFormFigures changeFormFigures(const std::vector<std::uint8_t>& save);

}  // namespace bench
