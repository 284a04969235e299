// Sigilward's own record in the co-save, read and written the way the file holds it: under the
// unique id 'VSMR', one record of type 'DATA', version 1, whose data is 20-byte entries of five
// little-endian 32-bit fields.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "inspector/filebytes/little_endian.h"

namespace tests {

inline constexpr std::uint32_t sigilwardUniqueId = filebytes::fourCharacterCode("VSMR");
inline constexpr std::uint32_t sigilwardRecordType = filebytes::fourCharacterCode("DATA");
inline constexpr std::uint32_t sigilwardRecordVersion = 1;
inline constexpr std::uint32_t sigilwardEntrySize = 20;

struct SigilwardEntry {
    std::uint32_t formId = 0;            // of the enchantment the player made
    std::uint32_t costFlags = 0;         // bits OR-ed into the enchantment's at load
    std::uint32_t cost = 0;              // put back onto the enchantment at load
    std::uint32_t conditionsCopied = 0;  // 1 when it took a known enchantment's conditions
    std::uint32_t baseFormId = 0;        // that known enchantment, else 0

    bool operator==(const SigilwardEntry&) const = default;
};
static_assert(sizeof(SigilwardEntry) == sigilwardEntrySize);

std::ostream& operator<<(std::ostream& out, const SigilwardEntry& entry);

std::vector<std::uint8_t> encodeEntries(const std::vector<SigilwardEntry>& entries);
// The whole entries the data holds; bytes after the last whole entry are left out.
std::vector<SigilwardEntry> decodeEntries(const std::vector<std::uint8_t>& data);

}  // namespace tests
