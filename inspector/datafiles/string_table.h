// A plug-in's string table (Strings/<plug-in>_<language>.STRINGS, .DLSTRINGS, .ILSTRINGS): the
// texts a localized plug-in names by id.
//
// On disk, little-endian: a count, the size of the data block, then `count` entries of id and
// offset (into the data block, which starts right after them), then the data block. In a
// .STRINGS file each text is zero-terminated; in the other two it is a 32-bit length (that
// counts the terminating zero) and the bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "inspector/datafiles/problems.h"
#include "inspector/filebytes/little_endian.h"

namespace datafiles {

enum class StringTableKind { strings, dlstrings, ilstrings };

// The kind a table's file name gives: ".STRINGS" is strings, and so on; none for another.
std::optional<StringTableKind> stringTableKindOf(std::string_view fileName);

struct StringTable {
    std::uint32_t count = 0;                               // as the table says
    std::unordered_map<std::uint32_t, std::string> texts;  // by id, as the file writes them
    std::vector<Problem> problems;                         // offsets in the table
};

// The texts of the ids in `wanted`, or of all when it is null. An id listed twice keeps its
// first text.
StringTable readStringTable(filebytes::Bytes table, StringTableKind kind,
                            const std::unordered_set<std::uint32_t>* wanted = nullptr);

}  // namespace datafiles
