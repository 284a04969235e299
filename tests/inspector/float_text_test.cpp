// The text report writes each float as the shortest digits that read back as the same float,
// in the forms a player reads ("12.5", never "12.500000" or "1.25e+01"); over a spread of every
// float's bit patterns, on Linux and under Wine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "inspector/wording/number_text.h"

namespace {

float floatOfBits(std::uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Its digits without sign, point, exponent and the zeros before and after them: "0.0250" has 2.
int significantDigits(const std::string& text) {
    std::string digits;
    for (const char c : text.substr(0, text.find('e')))
        if (c >= '0' && c <= '9') digits += c;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 1;
    return static_cast<int>(digits.find_last_not_of('0') - first + 1);
}

// Why the float's text is not what the report must write: it reads back as another float, or
// fewer digits would have read back too.
std::string faultOf(float value) {
    const std::string text = tools::floatText(value);
    if (std::strtof(text.c_str(), nullptr) != value) return text + " reads back as another float";
    const int digits = significantDigits(text);
    if (digits > 1) {
        char fewer[400];  // room for any double in %g
        std::snprintf(fewer, sizeof fewer, "%.*g", digits - 1, static_cast<double>(value));
        if (std::strtof(fewer, nullptr) == value) return text + ": " + fewer + " reads back too";
    }
    return "";
}

TEST(FloatText, WritesWhatPlayersSeeInTheReport) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {10, "10"},
        {12.5f, "12.5"},
        {0.1f, "0.1"},
        {0.25f, "0.25"},
        {-3, "-3"},
        {0, "0"},
        {18.379173f, "18.379173"},
        {21.362019f, "21.362019"},
        {1e20f, "1e+20"},
        {1e10f, "10000000000"},
        {0.0001f, "0.0001"},
        {1e-5f, "1e-05"},
    };
    for (const auto& c : cases) EXPECT_EQ(tools::floatText(c.value), c.text) << c.text;
    EXPECT_EQ(tools::floatText(std::nanf("")), "nan");
    EXPECT_EQ(tools::floatText(INFINITY), "inf");
}

// One float in 65537 of all 2^32 patterns (a prime, so the mantissa's low bits vary), and the
// neighbours of every power of two, where a float's neighbours below are closer than above.
TEST(FloatText, IsTheShortestTextThatReadsBackOverEveryKindOfFloat) {
    std::vector<std::string> faults;
    const auto check = [&](std::uint32_t bits) {
        const float value = floatOfBits(bits);
        if (!std::isfinite(value) || faults.size() >= 5) return;
        if (const std::string fault = faultOf(value); !fault.empty())
            faults.push_back(std::to_string(bits) + ": " + fault);
    };
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 65537)
        check(static_cast<std::uint32_t>(bits));
    for (std::uint32_t high = 0; high < 512; ++high)
        for (const std::uint32_t low : {0u, 1u, 0x7FFFFFu}) check(high << 23 | low);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace
