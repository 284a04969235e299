/*
 * Brings the data files' texts to UTF-8. The bytes are first tested as strict UTF-8 and kept
 * unchanged if they pass; only a text that fails goes through the code page chosen from the game's
 * language. The test covers the whole text, so one malformed sequence sends all of it through the
 * code page.
 */
#include "inspector/datafiles/texts.h"

#include <cstdint>

namespace datafiles {

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    // Bytes from 0x80 up stay as they are, whatever their encoding, and the length does not
    // change.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

gamesave::CodePage codePageOfLanguage(std::string_view language) {
    const std::string name = lowerAscii(language);
    if (name == "russian") return gamesave::CodePage::windows1251;
    if (name == "polish" || name == "czech" || name == "hungarian")
        return gamesave::CodePage::windows1250;
    return gamesave::CodePage::windows1252;
}

// Well-formed UTF-8 as Unicode defines it: no overlong forms, no surrogates, nothing past
// U+10FFFF.
bool isStrictUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); };
        const std::uint8_t lead = byte(i);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        // Narrowed below for four lead bytes: E0 80 would open an overlong form, ED A0 the
        // surrogate U+D800, and F4 90 the value 0x110000.
        std::uint8_t low = 0x80, high = 0xBF;  // the allowed range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (bytes.size() - i < length) return false;
        if (byte(i + 1) < low || byte(i + 1) > high) return false;
        for (std::size_t k = 2; k < length; ++k)
            if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return false;
        i += length;
    }
    return true;
}

std::string textAsUtf8(std::string_view bytes, gamesave::CodePage codePage) {
    // "caf" and a lone E9 fails, since E9 needs two more bytes, and is converted.
    if (isStrictUtf8(bytes)) return std::string(bytes);
    return gamesave::utf8FromCodePage(bytes, codePage);
}

}  // namespace datafiles
