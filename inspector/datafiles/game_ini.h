// The game's ini (Documents/My Games/Skyrim/Skyrim.ini) as far as the names need it: the
// language, whose string tables the game reads, and the archives it loads, in order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "inspector/filebytes/little_endian.h"

namespace datafiles {

struct GameIni {
    std::optional<std::string> language;      // [General] sLanguage
    std::optional<std::string> archiveList;   // [Archive] sResourceArchiveList, as written
    std::optional<std::string> archiveList2;  // [Archive] sResourceArchiveList2
};

// Sections and keys case-insensitively; the value after '=', trimmed; lines starting with ';'
// or '#' are comments. Texts as UTF-8 (strict UTF-8, else Windows-1252).
GameIni readGameIni(filebytes::Bytes ini);

// The archives the game loads before the plug-ins' own, in order: each list the ini gives, or
// the game's default for a list it does not.
std::vector<std::string> iniArchives(const GameIni& ini);
// The game's default lists, without an ini.
std::vector<std::string> defaultArchives();

}  // namespace datafiles
