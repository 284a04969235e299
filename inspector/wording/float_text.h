// A float as the report writes it: the fewest digits that read back as the same float, in the
// form std::to_chars gives a float with no format (10, 12.5, 0.1, 1e+10). Not every C++ library
// has a floating-point std::to_chars (LLVM 14's has none), so the digits come from C's own
// conversions, which round correctly on every toolchain the inspector is built with: printf's
// nearest decimal of so many digits, and strtof to tell whether it reads back.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tools {

namespace float_text {

// A decimal of a few significant digits: digits × 10^(exponent - digits' count + 1), the
// exponent being that of its first digit.
struct Decimal {
    std::uint32_t digits = 0;
    int count = 1;
    int exponent = 0;
};

inline std::uint32_t powerOfTen(int n) {
    std::uint32_t power = 1;
    while (n-- > 0) power *= 10;
    return power;
}

// The decimal of `count` digits nearest to the value, ties to even, as printf rounds.
inline Decimal nearest(float value, int count) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(value));
    Decimal decimal{0, count, 0};
    const char* c = text;
    for (; *c != 'e' && *c != '\0'; ++c)
        if (*c >= '0' && *c <= '9') decimal.digits = decimal.digits * 10 + (*c - '0');
    if (*c == 'e') decimal.exponent = std::atoi(c + 1);
    return decimal;
}

// The decimal of as many digits one step of the last digit further up or down.
inline Decimal step(Decimal decimal, int direction) {
    const std::uint32_t lowest = powerOfTen(decimal.count - 1);
    if (direction > 0) {
        if (++decimal.digits == lowest * 10)
            decimal = {lowest, decimal.count, decimal.exponent + 1};
    } else {
        if (decimal.digits-- == lowest)
            decimal = {lowest * 10 - 1, decimal.count, decimal.exponent - 1};
    }
    return decimal;
}

// As C reads it: the digits as a whole number, and the power of ten that scales them.
inline std::string cText(const Decimal& decimal) {
    return std::to_string(decimal.digits) + "e" +
           std::to_string(decimal.exponent - decimal.count + 1);
}

inline bool readsBackAs(const Decimal& decimal, float value) {
    return std::strtof(cText(decimal).c_str(), nullptr) == value;
}

// Of the decimals of `count` digits, the nearer of the two around the value that reads back as
// it, if either does. Only those two can read back before any other of their length does:
// printf gives the nearer, and the other lies one step beyond it, across the value.
inline bool readBack(float value, int count, Decimal& found) {
    const Decimal near = nearest(value, count);
    if (readsBackAs(near, value)) {
        found = near;
        return true;
    }
    const bool above = std::strtod(cText(near).c_str(), nullptr) > static_cast<double>(value);
    const Decimal other = step(near, above ? -1 : 1);
    if (!readsBackAs(other, value)) return false;
    found = other;
    return true;
}

// The fewest digits that read back as the value, the nearest of them when two do. A length that
// reads back means every longer one does (the same digits and a zero), so the fewest are found
// by halving; nine digits always read back.
inline Decimal shortest(float value) {
    int fails = 0;
    int reads = 9;
    Decimal found = nearest(value, 9);
    while (reads - fails > 1) {
        const int count = (fails + reads) / 2;
        Decimal here;
        if (readBack(value, count, here)) {
            reads = count;
            found = here;
        } else {
            fails = count;
        }
    }
    return found;
}

// Written out without an exponent, or with one as printf's %e writes it (two digits at least):
// whichever is shorter, and without an exponent when both are as long. Without one, a whole
// number takes as many characters whatever its digits, so it is written exactly, as the nearest
// of its length; a float that a whole number reads back as is that whole number. Each text is
// appended piece by piece, as GCC 12 for MinGW warns falsely about a literal plus a string once
// inlined.
inline std::string written(float value, const Decimal& decimal) {
    const std::string digits = std::to_string(decimal.digits);
    const int count = static_cast<int>(digits.size());
    const int exponent = decimal.exponent;
    std::string scientific = digits.substr(0, 1);
    if (count > 1) scientific.append(".").append(digits, 1);
    const int magnitude = exponent < 0 ? -exponent : exponent;
    scientific += exponent < 0 ? "e-" : "e+";
    if (magnitude < 10) scientific += '0';
    scientific += std::to_string(magnitude);
    const auto wholeLength = static_cast<std::size_t>(exponent + 1);
    if (exponent >= 0 && count <= exponent + 1) {
        if (wholeLength > scientific.size()) return scientific;
        return std::to_string(static_cast<std::uint64_t>(value));  // below 10^14 here
    }
    std::string fixed;
    if (exponent < 0)
        fixed.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
    else
        fixed.append(digits, 0, wholeLength).append(".").append(digits, wholeLength);
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

}  // namespace float_text

inline std::string floatText(float value) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return sign + "nan";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    const float magnitude = std::fabs(value);
    return sign + float_text::written(magnitude, float_text::shortest(magnitude));
}

}  // namespace tools
