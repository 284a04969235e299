// What a file a player gives is, told by its first bytes and not by its name: a game save, a
// co-save, a save of another of the maker's games, or none of these. Players rename files, and
// a save's two files are easily swapped; the bytes say which is which. Also the one size limit:
// no save of this game comes near it, so a larger file is refused before it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "inspector/filebytes/little_endian.h"

namespace tools {

// The first bytes read of a file before anything else: every signature below fits in them.
inline constexpr std::size_t headBytes = 16;
// Far above any save of this game, heavily modded ones included (they run to tens of MB).
inline constexpr std::uint64_t largestSave = std::uint64_t{512} * 1024 * 1024;

enum class BytesKind {
    gameSave,        // "TESV_SAVEGAME", or as much of it as the file holds
    cosave,          // "SKSE", or as much of it as the file holds
    otherGamesSave,  // a save of another of the maker's games: see otherGame
    stranger,        // none of these
    notTold,         // an empty file: its name decides
};

struct KindOfBytes {
    BytesKind kind = BytesKind::notTold;
    const char* otherGame = nullptr;  // "Fallout 4", for otherGamesSave
};

KindOfBytes kindOfBytes(filebytes::Bytes head);

// "it is 600 MB; no save of this game is larger than 512 MB": why a file was not read.
std::string tooLargeText(std::uint64_t size);

}  // namespace tools
