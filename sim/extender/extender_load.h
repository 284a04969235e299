// The script extender's own load callback, record by record: what the reader of each record it
// meets reads of it, and where the game crashes instead. The callback itself asks for the next
// record until the block's count runs out, through the reading state it shares with the
// plug-ins (cosave_service.h); each record it is shown goes to the reader its type names.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "inspector/filebytes/little_endian.h"

namespace sim {

// What the extender keeps of the 'MODS' records it read at this load, for resolving form ids
// and handles: the count, in a one-byte static that keeps its last value when a read of it
// gives nothing, and for each index below it where that data file is loaded now.
struct SavedLoadOrder {
    static constexpr std::uint8_t notLoaded = 0xFF;
    std::uint8_t count = 0;
    std::array<std::uint8_t, 256> loadedIndex{};
};

// What the readers need beside the record: the data files the game loaded now, in load order,
// and the load order read so far.
struct OwnLoadState {
    std::vector<std::string> loadedNow;
    SavedLoadOrder saved;
};

struct OwnRecordRead {
    std::uint32_t bytesRead = 0;  // of what was left of the record; the rest stays unread
    std::string crash;            // why the game crashes in this record's reader; empty: reads on
};

// type and left: the record's header as the reading state shows it, left being what is left
// unread of the record. fromHere: the file's bytes from there to its end (empty past the end,
// where each read reports its length and copies nothing).
OwnRecordRead readOwnRecord(std::uint32_t type, std::uint32_t left, filebytes::Bytes fromHere,
                            OwnLoadState& state);

// Past the end of the file every record still counted shows the same header again and reads
// nothing. The bytes of the shown record that `times` more runs of its reader take, after one
// run has been made; only the 'MODS' reader takes any (a count's byte and two for each name's
// length on each run), the others have read their record whole or leave it.
std::uint64_t ownRecordRereadPastTheEnd(std::uint32_t type, std::uint32_t left, std::uint64_t times,
                                        const OwnLoadState& state);

}  // namespace sim
