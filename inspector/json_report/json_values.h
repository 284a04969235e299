// The values the JSON document is built of, on nlohmann-json: members in the order the schema
// documents them (an ordered map), floats written as floats, not as the doubles they widen to;
// and what the co-save's and the game save's members share: a file's common members and one of
// Sigilward's entries.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inspector/inspection/pair_inspection.h"
#include "inspector/inspection/verdict.h"

namespace tools {

using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

// Text for the document: UTF-8 as it is; any byte that is no part of UTF-8 (a name from a Linux
// file system, say) taken as Latin-1, the code point U+00XX, so the document is always UTF-8.
std::string jsonText(std::string_view text);
Json jsonTexts(const std::vector<std::string>& texts);

// The value, or null when there is none.
template <typename T>
Json orNull(const std::optional<T>& value) {
    if (!value) return nullptr;
    if constexpr (std::is_convertible_v<T, std::string_view>)
        return jsonText(*value);
    else
        return *value;
}

// "sound", "damaged", "notThisKind", "otherRuntime", "absent", "unreadable".
const char* stateName(FileState state);

// The members "file", "found", "error", "modified", "state", "stateText" and "nameNotUsual" of
// the file's object.
Json fileOnDiskJson(const FileOnDisk& file, FileState state, const std::string& stateText);

// One of Sigilward's entries.
Json entryJson(const FlaggedEntry& entry);

}  // namespace tools
