// What a save pair comes to, for a player: each file's state in plain words, the verdict line,
// what is said once below the enchantments, the warnings about the pair, and the exit status.
// Worked out once for the text report and the JSON document.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "inspector/report/pair_inspection.h"

namespace tools {

// The program's exit status; for several saves, the highest of theirs.
enum class ExitStatus {
    sound = 0,             // both files there and sound, or a sound co-save alone
    damaged = 1,           // a file damaged, unreadable or of another kind, or neither there
    wrongCommandLine = 2,  // nothing was read
    noCosave = 3,          // a sound game save with no co-save beside it
    otherRuntime = 4,      // a file of another runtime than 1.9.32.0
};

enum class FileState {
    sound,
    damaged,       // its layout has problems, or a version no runtime writes
    notThisKind,   // it does not begin with its kind's signature
    otherRuntime,  // written by another runtime of the game: only its header is read
    absent,
    unreadable,  // there, but its bytes cannot be read
};

FileState gameSaveState(const PairInspection& pair);
FileState cosaveState(const PairInspection& pair);
// What is wrong with the file, in plain words; empty for a sound file and one not there.
std::string gameSaveStateText(const PairInspection& pair);
std::string cosaveStateText(const PairInspection& pair);

struct Warning {
    std::string kind;  // "staleCosave", "noCosave", "noGameSave", "nameNotUsual"
    std::string text;
};

struct Verdict {
    ExitStatus status = ExitStatus::sound;
    std::string text;  // the one line a player reads first
    // Known when the game save's enchantments were read.
    std::optional<std::size_t> enchantments;
    std::size_t kept = 0;
    std::size_t notKept = 0;
    std::size_t unknown = 0;
    std::vector<std::string> notes;  // said once, below the enchantments
    std::vector<Warning> warnings;   // about the two files as a pair
    // The save's own line, "Vessa, level 12, in Whiterun; 4 h 11 min played; made 2026-12-25
    // 12:00 UTC", when its header was read.
    std::optional<std::string> saveText;
    // The save's line in a list of several: "Save 1.ess: Vessa, level 12, 4 h 11 min played:
    // " and the verdict.
    std::string listText;
};

Verdict verdictOf(const PairInspection& pair);

}  // namespace tools
