// The two files of a save set side by side, as Sigilward meets them at a load: whether the
// game's data-file list and the co-save's 'MODS' list agree, what Sigilward does for each
// enchantment the player made (its entry, or none), and its entries that name no enchantment of
// the save. The plug-in looks each entry's form id up and puts the cost back only onto an
// enchantment; at the next save it writes only the entries it applied.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "inspector/inspection/cosave_inspection.h"
#include "inspector/inspection/game_save_inspection.h"

namespace tools {

// Compared only when both lists were read whole, both in the save's code page.
struct DataFileComparison {
    bool compared = false;
    bool agree = false;
    std::size_t inSave = 0;    // names in the save's list
    std::size_t inCosave = 0;  // names in the co-save's 'MODS' list
    // Where they first differ, when they do; a name past a list's end is empty.
    std::size_t firstDifference = 0;
    std::string saveName;
    std::string cosaveName;
};

enum class Answer {
    kept,     // Sigilward's block holds an entry for it
    notKept,  // it holds none
    unknown,  // no co-save was read, or the save gives no form id for the enchantment
};

struct SigilwardAnswer {
    Answer answer = Answer::unknown;
    std::optional<FlaggedEntry> entry;  // when kept
    bool flagged() const { return entry && !entry->reasons.empty(); }
};

struct CrossCheck {
    DataFileComparison dataFiles;
    // One answer per enchantment, in the order of the save's lists.
    std::vector<SigilwardAnswer> weapons;
    std::vector<SigilwardAnswer> wornItems;
    // Known only when the save's enchantments were read whole and the co-save was read.
    bool orphansKnown = false;
    std::vector<FlaggedEntry> orphans;  // entries naming no enchantment of the save
    std::size_t kept = 0;
    std::size_t notKept = 0;
};

// Either file may be missing (null): what cannot be compared stays unknown.
CrossCheck crossCheck(const CosaveInspection* cosave, const GameSaveInspection* save);

}  // namespace tools
