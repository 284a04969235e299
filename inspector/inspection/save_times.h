// The times a save holds, as numbers: when it was made (its Windows file time) and how long the
// player played (its header's text).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tools {

// A Windows file time (100 ns since 1601-01-01) as seconds since 1970-01-01 UTC.
std::int64_t unixSecondsFromFileTime(std::uint64_t fileTime);

// The header's time played: "hours.minutes.seconds", hours in three digits.
struct TimePlayed {
    std::uint32_t hours = 0;
    std::uint32_t minutes = 0;
    std::uint32_t seconds = 0;
    std::uint64_t totalSeconds() const;
};
// Nothing for a text not of that form.
std::optional<TimePlayed> parseTimePlayed(const std::string& text);

}  // namespace tools
