// Hexadecimal as the players' files are reported: upper-case digits, fixed
// widths.
#pragma once

#include <cstdint>
#include <string>

namespace filebytes {

inline constexpr char hexDigits[] = "0123456789ABCDEF";

// The low `width` hexadecimal digits of the value, most significant first:
// hex(0x1A, 2) is "1A".
inline std::string hex(std::uint64_t value, int width) {
    std::string text(static_cast<std::size_t>(width), '0');
    for (int i = width - 1; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = hexDigits[value & 0xF];
    return text;
}

// Eight digits, as form ids, codes and versions are written.
inline std::string hex8(std::uint32_t value) { return hex(value, 8); }

}  // namespace filebytes
