/*
 * Converts a save's two times into plain numbers, giving nothing for a time played that does not
 * parse.
 */
#include "inspector/inspection/save_times.h"

#include <charconv>

namespace tools {

namespace {

bool parseNumber(const std::string& text, std::size_t from, std::size_t to, std::uint32_t& out) {
    if (from >= to) return false;
    const char* first = text.data() + from;
    const char* last = text.data() + to;
    // from_chars takes no leading space or plus sign and reports overflow. Stopping before last
    // means a stray character, which refuses the text.
    const auto [end, error] = std::from_chars(first, last, out);
    return error == std::errc() && end == last;
}

}  // namespace

std::int64_t unixSecondsFromFileTime(std::uint64_t fileTime) {
    // Windows counts from 1601-01-01, 11644473600 seconds before 1970-01-01.
    constexpr std::int64_t secondsFrom1601To1970 = 11644473600;
    // 116444736010000000 gives 11644473601, and less the offset 1. Times before 1970 come out
    // negative.
    return static_cast<std::int64_t>(fileTime / 10'000'000) - secondsFrom1601To1970;
}

std::uint64_t TimePlayed::totalSeconds() const {
    // Widened before multiplying, as large hours would overflow 32 bits. 12 hours, 34 minutes and
    // 56 seconds give 45296.
    return (std::uint64_t{hours} * 60 + minutes) * 60 + seconds;
}

std::optional<TimePlayed> parseTimePlayed(const std::string& text) {
    const std::size_t first = text.find('.');
    const std::size_t second = first == std::string::npos ? first : text.find('.', first + 1);
    if (second == std::string::npos) return std::nullopt;
    TimePlayed played;
    // A third dot lands in the seconds and fails there. The number of digits is not checked.
    if (!parseNumber(text, 0, first, played.hours) ||
        !parseNumber(text, first + 1, second, played.minutes) ||
        !parseNumber(text, second + 1, text.size(), played.seconds) || played.minutes > 59 ||
        played.seconds > 59)
        return std::nullopt;
    return played;
}

}  // namespace tools
