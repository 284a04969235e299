// What both halves of the text report write alike: a text from a player's file kept on one
// line, and a number of the file as a person reads it.
#pragma once

#include <charconv>
#include <string>

#include "inspector/filebytes/hex.h"

namespace tools {

// A name from the file on one line: control characters as \xNN, the rest as it is.
inline std::string oneLine(const std::string& name) {
    std::string text;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            text += "\\x" + filebytes::hex(byte, 2);
        } else {
            text += c;
        }
    }
    return text;
}

// The shortest digits that read back as the same float: 10, 12.5, 0.1.
inline std::string floatText(float value) {
    char digits[32];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, end.ptr);
}

}  // namespace tools
