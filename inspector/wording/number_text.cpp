#include "inspector/wording/number_text.h"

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

}  // namespace tools
