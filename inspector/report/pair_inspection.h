// What the inspector tells about a save pair, given either file or both: whether each file is
// there and when it was last changed, the game save's inspection and the co-save's, read in one
// code page, and the two side by side. The text report and the JSON document print this struct.
// It is made from the files' bytes alone, through a FileReader, so that it needs no file system.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "inspector/report/cosave_inspection.h"
#include "inspector/report/cross_check.h"
#include "inspector/report/game_save_inspection.h"
#include "inspector/report/save_pair.h"

namespace tools {

// One file of the pair as the program found it on disk.
struct FileOnDisk {
    enum class State { read, absent, unreadable };
    std::string path;
    State state = State::absent;
    std::string error;                       // why it is absent or could not be read
    std::optional<std::int64_t> modifiedAt;  // last changed, in ms since 1970-01-01 UTC
    bool read() const { return state == State::read; }
};

// The bytes of a whole file, or why there are none.
struct FileContents {
    FileOnDisk::State state = FileOnDisk::State::absent;
    std::string error;
    std::vector<std::uint8_t> bytes;
    std::optional<std::int64_t> modifiedAt;  // in ms since 1970-01-01 UTC, when known
    bool read() const { return state == FileOnDisk::State::read; }
};
using FileReader = std::function<FileContents(const std::string& path)>;

struct InspectionOptions {
    std::optional<gamesave::CodePage> codePage;  // the user's, over the one chosen
};

// The save manager players use warns when the two files were changed further apart than this.
inline constexpr std::int64_t staleCosaveMilliseconds = 10'000;

struct PairInspection {
    SavePairPaths paths;
    FileOnDisk gameSaveFile;
    std::optional<GameSaveInspection> gameSave;  // when the game save was read
    FileOnDisk cosaveFile;
    std::optional<CosaveInspection> cosave;  // when the co-save was read
    CrossCheck crossCheck;

    bool anyFileRead() const { return cosave || gameSave; }
    // How far apart the two files were last changed, when both are there and the times known.
    std::optional<std::int64_t> millisecondsApart() const;
    bool cosaveMayBeStale() const;
};

// Reads each file of the pair in turn, the game save first (its texts choose the code page the
// co-save's names are read in too), keeping its bytes only while it is inspected.
PairInspection inspectPair(const SavePairPaths& paths, const FileReader& readFile,
                           const InspectionOptions& options = {});
// The pair of the file given, as savePairOf finds it.
PairInspection inspectPair(const std::string& givenPath, const FileReader& readFile,
                           const InspectionOptions& options = {});

}  // namespace tools
