/*
 * Turns entries into the bytes of the co-save record and back, and prints them for test messages.
 * Writing and reading must keep the same field order, since the bytes carry no names: each entry
 * is five 32-bit values at offsets 0, 4, 8, 12 and 16. A field added to one side has to be added
 * to the other and to the entry size.
 */
#include "tests/support/sigilward_entries.h"

#include <ios>

#include "inspector/filebytes/little_endian.h"

namespace tests {

std::ostream& operator<<(std::ostream& out, const SigilwardEntry& e) {
    // std::hex stays set on a stream, so the caller's flags are kept and put back.
    const std::ios::fmtflags flags = out.flags();
    out << std::hex << "{formId 0x" << e.formId << ", costFlags 0x" << e.costFlags << ", cost 0x"
        << e.cost << ", copied " << e.conditionsCopied << ", base 0x" << e.baseFormId << "}";
    out.flags(flags);
    return out;
}

std::vector<std::uint8_t> encodeEntries(const std::vector<SigilwardEntry>& entries) {
    std::vector<std::uint8_t> bytes;
    for (const SigilwardEntry& e : entries)
        for (std::uint32_t field :
             {e.formId, e.costFlags, e.cost, e.conditionsCopied, e.baseFormId})
            filebytes::put32(bytes, field);
    return bytes;
}

std::vector<SigilwardEntry> decodeEntries(const std::vector<std::uint8_t>& data) {
    std::vector<SigilwardEntry> entries;
    // With 45 bytes, entries are read at 0 and 20; at 40 the test 60 <= 45 fails and the loop
    // stops.
    for (std::size_t at = 0; at + sigilwardEntrySize <= data.size(); at += sigilwardEntrySize)
        entries.push_back({filebytes::get32(data, at), filebytes::get32(data, at + 4),
                           filebytes::get32(data, at + 8), filebytes::get32(data, at + 12),
                           filebytes::get32(data, at + 16)});
    return entries;
}

}  // namespace tests
