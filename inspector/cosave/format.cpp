/*
 * Turns packed 32-bit codes and versions into text by shifting out their fields: 0x02000010
 * becomes "2.0.1", and a version's lowest four bits are dropped.
 */
#include "inspector/cosave/format.h"

namespace cosave {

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
