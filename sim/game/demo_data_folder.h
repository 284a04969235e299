// The demo's small Data folder, written beside its saves: the five masters of its load order
// (Skyrim, Update, Dawnguard, HearthFires, Dragonborn) holding the effects, enchantments and
// items its saves name, in English, German (Windows-1252) or Russian (Windows-1251), their
// texts in the plug-ins or, localized, in string tables loose or in the archives; and, on
// request, a later plug-in that renames the Iron Sword.
#pragma once

#include <string>
#include <vector>

#include "sim/game/game_data_files.h"

namespace sim {

enum class DemoTexts {
    inPlugins,    // not localized: the names in the records
    looseTables,  // localized, the tables in Strings/
    inArchives,   // localized, Skyrim's and Update's tables in Skyrim - Interface.bsa,
                  // each DLC's in its own archive (compressed)
};

struct DemoDataFolderOptions {
    DemoTexts texts = DemoTexts::inArchives;
    std::string language = "English";  // "English", "German" or "Russian"
    bool renamingPlugin = false;       // adds demoRenamingPlugin after the masters
};

inline constexpr const char* demoRenamingPlugin = "Sigilward Demo Renames.esp";

// The load order the folder is made for: the masters, then the renaming plug-in if asked.
std::vector<std::string> demoLoadOrder(const DemoDataFolderOptions& options);
DataFolderFiles demoDataFolder(const DemoDataFolderOptions& options);

// UTF-8 text as the bytes of Windows-1252 or 1251, as the game's files for those languages
// hold them; a character the code page lacks becomes '?'.
std::string inCodePage1252(const std::string& utf8);
std::string inCodePage1251(const std::string& utf8);

}  // namespace sim
