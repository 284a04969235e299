// The times the reports give: when a save was made (its Windows file time), when a file was last
// changed on disk, how long the player played, and how far apart two times are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tools {

// A Windows file time (100 ns since 1601-01-01) as seconds since 1970-01-01 UTC.
std::int64_t unixSecondsFromFileTime(std::uint64_t fileTime);
// "2026-12-25 12:00 UTC", for people.
std::string utcText(std::int64_t unixSeconds);
// "2026-12-25T12:00:00Z", ISO 8601 in UTC, for the JSON.
std::string isoText(std::int64_t unixSeconds);
// "41 s", "3 min", "2 h 5 min", "3 days": a span told to the unit that matters.
std::string spanText(std::int64_t seconds);

// The header's time played: "hours.minutes.seconds", hours in three digits.
struct TimePlayed {
    std::uint32_t hours = 0;
    std::uint32_t minutes = 0;
    std::uint32_t seconds = 0;
    std::uint64_t totalSeconds() const;
};
// Nothing for a text not of that form.
std::optional<TimePlayed> parseTimePlayed(const std::string& text);
// "12 h 10 min played", "3 min 17 s played".
std::string timePlayedText(const TimePlayed& played);

}  // namespace tools
