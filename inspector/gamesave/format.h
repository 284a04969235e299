// The game's own save file (<character name>.ess) of runtime 1.9.32.0 as it lies on disk, as
// far as Sigilward's inspector reads it. Little-endian throughout; the body is not compressed.
//   "TESV_SAVEGAME", then a 32-bit header size: the bytes of the header's fields that follow,
//     up to the screenshot
//   header fields: save version (9), save number, player name, level (32-bit), location, time
//     played ("hhh.mm.ss", often called the game date), race editor id, sex (16-bit),
//     experience and next level's experience (floats), a 64-bit Windows file time, screenshot
//     width and height (32-bit). Saves of an older runtime (version 8) have the same fields; the
//     Special Edition's (version 12) a 16-bit compression type more, and a body of their own
//   screenshot: 3 bytes a pixel, width x height
//   form version (8-bit), plug-in info size (32-bit): the bytes of the data-file list, which is
//     an 8-bit count and each name as a text
//   file location table: 10 numbers, then 15 zeros (offsets count from the start of the file):
//     offsets of the form-id array, unknown table 3, global data tables 1 and 2, the change
//     forms, global data table 3; counts of global data tables 1, 2, 3 and of change forms
//   in file order: global data table 1, table 2, the change forms, table 3, the form-id array,
//     the visited-worldspace array, unknown table 3 (which ends at the end of the file)
//   global data record: 32-bit type, 32-bit length, the data. Table 3's count is one short
//     on every real file: its records are walked by the offsets, not the count
//   change form: reference id, 32-bit change flags, 8-bit type whose top two bits give the
//     width (8, 16 or 32 bits) of the two lengths, 8-bit version, data length, uncompressed
//     length (0 when the data is not compressed), the data
//   form-id array and visited-worldspace array: a 32-bit count and that many 32-bit form ids;
//     unknown table 3: a 32-bit size and that many bytes
// A text is a 16-bit length and that many bytes in the code page of the game's language.
// A reference id is 3 bytes read as b0<<16 | b1<<8 | b2; its top two bits give its kind.
// A vsval (variable-size count) gives its width in the low two bits of its first byte (0: one
// byte, 1: two bytes); the value is the little-endian number shifted right by 2.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gamesave {

inline constexpr char fileSignature[] = "TESV_SAVEGAME";
inline constexpr std::size_t signatureSize = 13;
inline constexpr std::size_t headerSizeOffset = 13;
inline constexpr std::size_t headerFieldsOffset = 17;  // where the header size starts counting
inline constexpr std::uint32_t knownSaveVersion = 9;   // runtime 1.9.32.0
inline constexpr std::uint32_t olderRuntimeSaveVersion = 8;
inline constexpr std::uint32_t specialEditionSaveVersion = 12;

inline constexpr std::uint64_t screenshotBytesPerPixel = 3;

// The file location table.
inline constexpr std::size_t fileLocationNumbers = 10;
inline constexpr std::size_t fileLocationUnusedNumbers = 15;
inline constexpr std::size_t fileLocationTableSize =
    4 * (fileLocationNumbers + fileLocationUnusedNumbers);

inline constexpr std::size_t globalDataHeaderSize = 8;
inline constexpr std::uint32_t createdObjectsType = 4;  // in global data table 1

// The record types each global data table holds on every real file.
struct GlobalDataTypes {
    std::uint32_t first;
    std::uint32_t last;
};
inline constexpr GlobalDataTypes globalDataTypes[3] = {{0, 8}, {100, 114}, {1000, 1005}};

inline constexpr std::size_t refIdSize = 3;
// One effect of a created object: base effect's reference id, magnitude (float), duration,
// area (32-bit), cost (float).
inline constexpr std::size_t effectSize = 19;

// A change form's reference id, change flags, type and version, before its two lengths.
inline constexpr std::size_t changeFormFixedSize = refIdSize + 4 + 1 + 1;
inline constexpr std::uint8_t changeFormTypeBits = 0x3F;
inline constexpr int changeFormLengthWidthShift = 6;

// The kinds of a reference id, its top two bits.
inline constexpr std::uint32_t refIdKindShift = 22;
inline constexpr std::uint32_t refIdValueBits = 0x3FFFFF;
inline constexpr std::uint32_t createdFormIdBase = 0xFF000000;

}  // namespace gamesave
