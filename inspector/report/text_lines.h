// What both halves of the text report write alike: a text from a player's file kept on one
// line, and a number of the file as a person reads it (floats: float_text.h).
#pragma once

#include <string>

#include "inspector/filebytes/hex.h"
#include "inspector/report/float_text.h"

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

}  // namespace tools
