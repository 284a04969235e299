#include "inspector/wording/number_text.h"

#include <fmt/compile.h>

#include "inspector/filebytes/hex.h"

namespace tools {

std::string oneLine(const std::string& name) {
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

// Compiled, the format writes the float alone: not the whole of fmt's run-time formatting.
std::string floatText(float value) { return fmt::format(FMT_COMPILE("{}"), value); }

}  // namespace tools
