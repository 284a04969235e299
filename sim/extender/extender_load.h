// The script extender's own load callback, record by record: what the reader of each record it
// meets reads of it, and where the game crashes instead. The callback itself asks for the next
// record until the block's count runs out, through the reading state it shares with the
// plug-ins (cosave_service.h); each record it is shown goes to the reader its type names.
#pragma once

#include <cstdint>
#include <string>

#include "inspector/filebytes/little_endian.h"

namespace sim {

struct OwnRecordRead {
    std::uint32_t bytesRead = 0;  // of what was left of the record; the rest stays unread
    // Why the game crashes in this record's reader (or may crash: where the outcome depends on
    // what lies on the extender's stack, the text says so); empty when it reads on.
    std::string crash;
};

// type and left: the record's header as the reading state shows it, left being what is left
// unread of the record. fromHere: the file's bytes from there to its end.
OwnRecordRead readOwnRecord(std::uint32_t type, std::uint32_t left, filebytes::Bytes fromHere);

// The last header shown again past the end of the file, where reads copy nothing. An own block
// cut between its records loads as a whole one does, so its readers are taken to read such a
// record to its end, finding the values their last run left, without a crash.
OwnRecordRead readOwnRecordAgain(std::uint32_t type, std::uint32_t left);

}  // namespace sim
