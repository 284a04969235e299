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

#include "inspector/inspection/cosave_inspection.h"
#include "inspector/inspection/cross_check.h"
#include "inspector/inspection/file_kind.h"
#include "inspector/inspection/game_save_inspection.h"
#include "inspector/inspection/save_pair.h"

namespace tools {

// One file of the pair as the program found it on disk.
struct FileOnDisk {
    enum class State {
        read,
        absent,
        unreadable,
        notLookedFor,  // beside a file whose name is not the usual one of its kind
    };
    std::string path;  // empty when not looked for
    State state = State::absent;
    std::string error;                       // why it is absent or could not be read
    std::optional<std::int64_t> modifiedAt;  // last changed, in ms since 1970-01-01 UTC
    std::uint64_t size = 0;                  // of the whole file, when it is there
    KindOfBytes kind;                        // what its first bytes are, when read
    bool nameNotUsual = false;               // see SavePairPaths
    bool read() const { return state == State::read; }
};

// The first bytes of a file, as many as were asked for, or why there are none.
struct FileContents {
    FileOnDisk::State state = FileOnDisk::State::absent;
    std::string error;
    std::vector<std::uint8_t> bytes;
    std::optional<std::int64_t> modifiedAt;  // in ms since 1970-01-01 UTC, when known
    std::uint64_t size = 0;                  // of the whole file
    bool read() const { return state == FileOnDisk::State::read; }
};
// At most `atMost` of the file's first bytes. The inspection asks for its first bytes, then for
// the whole file only when those show the kind it expects: a large file of another kind is
// never read.
using FileReader = std::function<FileContents(const std::string& path, std::uint64_t atMost)>;
// A reader of files that are held whole already (in memory, say): it gives what is asked of each.
FileReader readerOfWholeFiles(std::function<FileContents(const std::string& path)> whole);

struct InspectionOptions {
    std::optional<gamesave::CodePage> codePage;  // the user's, over the one chosen
    // The game's Data folder for the save's load order, naming its forms; none: the tables.
    DataFolderReader readDataFolder = {};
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

// Where a save stands in the list of a folder's saves: newest first by the time the save was
// made (its header's); a save whose header cannot be read after those, by when its file was
// last changed; a co-save with no game save of its name last, by the same.
struct ListPlace {
    int group = 0;
    std::int64_t time = 0;  // ms since 1970-01-01 UTC
};
ListPlace listPlace(const PairInspection& pair);
bool listsBefore(const ListPlace& a, const ListPlace& b);

// Reads each file of the pair in turn, the game save first (its texts choose the code page the
// co-save's names are read in too), keeping its bytes only while it is inspected.
PairInspection inspectPair(const SavePairPaths& paths, const FileReader& readFile,
                           const InspectionOptions& options = {});
// What the file's first bytes are; notTold when it cannot be read.
KindOfBytes kindOfFile(const std::string& path, const FileReader& reader);
// The pair of the file given, as savePairsOf finds it by the file's first bytes.
PairInspection inspectPair(const std::string& givenPath, const FileReader& readFile,
                           const InspectionOptions& options = {});

}  // namespace tools
