// Helpers that tie the world and the extender into the scenarios tests run: a private home
// folder (so the plug-in's log is the scenario's own), the plug-in's path, and the game's
// save and load, which involve both.
//
// A fresh plug-in: ScriptExtender::loadPlugin loads the library anew and unloadPlugin (or the
// extender's end) really takes it out of the process, so a later extender in the same process
// starts it with new globals, as the next start of the game would. A "later process" is
// therefore: end the extender and the world, make new ones, set the world up the same way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sim/base/platform.h"
#include "sim/extender/script_extender.h"
#include "sim/game/game_world.h"

namespace sim {

// The plug-in library to load: $SIGILWARD_PLUGIN if set, else the one this build made.
std::string pluginPath();

// Where the plug-in writes its log: the current Documents folder + My Games/Skyrim/Logs.
std::string pluginLogPath();

// A new empty folder made the user's home for as long as the object lives, so the plug-in finds
// its Documents folder there (platform::HomeFolderChange: $HOME on Linux; on Windows the shell's
// Documents folder, which then already exists, as a user's always does); then the previous
// home is restored and the folder removed with everything in it.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::string& path() const { return path_; }
    // A path inside the folder, e.g. file("Save 1.ess").
    std::string file(const std::string& name) const;
    // Where the plug-in writes its log, and the log's text ("" when there is no log). The
    // plug-in writes it in text mode; readLog gives its lines with LF ends on every system
    // (Windows' CRLF turned into LF), so the same expectations hold. For the bytes themselves,
    // read logPath().
    std::string logPath() const;
    std::string readLog() const;
    bool logExists() const;

private:
    std::string path_;
    std::optional<platform::HomeFolderChange> homeChange_;
};

// The game saves: its own save file, then the co-save beside it. False when either failed.
bool saveGame(const GameWorld& world, ScriptExtender& extender, const std::string& savePath);
// The game loads its own save first, so the forms exist when the plug-in's load callback looks
// them up; then the extender loads the co-save. False when the game's save could not be read
// (nothing else is done then) or there was no usable co-save.
bool loadGame(GameWorld& world, ScriptExtender& extender, const std::string& savePath);

}  // namespace sim
