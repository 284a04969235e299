// The verdict in words: the one line a player reads first, what is said once below the
// enchantments, the warnings about the pair, each file's state in plain words, and the save's
// own line, made from the facts of the inspection (verdict.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "inspector/inspection/verdict.h"

namespace tools {

struct Warning {
    WarningKind kind;
    std::string text;
};

struct VerdictWords {
    std::string text;  // "Sigilward keeps the cost of 2 of the 2 enchantments you made."
    std::vector<std::string> notes;  // said once, below the enchantments
    std::vector<Warning> warnings;   // about the two files as a pair
    // The save's own line, "Vessa, level 12, in Whiterun; 4 h 11 min played; made 2026-12-25
    // 12:00 UTC", when its header was read.
    std::optional<std::string> saveText;
    // The save's line in a list of several: "Save 1.ess: Vessa, level 12, 4 h 11 min played:
    // " and the verdict.
    std::string listText;
    // Where the names came from, when a Data folder was read: "Names from the Data folder
    // D:\Games\Skyrim\Data, in German."
    std::optional<std::string> dataFolderText;
};

// What is wrong with a data file of the Data folder read, in plain words.
std::string damagedDataFileText(const DamagedDataFile& file);

VerdictWords verdictWords(const PairInspection& pair, const Verdict& verdict);

// What is wrong with the file, in plain words; empty for a sound file and one not there.
std::string gameSaveStateText(const PairInspection& pair);
std::string cosaveStateText(const PairInspection& pair);

}  // namespace tools
