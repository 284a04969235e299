/*
 * Turns second counts into dates, spans and played time. Both date texts take one path: seconds
 * are split into a day and a second of that day, the day becomes a civil date, and the fields are
 * appended to a string. Spans and played time are worded by size, the leading unit deciding which
 * others are told.
 */
#include "inspector/wording/time_text.h"

namespace tools {

namespace {

// Days since 1970-01-01 to the civil date, for any day of the proleptic Gregorian calendar
// (H. Hinnant's algorithm).
void civilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
    // Counts from 0000-03-01 instead, so that a leap day falls at the end of its year. Day 0
    // becomes 719468: era 4, year 369 of it, day 306, shifted month 10, hence 1970-01-01.
    days += 719468;
    // Division truncates towards zero; lowering a negative count first makes it round down, which
    // keeps dayOfEra within 0 to 146096.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;  // from March
    day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    // January and February close a year begun in March, so they belong to the next civil year.
    year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

// Appended piece by piece throughout: GCC 12 warns falsely about "text" + std::string once the
// calls are inlined (-Wrestrict).
void appendTwoDigits(std::string& text, std::int64_t value) {
    if (value < 10) text += '0';
    text += std::to_string(value);
}

// Filled by position in civilFromUnixSeconds, so the order of the fields matters.
struct Civil {
    std::int64_t year;
    unsigned month, day;
    std::int64_t hour, minute, second;
};

Civil civilFromUnixSeconds(std::int64_t unixSeconds) {
    constexpr std::int64_t secondsPerDay = 24 * 60 * 60;
    std::int64_t days = unixSeconds / secondsPerDay;
    std::int64_t secondOfDay = unixSeconds % secondsPerDay;
    // Before 1970 the remainder is negative: -1 becomes second 86399 of day -1, 1969-12-31
    // 23:59:59.
    if (secondOfDay < 0) secondOfDay += secondsPerDay, --days;
    Civil civil{0, 0, 0, secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60};
    civilFromDays(days, civil.year, civil.month, civil.day);
    return civil;
}

std::string dateText(const Civil& c) {
    std::string text = std::to_string(c.year);
    text += '-';
    appendTwoDigits(text, c.month);
    text += '-';
    appendTwoDigits(text, c.day);
    return text;
}

void appendUnit(std::string& text, std::int64_t value, const char* unit) {
    if (!text.empty()) text += ' ';
    text += std::to_string(value);
    text += ' ';
    text += unit;
}

// The date, then `between`, then the hour and the minute.
std::string dateAndMinuteText(const Civil& c, char between) {
    std::string text = dateText(c);
    text += between;
    appendTwoDigits(text, c.hour);
    text += ':';
    appendTwoDigits(text, c.minute);
    return text;
}

}  // namespace

std::string utcText(std::int64_t unixSeconds) {
    return dateAndMinuteText(civilFromUnixSeconds(unixSeconds), ' ') + " UTC";
}

std::string isoText(std::int64_t unixSeconds) {
    const Civil c = civilFromUnixSeconds(unixSeconds);
    std::string text = dateAndMinuteText(c, 'T');
    text += ':';
    appendTwoDigits(text, c.second);
    text += 'Z';
    return text;
}

std::string spanText(std::int64_t seconds) {
    // The order of the two times does not matter, just their distance.
    if (seconds < 0) seconds = -seconds;
    std::string text;
    if (seconds < 60) {
        appendUnit(text, seconds, "s");
    } else if (seconds < 60 * 60) {
        appendUnit(text, seconds / 60, "min");
    } else if (seconds < 48 * 60 * 60) {
        appendUnit(text, seconds / 3600, "h");
        if (seconds / 60 % 60 != 0) appendUnit(text, seconds / 60 % 60, "min");
    } else {
        // Starts at 48 hours, so the count is at least 2 and the plural fits; 71 hours still give
        // "2 days".
        appendUnit(text, seconds / (24 * 3600), "days");
    }
    return text;
}

std::string timePlayedText(const TimePlayed& played) {
    std::string text;
    // Minutes follow hours even when zero, and the seconds are then dropped.
    if (played.hours != 0) {
        appendUnit(text, played.hours, "h");
        appendUnit(text, played.minutes, "min");
    } else if (played.minutes != 0) {
        appendUnit(text, played.minutes, "min");
        appendUnit(text, played.seconds, "s");
    } else {
        appendUnit(text, played.seconds, "s");
    }
    return text + " played";
}

}  // namespace tools
