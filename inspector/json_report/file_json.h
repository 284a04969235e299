// What the JSON document says alike of both files of the pair: where each is, whether it was
// read, when it was last changed, and its state.
#pragma once

#include <string>

#include "inspector/inspection/pair_inspection.h"
#include "inspector/inspection/verdict.h"
#include "inspector/json_report/json_writer.h"

namespace tools {

// "sound", "damaged", "notThisKind", "otherRuntime", "absent", "unreadable".
const char* stateName(FileState state);

// The members "file", "found", "error", "modified", "state", "stateText" and "nameNotUsual" of
// the file's object.
void writeFileOnDisk(JsonWriter& json, const FileOnDisk& file, FileState state,
                     const std::string& stateText);

}  // namespace tools
