/*
 * Turns Sigilward's entries into the bytes of a co-save record and back, and prints them in
 * hexadecimal. Encoding and decoding go through the five fields in the same order, each as four
 * bytes, lowest first, so decoding what was encoded gives equal entries. The bytes hold no count:
 * the number of entries follows from their length alone.
 */
#include "sim/sigilward_entries.h"

#include <ios>

namespace sim {

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t get32(const std::vector<std::uint8_t>& data, std::size_t at) {
    std::uint32_t value = 0;
    for (int b = 0; b < 4; ++b) value |= std::uint32_t{data[at + b]} << (8 * b);
    return value;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const SigilwardEntry& e) {
    // std::hex would otherwise stay set on the caller's stream.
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
            put32(bytes, field);
    return bytes;
}

std::vector<SigilwardEntry> decodeEntries(const std::vector<std::uint8_t>& data) {
    std::vector<SigilwardEntry> entries;
    // A tail shorter than an entry is dropped, since get32 checks no bounds.
    for (std::size_t at = 0; at + sigilwardEntrySize <= data.size(); at += sigilwardEntrySize)
        entries.push_back({get32(data, at), get32(data, at + 4), get32(data, at + 8),
                           get32(data, at + 12), get32(data, at + 16)});
    return entries;
}

}  // namespace sim
