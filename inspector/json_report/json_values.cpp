/*
 * Makes the values that the document's other builders share: text that is certain to be UTF-8, a
 * file's common members and a co-save entry. Text is checked one sequence at a time, and what does
 * not pass is converted byte by byte, so nothing is dropped and valid text comes out unchanged.
 * Null marks a value that is not there or cannot be given.
 */
#include "inspector/json_report/json_values.h"

#include "inspector/cosave/format.h"
#include "inspector/wording/time_text.h"

namespace tools {

namespace {

// The length of the well-formed UTF-8 sequence at `at`, 0 when there is none.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
    // A plain char may be signed, and the comparisons below need 0 to 255.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint32_t lowest = 0;
    // C0 and C1 could only encode values below 0x80, and F5 upward only values past U+10FFFF, so
    // neither can lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    // The shift leaves the lead byte's value bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For
    // E2 82 AC the point goes 0x2, 0x82, 0x20AC.
    std::uint32_t point = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        point = point << 6 | (byte(at + i) & 0x3F);
    }
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    // The lower bound rejects a value written longer than needed: E0 80 80 gives 0, below 0x800.
    return point >= lowest && point <= 0x10FFFF && !surrogate ? length : 0;
}

// A form id of 0 is none.
Json formIdOrNone(std::uint32_t formId) {
    if (formId == 0) return nullptr;
    return cosave::hex8(formId);
}

// 0 and 1 are the two values Sigilward writes; any other is flagged, with the value in the
// reason.
Json conditionsCopied(const cosave::EnchantmentEntry& entry) {
    if (entry.conditionsCopied > 1) return nullptr;
    return entry.conditionsCopied == 1;
}

// Whole seconds; the floor also for times before 1970.
std::int64_t wholeSeconds(std::int64_t milliseconds) {
    std::int64_t seconds = milliseconds / 1000;
    if (milliseconds % 1000 < 0) --seconds;
    return seconds;
}

}  // namespace

std::string jsonText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t length = utf8SequenceLength(text, at); length != 0) {
            out.append(text.substr(at, length));
            at += length;
            continue;
        }
        // Moves on by one byte only, so the bytes after a broken lead are tested afresh. A lone E9
        // becomes C3 A9, which is U+00E9; bytes below 0x80 never get here.
        const auto byte = static_cast<unsigned char>(text[at++]);
        out += static_cast<char>(0xC0 | byte >> 6);  // U+0080 to U+00FF in two bytes
        out += static_cast<char>(0x80 | (byte & 0x3F));
    }
    return out;
}

Json jsonTexts(const std::vector<std::string>& texts) {
    Json array = Json::array();
    for (const std::string& text : texts) array.push_back(jsonText(text));
    return array;
}

const char* stateName(FileState state) {
    switch (state) {
        case FileState::sound:
            return "sound";
        case FileState::damaged:
            return "damaged";
        case FileState::notThisKind:
            return "notThisKind";
        case FileState::otherRuntime:
            return "otherRuntime";
        case FileState::absent:
            return "absent";
        case FileState::unreadable:
            break;
    }
    return "unreadable";
}

Json fileOnDiskJson(const FileOnDisk& file, FileState state, const std::string& stateText) {
    // A file that was not looked for has neither path nor error, so its null error does not mean
    // success; "found" tells that.
    const bool lookedFor = !notLookedFor(file);
    return {
        {"file", lookedFor ? Json(jsonText(file.path)) : Json(nullptr)},
        {"found", file.read()},
        {"error", file.read() || !lookedFor ? Json(nullptr) : Json(jsonText(file.error))},
        {"modified", file.modifiedAt ? Json(isoText(wholeSeconds(*file.modifiedAt))) : nullptr},
        {"state", stateName(state)},
        {"stateText", stateText.empty() ? Json(nullptr) : Json(jsonText(stateText))},
        {"nameNotUsual", file.nameNotUsual},
    };
}

// "flagged" is derived from the reasons, so the two cannot disagree. A conditionsCopied of 2, say,
// is written as null.
Json entryJson(const FlaggedEntry& flagged) {
    const cosave::EnchantmentEntry& entry = flagged.entry;
    return {
        {"offset", entry.offset},
        {"formId", cosave::hex8(entry.formId)},
        {"cost", entry.cost},
        {"costFlags", cosave::hex8(entry.costFlags)},
        {"conditionsCopied", conditionsCopied(entry)},
        {"baseFormId", formIdOrNone(entry.baseFormId)},
        {"flagged", !flagged.reasons.empty()},
        {"flaggedReasons", jsonTexts(flagged.reasons)},
    };
}

}  // namespace tools
