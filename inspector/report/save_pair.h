// The two files of one save: the game's own (<name>.ess) and the script extender's co-save
// (<name>.skse) beside it under the same name. A player may hand the inspector either, both, or
// the files of several saves at once.
#pragma once

#include <string>
#include <vector>

namespace tools {

struct SavePairPaths {
    std::string gameSave;
    std::string cosave;
    bool givenIsGameSave = false;  // the file named first of the pair is the game save
};

// A path whose extension is .ess, in any case, names the game save; any other names the
// co-save, and the game save is the same path with its extension made .ess (added when it has
// none). Paths are UTF-8; only the extension is looked at.
SavePairPaths savePairOf(const std::string& given);

// The pairs the files named make, in the order they are first named: files that differ only in
// their extension, a game save and a co-save, are one pair, whichever comes first; the path
// given for a file is the one read.
std::vector<SavePairPaths> savePairsOf(const std::vector<std::string>& given);

}  // namespace tools
