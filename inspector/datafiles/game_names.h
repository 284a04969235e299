// The names of the game's effects, enchantments and items as the player's own Data folder gives
// them: the plug-ins the save lists, read in its load order, a later file's copy of a record
// winning whole over an earlier one's (the game's rule of one), and a localized name looked up
// in the string tables of the file whose copy won, loose in Strings/ or in the archives.
//
// Restartable: a source may answer "not now" for a range (the page in the browser fetches
// bytes asynchronously). The read then ends with `complete` false and the ranges it `needed`;
// the caller fetches them into its source and calls again, until `complete`. Each run first
// walks every plug-in's header and top-group headers and every archive's index; only when all
// of those were at hand does it take the named groups and the string tables, so a run over
// ranges already held repeats only the walk over headers, and the named groups of all files
// and their string tables are asked for in one round.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "inspector/datafiles/game_ini.h"
#include "inspector/datafiles/problems.h"
#include "inspector/datafiles/sources.h"

namespace datafiles {

enum class FormKind { effect, enchantment, weapon, armour, potion, poison };
// "effect", "enchantment", "weapon", "armour", "potion", "poison".
const char* formKindName(FormKind kind);

// Form ids in the save's load order: (index in the save's data-file list << 24) | the id's low
// 24 bits; 0 for none, or for a form of a master the save does not list.
struct GameEffect {
    std::uint32_t baseEffect = 0;
    float magnitude = 0;
    std::uint32_t area = 0;
    std::uint32_t duration = 0;
};

struct GameForm {
    FormKind kind = FormKind::effect;
    bool named = false;    // the winning copy has a name that is not empty
    std::string name;      // UTF-8
    std::string nameFrom;  // the data file whose copy won, as the save lists it
    std::string editorId;  // UTF-8
    // effects (MGEF)
    std::uint32_t effectFlags = 0;  // 0x200 no duration, 0x400 no magnitude, 0x800 no area
    bool hasDescription = false;
    std::string description;  // UTF-8, its "<mag>" tags as written: "<mag> points", "<mag>%"
    // enchantments, potions and poisons
    std::vector<GameEffect> effects;
    // weapons and armour
    std::uint32_t enchantment = 0;                   // EITM
    std::optional<std::uint16_t> enchantmentAmount;  // EAMT
    std::uint32_t templateItem = 0;                  // WEAP CNAM, ARMO TNAM
};

enum class LanguageFrom {
    given,         // Options::language: the game's ini, or the user
    stringTables,  // the Skyrim_<language>.STRINGS present, loose or archived
    assumed,       // neither: English
};

struct Options {
    std::optional<std::string> language{};  // "English", "German"; none: told from the tables
    // The archives the game loads before the plug-ins' own, in order; none: the game's default
    // lists.
    std::optional<std::vector<std::string>> archives{};
};
Options optionsFromIni(const GameIni& ini);

struct GameNames {
    bool complete = false;                    // false: only `needed` counts; fetch and call again
    std::vector<NeededRange> needed;          // each once, in the order first needed
    std::map<std::uint32_t, GameForm> forms;  // by form id in the save's load order
    std::vector<std::string> missingFiles;    // listed by the save, not in the folder; each once
    std::vector<std::string> filesRead;       // the plug-ins read, as the save lists them
    std::string language;
    LanguageFrom languageFrom = LanguageFrom::assumed;
    std::vector<std::string> languagesPresent;  // of the Skyrim_<language>.STRINGS found
    std::vector<std::string> stringTablesRead;  // "Strings/Skyrim_English.STRINGS", or
                                                // "Skyrim - Interface.bsa: strings\..."
    std::vector<FileProblem> problems;          // per data file in load order, each by offset
};

// `saveDataFiles`: the save's own data-file list, in load order, as UTF-8.
GameNames readGameNames(Folder& folder, const std::vector<std::string>& saveDataFiles,
                        const Options& options = {});

}  // namespace datafiles
