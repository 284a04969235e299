// The script extender's co-save file (<save name>.skse beside the game's save) as it lies on
// disk, declared here for readers that must not depend on the game or the simulator. Every field
// is a little-endian unsigned 32-bit number unless said otherwise:
//   file header, 20 bytes: signature "SKSE", format version, extender version, runtime version,
//                          number of plug-in blocks (written last, after the blocks)
//   block header, 12 bytes: the plug-in's unique id, its number of records, the length of
//                           everything after the block header up to the next block
//   record header, 12 bytes: type, version, length of the data; then the data
// The extender walks the blocks while at least a block header's bytes remain; the block count is
// not used for that. Its own block (unique id 0) comes first, opening with the data-file list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "inspector/filebytes/hex.h"
#include "inspector/filebytes/little_endian.h"

namespace cosave {

using filebytes::fourCharacterCode;
using filebytes::hex8;

inline constexpr char fileSignature[] = "SKSE";                   // the first four bytes on disk
inline constexpr std::uint32_t fileSignatureNumber = 0x45534B53;  // those bytes as a number
inline constexpr std::uint32_t knownFormatVersion = 1;            // 0 is invalid, above 1 refused
inline constexpr std::size_t fileHeaderSize = 20;
inline constexpr std::size_t blockCountOffset = 16;
inline constexpr std::size_t blockHeaderSize = 12;
inline constexpr std::size_t recordHeaderSize = 12;

// The runtime Sigilward is built for: 1.9.32.0.
inline constexpr std::uint32_t sigilwardRuntime = 0x09200000;

// The extender's own block and its list of loaded data files: an 8-bit count, then each name
// as a 16-bit length and its characters without a NUL.
inline constexpr std::uint32_t extenderUniqueId = 0;
inline constexpr std::uint32_t dataFileListType = fourCharacterCode("MODS");
inline constexpr std::uint32_t dataFileListVersion = 0;

// Sigilward's block: one 'DATA' record, version 1, of 20-byte entries, each five 32-bit fields:
// form id, cost flags, cost, conditions copied (0 or 1), the base's form id (0 when none).
inline constexpr std::uint32_t sigilwardUniqueId = fourCharacterCode("VSMR");
inline constexpr std::uint32_t sigilwardRecordType = fourCharacterCode("DATA");
inline constexpr std::uint32_t sigilwardRecordVersion = 1;
inline constexpr std::size_t sigilwardEntrySize = 20;

// A code's four characters, first the most significant byte; '.' for a byte that is no
// printable ASCII character.
std::string fourCharacters(std::uint32_t code);
// The extender's version as major.minor.beta from its packing major<<24 | minor<<16 | beta<<4.
std::string extenderVersionText(std::uint32_t packed);

}  // namespace cosave
