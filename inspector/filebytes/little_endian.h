// The players' files (the co-save, the game's save) are little-endian
// throughout: one way of reading and writing their numbers for every reader and
// writer on the platform's side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace filebytes {

using Bytes = std::span<const std::uint8_t>;

// The little-endian number at `at`; the caller has made sure the bytes are
// there.
inline std::uint16_t get16(Bytes bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
inline std::uint32_t get24(Bytes bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16;
}
inline std::uint32_t get32(Bytes bytes, std::size_t at) {
    return get24(bytes, at) | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
inline std::uint64_t get64(Bytes bytes, std::size_t at) {
    return get32(bytes, at) | static_cast<std::uint64_t>(get32(bytes, at + 4)) << 32;
}

// Appends the number's bytes, least significant first.
inline void put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
inline void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}
inline void put64(std::vector<std::uint8_t>& out, std::uint64_t value) {
    put32(out, static_cast<std::uint32_t>(value));
    put32(out, static_cast<std::uint32_t>(value >> 32));
}
// Overwrites the four bytes at `at`, which must already be there.
inline void put32At(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A four-character code as the script extender writes it: the first character
// in the most significant byte, so 'VSMR' is the bytes "RMSV" in a
// little-endian file.
constexpr std::uint32_t fourCharacterCode(const char (&code)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

}  // namespace filebytes
