// The report's text of a spread of floats, one a line, from the report's own floatText: built
// by emscripten into the page's module, and for this machine. The two must print the same, so
// that the page's report and the program's are one.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "inspector/wording/number_text.h"

namespace {

void print(std::uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    std::printf("%08X %s\n", static_cast<unsigned>(bits), tools::floatText(value).c_str());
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
