/*
 * Sets up a scenario's private home folder, finds the plug-in and its log, and runs saving and
 * loading across the world and the extender in a fixed order.
 */
#include "sim/scenario.h"

#include <cstdlib>

#include "sim/base/platform.h"
#include "sim/extender/cosave_file.h"

namespace sim {

std::string pluginPath() {
    const char* chosen = std::getenv("SIGILWARD_PLUGIN");
    // A variable that is set but empty counts as unset.
    return chosen != nullptr && *chosen != '\0' ? chosen : SIGILWARD_PLUGIN_PATH;
}

// path_ is declared before homeChange_, so the folder exists before it becomes the home.
TempHome::TempHome() : path_(platform::createTempFolder()) { homeChange_.emplace(path_); }

TempHome::~TempHome() {
    // Reset by hand because members outlive this body; the home must be restored before its folder
    // is removed.
    homeChange_.reset();
    platform::removeFolderTree(path_);
}

std::string TempHome::file(const std::string& name) const { return path_ + "/" + name; }

std::string pluginLogPath() {
    return platform::documentsFolder() + "/My Games/Skyrim/Logs/Sigilward.log";
}

std::string TempHome::logPath() const { return pluginLogPath(); }

std::string TempHome::readLog() const {
    const std::vector<std::uint8_t> bytes = readFileBytes(logPath());
    const std::string text(bytes.begin(), bytes.end());
    const std::string lineEnd = platform::textLineEnd;
    if (lineEnd == "\n") return text;
    std::string withLf;
    std::size_t from = 0;
    // "a\r\nb" becomes "a\nb": each pass copies one line without its end, and the text after the
    // last end is added below.
    for (std::size_t at; (at = text.find(lineEnd, from)) != std::string::npos;
         from = at + lineEnd.size())
        withLf.append(text, from, at - from).push_back('\n');
    return withLf.append(text, from);
}

bool TempHome::logExists() const {
    bool exists = false;
    readFileBytes(logPath(), &exists);
    return exists;
}

bool saveGame(const GameWorld& world, ScriptExtender& extender, const std::string& savePath) {
    const bool saved = world.saveGame(savePath);
    // The extender's call stands first so that && cannot skip it when the world's save failed.
    return extender.saveGame(savePath) && saved;
}

bool loadGame(GameWorld& world, ScriptExtender& extender, const std::string& savePath) {
    if (!world.loadGame(savePath)) return false;
    return extender.loadGame(savePath);
}

}  // namespace sim
