#include "inspector/report/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "inspector/filebytes/hex.h"

namespace tools {

namespace {

bool readsBackAs(const char* digits, float value) { return std::strtof(digits, nullptr) == value; }

}  // namespace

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

// With printf's %g and %f rather than std::to_chars, which the libc++ of the WebAssembly build
// (LLVM 14) lacks for floats. Nine significant digits always read back; fewer are tried first,
// and a plain number is preferred to an exponent where it is no longer.
std::string floatText(float value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
    char digits[64];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(digits, sizeof digits, "%.*g", precision, static_cast<double>(value));
        if (readsBackAs(digits, value)) break;
    }
    std::string text = digits;
    if (text.find('e') == std::string::npos) return text;
    for (int decimals = 0; decimals <= 9; ++decimals) {
        std::snprintf(digits, sizeof digits, "%.*f", decimals, static_cast<double>(value));
        if (readsBackAs(digits, value)) {
            if (std::string(digits).size() <= text.size() + 1) text = digits;
            break;
        }
    }
    return text;
}

}  // namespace tools
