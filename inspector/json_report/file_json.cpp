/*
 * Hands a JsonWriter the members that both files of a pair have in common, one after another,
 * without opening or closing the object around them, which is left to the caller; a value that
 * does not apply goes in as no value or null, so the same members are named in every call.
 */
#include "inspector/json_report/file_json.h"

#include "inspector/wording/time_text.h"

namespace tools {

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

void writeFileOnDisk(JsonWriter& json, const FileOnDisk& file, FileState state,
                     const std::string& stateText) {
    // A file that was not looked for gets neither path nor error; one looked for and not read gets
    // both.
    const bool lookedFor = file.state != FileOnDisk::State::notLookedFor;
    json.member("file", lookedFor ? std::optional<std::string>(file.path) : std::nullopt);
    json.member("found", file.read());
    json.member("error",
                file.read() || !lookedFor ? std::nullopt : std::optional<std::string>(file.error));
    json.key("modified");
    if (file.modifiedAt) {
        // Whole seconds; the floor also for times before 1970.
        std::int64_t seconds = *file.modifiedAt / 1000;
        // Division cuts toward zero: -1500 gives -1 with remainder -500, so one less makes it -2.
        if (*file.modifiedAt % 1000 < 0) --seconds;
        json.string(isoText(seconds));
    } else {
        json.null();
    }
    json.member("state", stateName(state));
    json.member("stateText",
                stateText.empty() ? std::nullopt : std::optional<std::string>(stateText));
    json.member("nameNotUsual", file.nameNotUsual);
}

}  // namespace tools
