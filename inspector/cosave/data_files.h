// The script extender's list of the data files the game had loaded, its 'MODS' record version 0:
// an 8-bit count, then each name as a 16-bit length and its characters without a NUL. A data
// file's position in the list is its position in the game's full list, the load-order index
// that the top byte of the form ids of its records carries.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "inspector/cosave/reader.h"

namespace cosave {

struct DataFileList {
    std::uint32_t counted = 0;       // as the list's count says
    std::vector<std::string> names;  // the names the data holds whole, in order
    std::vector<Problem> problems;   // offsets in the file
};

// `dataOffset` is where the record's data starts in the file, for the problems' offsets.
DataFileList readDataFileList(Bytes data, std::size_t dataOffset);

}  // namespace cosave
