// The game writes texts in the player's code page; the saves seen are Windows-1252, where
// 0x80 to 0x9F are not the Latin-1 control characters.
#include <cstdint>
#include <string>

#include "inspector/gamesave/windows_1252.h"

namespace gamesave {

namespace {

// 0x80 to 0x9F; the five bytes the code page leaves unassigned keep their own value, as
// Windows converts them.
constexpr char16_t fromWindows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void appendUtf8(std::string& out, char16_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string utf8FromWindows1252(filebytes::Bytes text) {
    std::string out;
    out.reserve(text.size());
    for (std::uint8_t byte : text)
        appendUtf8(out, byte >= 0x80 && byte < 0xA0 ? fromWindows1252[byte - 0x80] : byte);
    return out;
}

}  // namespace gamesave
