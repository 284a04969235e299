#include "inspector/cosave/format.h"

namespace cosave {

std::string hex8(std::uint32_t value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = digits[value & 0xF];
    return text;
}

std::string fourCharacters(std::uint32_t code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = static_cast<char>(code >> shift & 0xFF);
        text += c >= 0x20 && c < 0x7F ? c : '.';
    }
    return text;
}

std::string extenderVersionText(std::uint32_t packed) {
    return std::to_string(packed >> 24) + "." + std::to_string(packed >> 16 & 0xFF) + "." +
           std::to_string(packed >> 4 & 0xFFF);
}

}  // namespace cosave
