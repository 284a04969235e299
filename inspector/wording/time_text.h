// The times the reports give in words: when a save was made, when a file was last changed on
// disk, how long the player played, and how far apart two times are.
#pragma once

#include <cstdint>
#include <string>

#include "inspector/inspection/save_times.h"

namespace tools {

// "2026-12-25 12:00 UTC", for people.
std::string utcText(std::int64_t unixSeconds);
// "2026-12-25T12:00:00Z", ISO 8601 in UTC, for the JSON.
std::string isoText(std::int64_t unixSeconds);
// "41 s", "3 min", "2 h 5 min", "3 days": a span told to the unit that matters.
std::string spanText(std::int64_t seconds);
// "12 h 10 min played", "3 min 17 s played".
std::string timePlayedText(const TimePlayed& played);

}  // namespace tools
