/*
 * Turns the bytes of a game save into facts ready to print, and words some of them as text. The
 * reading is stored first, because the made enchantments are then built from its tables and each
 * reference id in them is resolved against that same reading. The text functions work on the
 * finished facts alone, so they need no access to the save. Dates are worked out in whole numbers,
 * without the system's time functions.
 */
#include "inspector/report/save_inspection.h"

#include <utility>

#include "inspector/filebytes/hex.h"

namespace tools {

namespace {

FormFacts formFacts(const gamesave::Reading& reading, gamesave::RefId refId) {
    FormFacts facts;
    facts.refId = refId;
    facts.formId = gamesave::resolveRefId(reading, refId);
    // An id that does not resolve keeps the default origin, notUnderstood, with formId empty;
    // every origin set below therefore implies a formId.
    if (!facts.formId) return facts;
    const std::uint32_t id = *facts.formId;
    // Zero is tested before the data files, since its top byte is 00 and it would otherwise pass
    // for a form of the list's first file.
    if (id == 0) {
        facts.origin = FormOrigin::none;
    } else if (id >> 24 == 0xFF) {
        facts.origin = FormOrigin::createdInPlay;
    } else if (const std::string* name = gamesave::dataFileOf(reading, id); name != nullptr) {
        facts.origin = FormOrigin::dataFile;
        facts.dataFile = *name;
    } else {
        facts.origin = FormOrigin::pastTheList;
    }
    return facts;
}

std::vector<MadeEnchantment> madeEnchantments(const gamesave::Reading& reading,
                                              const std::vector<gamesave::CreatedObject>& table) {
    std::vector<MadeEnchantment> made;
    for (const gamesave::CreatedObject& object : table) {
        // The effects start empty and are added in the table's order, each with its own base
        // effect resolved.
        MadeEnchantment enchantment{
            object.offset, formFacts(reading, object.refId), object.timesUsed, {}};
        for (const gamesave::Effect& effect : object.effects)
            enchantment.effects.push_back({effect, formFacts(reading, effect.baseEffect)});
        made.push_back(std::move(enchantment));
    }
    return made;
}

// Days since 1970-01-01 to the civil date, for any day of the proleptic Gregorian calendar
// (H. Hinnant's algorithm).
void civilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
    // Moves day 0 to 1 March of year 0, so that a leap day is the last day of its year. For
    // 1970-01-01, days 0 becomes 719468: era 4, day 135080 of the era, year 369, day 306, shifted
    // month 10, which gives January 1 of 1970.
    days += 719468;
    // Division truncates toward zero, so negative days are lowered first to round down: -1 gives
    // era -1, not 0, and dayOfEra stays within 0 to 146096.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;  // from March
    day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    // January and February close a year that began in March, so they belong to the next civil
    // year.
    year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

// Appended piece by piece throughout: GCC 12 warns falsely about "text" + std::string once the
// calls are inlined (-Wrestrict).
void appendTwoDigits(std::string& text, unsigned value) {
    if (value < 10) text += '0';
    text += std::to_string(value);
}

}  // namespace

SaveInspection inspectSave(std::string fileName, gamesave::Bytes file) {
    SaveInspection inspection;
    inspection.fileName = std::move(fileName);
    inspection.reading = gamesave::readGameSave(file);
    // A reference into the inspection's own reading, so the reading must stay in place while both
    // tables are walked.
    const gamesave::CreatedObjects& created = inspection.reading.createdObjects;
    inspection.weapons = madeEnchantments(inspection.reading, created.weaponEnchantments);
    inspection.wornItems = madeEnchantments(inspection.reading, created.armourEnchantments);
    return inspection;
}

// Drops the top byte, which depends on the load order: 0x0204605A gives 04605A.
std::string localIdText(std::uint32_t formId) { return filebytes::hex(formId & 0xFFFFFF, 6); }

std::string formText(const FormFacts& form) {
    std::string text;
    switch (form.origin) {
        case FormOrigin::none:
            text = "none";
            return text;
        case FormOrigin::dataFile:
            text = form.dataFile;
            text += ' ';
            text += localIdText(*form.formId);
            return text;
        case FormOrigin::createdInPlay:
            text = "created in play ";
            text += filebytes::hex8(*form.formId);
            return text;
        case FormOrigin::pastTheList:
            text = filebytes::hex8(*form.formId);
            text += " of data file ";
            text += filebytes::hex(*form.formId >> 24, 2);
            text += ", past the save's list";
            return text;
        // Leaves the switch for the text below, the one case that has no formId to print and shows
        // the reference id instead.
        case FormOrigin::notUnderstood:
            break;
    }
    text = "reference id ";
    text += filebytes::hex(form.refId, 6);
    text += ", not understood";
    return text;
}

std::string fileTimeText(std::uint64_t fileTime) {
    // Windows counts from 1601-01-01, 134774 days before 1970-01-01.
    constexpr std::int64_t daysFrom1601To1970 = 134774;
    // Ten million units make a second; what is left of the minute is dropped, not rounded.
    const std::uint64_t minutes = fileTime / 10'000'000 / 60;
    // Made signed before the subtraction, as times before 1970 give negative days: a file time of
    // 0 gives -134774, printed as 1601-01-01 00:00 UTC.
    const auto days = static_cast<std::int64_t>(minutes / (24 * 60)) - daysFrom1601To1970;
    const auto minuteOfDay = static_cast<unsigned>(minutes % (24 * 60));
    std::int64_t year = 0;
    unsigned month = 0, day = 0;
    civilFromDays(days, year, month, day);
    std::string text = std::to_string(year);
    text += '-';
    appendTwoDigits(text, month);
    text += '-';
    appendTwoDigits(text, day);
    text += ' ';
    appendTwoDigits(text, minuteOfDay / 60);
    text += ':';
    appendTwoDigits(text, minuteOfDay % 60);
    text += " UTC";
    return text;
}

}  // namespace tools
