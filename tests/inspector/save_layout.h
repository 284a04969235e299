// Game saves laid out byte by byte for the reader's tests: the numbers in the file's order, and
// a zlib stream of stored blocks written by hand, so that a test's compressed change form
// depends on no compressor.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tests {

using Bytes = std::vector<std::uint8_t>;

class Layout {
public:
    Bytes bytes;

    std::size_t at() const { return bytes.size(); }
    Layout& u8(std::uint8_t value) {
        bytes.push_back(value);
        return *this;
    }
    Layout& u16(std::uint16_t value) {
        return u8(static_cast<std::uint8_t>(value)).u8(static_cast<std::uint8_t>(value >> 8));
    }
    Layout& u32(std::uint32_t value) {
        return u16(static_cast<std::uint16_t>(value)).u16(static_cast<std::uint16_t>(value >> 16));
    }
    Layout& u64(std::uint64_t value) {
        return u32(static_cast<std::uint32_t>(value)).u32(static_cast<std::uint32_t>(value >> 32));
    }
    Layout& f32(float value) { return u32(std::bit_cast<std::uint32_t>(value)); }
    Layout& raw(std::string_view text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    Layout& raw(const Bytes& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    Layout& text(std::string_view text) {
        return u16(static_cast<std::uint16_t>(text.size())).raw(text);
    }
    // Most significant byte first, unlike the file's numbers.
    Layout& refId(std::uint32_t id) {
        return u8(static_cast<std::uint8_t>(id >> 16))
            .u8(static_cast<std::uint8_t>(id >> 8))
            .u8(static_cast<std::uint8_t>(id));
    }
    // A vsval of one byte (below 64) or two.
    Layout& count(std::uint32_t value) {
        if (value < 64) return u8(static_cast<std::uint8_t>(value << 2));
        return u16(static_cast<std::uint16_t>(value << 2 | 1));
    }
    Layout& effect(std::uint32_t base, float magnitude, std::uint32_t duration, std::uint32_t area,
                   float cost) {
        return refId(base).f32(magnitude).u32(duration).u32(area).f32(cost);
    }
    void set32(std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
};

// A zlib stream (RFC 1950) holding the bytes in stored deflate blocks (RFC 1951): the header
// 78 01, blocks of at most 65535 bytes each with its length and the length's complement, the
// last one marked, then the Adler-32 of the bytes, most significant byte first.
inline Bytes storedZlib(const Bytes& plain) {
    Bytes out{0x78, 0x01};
    std::size_t at = 0;
    do {
        const std::size_t size = std::min<std::size_t>(plain.size() - at, 65535);
        const bool last = at + size == plain.size();
        out.push_back(last ? 1 : 0);
        for (const std::uint16_t value :
             {static_cast<std::uint16_t>(size), static_cast<std::uint16_t>(~size)}) {
            out.push_back(static_cast<std::uint8_t>(value));
            out.push_back(static_cast<std::uint8_t>(value >> 8));
        }
        out.insert(out.end(), plain.begin() + static_cast<std::ptrdiff_t>(at),
                   plain.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    } while (at < plain.size());
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : plain) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    const std::uint32_t adler = b << 16 | a;
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(adler >> shift));
    return out;
}

}  // namespace tests
