// The report writes floats with its own shortest-digits conversion, as the page's C++ library
// has no floating-point std::to_chars; wherever the library has one, the two must give the same
// text for every float.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>
#ifndef _WIN32
#include <thread>
#endif

#include "inspector/wording/float_text.h"

namespace {

float floatOfBits(std::uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string libraryText(float value) {
    char digits[64];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, end.ptr);
}

// The bit patterns from `first` up to `last`, every `stride`-th, where the two texts differ:
// at most a few, for the failure message.
std::vector<std::string> differences(std::uint64_t first, std::uint64_t last,
                                     std::uint64_t stride) {
    std::vector<std::string> found;
    for (std::uint64_t bits = first; bits <= last && found.size() < 5; bits += stride) {
        const float value = floatOfBits(static_cast<std::uint32_t>(bits));
        const std::string ours = tools::floatText(value);
        const std::string library = libraryText(value);
        if (ours != library)
            found.push_back(std::to_string(bits) + ": " + ours + " against " + library);
    }
    return found;
}

// Spread over the machine's cores; on one under Windows, where Debian's MinGW compilers (win32
// threads) have no std::thread.
std::vector<std::string> differencesInParallel(std::uint64_t first, std::uint64_t last,
                                               std::uint64_t stride) {
#ifdef _WIN32
    return differences(first, last, stride);
#else
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::vector<std::string> > found(threads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back(
            [&, t] { found[t] = differences(first + t * stride, last, stride * threads); });
    std::vector<std::string> all;
    for (unsigned t = 0; t < threads; ++t) {
        workers[t].join();
        all.insert(all.end(), found[t].begin(), found[t].end());
    }
    return all;
#endif
}

TEST(FloatText, WritesWhatPlayersSeeInTheReport) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {10.0f, "10"},
        {12.5f, "12.5"},
        {0.1f, "0.1"},
        {25.0f, "25"},
        {1e10f, "1e+10"},
        {123456789.0f, "123456792"},
        {0.0001f, "1e-04"},
        {0.001f, "0.001"},
        {0.00001f, "1e-05"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {-0.0f, "-0"},
        {-1.5f, "-1.5"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tools::floatText(c.value), c.text) << c.text;
        EXPECT_EQ(tools::floatText(c.value), libraryText(c.value)) << c.text;
    }
}

// Where a float's neighbours below are closer than those above (the first of each power of two),
// and its last and next-to-first, for every exponent and both signs.
TEST(FloatText, MatchesTheLibraryAtEveryPowerOfTwo) {
    std::vector<std::string> found;
    for (std::uint32_t sign = 0; sign < 2; ++sign)
        for (std::uint32_t exponent = 0; exponent < 256; ++exponent)
            for (const std::uint32_t mantissa :
                 {0u, 1u, 2u, 0x3FFFFFu, 0x400000u, 0x7FFFFEu, 0x7FFFFFu}) {
                const std::uint32_t bits = sign << 31 | exponent << 23 | mantissa;
                const std::vector<std::string> here = differences(bits, bits, 1);
                found.insert(found.end(), here.begin(), here.end());
            }
    EXPECT_TRUE(found.empty()) << found.front();
}

// One float in 2053 (a prime, so the low bits of the mantissa vary too), over all 2^32 patterns.
TEST(FloatText, MatchesTheLibraryOnASpreadOfAllFloats) {
    const std::vector<std::string> found = differencesInParallel(0, 0xFFFFFFFFu, 2053);
    EXPECT_TRUE(found.empty()) << found.front();
}

// Every float there is: minutes on a machine of many cores, so run by hand
// (--gtest_also_run_disabled_tests --gtest_filter=*EveryFloat*).
TEST(FloatText, DISABLED_MatchesTheLibraryOnEveryFloat) {
    const std::vector<std::string> found = differencesInParallel(0, 0xFFFFFFFFu, 1);
    EXPECT_TRUE(found.empty()) << found.front();
}

}  // namespace
