// What the inspector tells about a save pair, given either of its files: whether each file is
// there, the co-save's inspection and the game save's, and the two side by side. The text report
// and the JSON document print this one struct.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "inspector/report/cross_check.h"
#include "inspector/report/inspection.h"
#include "inspector/report/save_inspection.h"
#include "inspector/report/save_pair.h"

namespace tools {

// One file of the pair as the program found it on disk.
struct FileOnDisk {
    enum class State { read, absent, unreadable };
    std::string path;
    State state = State::absent;
    std::string error;  // why it is absent or could not be read
    bool read() const { return state == State::read; }
};

// The bytes of a whole file, or why there are none.
struct FileContents {
    FileOnDisk::State state = FileOnDisk::State::absent;
    std::string error;
    std::vector<std::uint8_t> bytes;
    bool read() const { return state == FileOnDisk::State::read; }
};
using FileReader = std::function<FileContents(const std::string& path)>;

struct PairInspection {
    SavePairPaths paths;
    FileOnDisk cosaveFile;
    std::optional<Inspection> cosave;  // when the co-save was read
    FileOnDisk gameSaveFile;
    std::optional<SaveInspection> gameSave;  // when the game save was read
    CrossCheck crossCheck;

    bool anyFileRead() const { return cosave || gameSave; }
    // Every file that is there is sound, and one at least is there.
    bool sound() const;
};

// Reads each file of the pair in turn, keeping its bytes only while it is inspected.
PairInspection inspectPair(const std::string& givenPath, const FileReader& readFile);

// The summary line's parts: the co-save's and the game save's.
std::string cosaveSummary(const PairInspection& pair);
std::string gameSaveSummary(const PairInspection& pair);
// Both on one line, as the text report ends.
std::string pairSummaryLine(const PairInspection& pair);

}  // namespace tools
