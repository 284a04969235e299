// Hexadecimal as the players' files are reported: fixed widths, upper-case digits unless a
// format (JSON's \u escapes, say) is written in lower case.
#pragma once

#include <cstdint>
#include <string>

namespace filebytes {

enum class Digits { upper, lower };

// The low `width` hexadecimal digits of the value, most significant first: hex(0x1A, 2) is "1A".
inline std::string hex(std::uint64_t value, int width, Digits digits = Digits::upper) {
    const char* const table = digits == Digits::upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text(static_cast<std::size_t>(width), '0');
    for (int i = width - 1; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = table[value & 0xF];
    return text;
}

// Eight digits, as form ids, codes and versions are written.
inline std::string hex8(std::uint32_t value) { return hex(value, 8); }

}  // namespace filebytes
