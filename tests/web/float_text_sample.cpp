// The report's text of a spread of floats, one a line: built by emscripten it writes them with
// the report's own conversion, on emscripten's C library; built for this machine with
// SIGILWARD_LIBRARY_TEXT, with its C++ library's std::to_chars. The two must print the same.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#ifdef SIGILWARD_LIBRARY_TEXT
#include <charconv>
#else
#include "inspector/wording/float_text.h"
#endif

namespace {

std::string text(float value) {
#ifdef SIGILWARD_LIBRARY_TEXT
    char digits[64];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
#else
    return tools::floatText(value);
#endif
}

void print(std::uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    std::printf("%08X %s\n", static_cast<unsigned>(bits), text(value).c_str());
}

}  // namespace

int main() {
    // Around every power of two, where a float's neighbours below are closer than those above.
    for (std::uint32_t high = 0; high < 512; ++high)
        for (const std::uint32_t low : {0u, 1u, 2u, 0x400000u, 0x7FFFFEu, 0x7FFFFFu})
            print(high << 23 | low);
    // One float in 4099 (a prime, so the mantissa's low bits vary too) over all 2^32 patterns.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 4099)
        print(static_cast<std::uint32_t>(bits));
    return 0;
}
