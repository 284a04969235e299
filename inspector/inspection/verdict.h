// What a save pair comes to, for a player: each file's state, the exit status, how many of the
// enchantments the player made Sigilward keeps, and which of the things said once below them
// and of the warnings about the pair apply. Facts only: the wording layer puts them into words.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "inspector/filebytes/problems.h"
#include "inspector/inspection/pair_inspection.h"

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
    absent,        // not there, or not looked for
    unreadable,    // there, but its bytes cannot be read
};

FileState gameSaveState(const PairInspection& pair);
FileState cosaveState(const PairInspection& pair);

// How a damaged file is damaged, from its problems' kinds.
enum class Damage {
    cutShort,    // its bytes run out
    doesNotFit,  // its lengths or counts do not fit
};
Damage damageOf(const std::vector<filebytes::Problem>& problems);

// A data file of the Data folder read for the save that has problems: how it is damaged, and
// its problems, in the file's order. In load order.
struct DamagedDataFile {
    Damage damage = Damage::doesNotFit;
    std::vector<const datafiles::FileProblem*> problems;  // all of one file
};
std::vector<DamagedDataFile> damagedDataFiles(const PairInspection& pair);

// Whether the co-save was read as one the script extender reads: Sigilward's answers come from it.
bool cosaveRead(const PairInspection& pair);
bool notLookedFor(const FileOnDisk& file);

// What is said once below the enchantments.
enum class Note {
    notKept,           // what "not kept" means and what the player can do
    flaggedEntry,      // a flagged entry may not be put back
    orphans,           // entries for enchantments the save no longer has are harmless
    dataFilesMissing,  // data files the save lists are not in the Data folder read
    byNumber,          // an Enderal save without its Data folder: its forms by number
};

enum class WarningKind {
    staleCosave,   // the two files were last changed far apart
    noCosave,      // a game save with no co-save beside it
    noGameSave,    // a co-save with no game save beside it
    nameNotUsual,  // a file read as the kind its bytes say, which its name does not
};

struct Verdict {
    ExitStatus status = ExitStatus::sound;
    // Known when the game save's enchantments were read.
    std::optional<std::size_t> enchantments;
    std::size_t kept = 0;
    std::size_t notKept = 0;
    std::size_t unknown = 0;
    // Some effects or items of the enchantments name forms the damaged save lost.
    bool formsNotNamed = false;
    std::vector<Note> notes;
    std::vector<WarningKind> warnings;
};

Verdict verdictOf(const PairInspection& pair);

}  // namespace tools
