// The two files of one save: the game's own (<name>.ess) and the script extender's co-save
// (<name>.skse) beside it under the same name. A player may hand the inspector either.
#pragma once

#include <string>

namespace tools {

struct SavePairPaths {
    std::string gameSave;
    std::string cosave;
    bool givenIsGameSave = false;
};

// A path whose extension is .ess, in any case, names the game save; any other names the
// co-save, and the game save is the same path with its extension made .ess (added when it has
// none). Paths are UTF-8; only the extension is looked at.
SavePairPaths savePairOf(const std::string& given);

}  // namespace tools
