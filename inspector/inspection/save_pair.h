// The two files of one save: the game's own (<name>.ess) and the script extender's co-save
// (<name>.skse) beside it under the same name. A player may hand the inspector either, both, or
// the files of several saves at once, and sometimes a file under the other one's name: what a
// file given is comes from its bytes (file_kind.h), its name only finds the one beside it.
#pragma once

#include <string>
#include <vector>

#include "inspector/inspection/file_kind.h"

namespace tools {

struct SavePairPaths {
    std::string gameSave;  // empty when not looked for (see nameNotUsual)
    std::string cosave;
    bool givenIsGameSave = false;  // the file named first of the pair is the game save
    // The one file given is of the kind its bytes say, which its name does not: a game save
    // named .skse, say. The other file is not looked for, as its name would be this one's.
    bool nameNotUsual = false;
    std::size_t firstGiven = 0;  // of the files named, the index of the pair's first
};

// A path whose extension is .ess, in any case, names the game save; any other names the
// co-save, and the game save is the same path with its extension made .ess (added when it has
// none). Paths are UTF-8; only the extension is looked at.
SavePairPaths savePairOf(const std::string& given);

// A file named, with what its first bytes are (notTold when that is not known).
struct NamedFile {
    std::string path;
    KindOfBytes kind;
};

// The pairs the files named make, in the order they are first named. A game save or a co-save
// by its bytes takes that place in its pair, and stands alone when its name is not the usual
// one of its kind; any other file takes the place its name says. Files that differ only in
// their extension, a game save and a co-save, are one pair, whichever comes first; the path
// given for a file is the one read.
std::vector<SavePairPaths> savePairsOf(const std::vector<NamedFile>& given);
// The same, by the names alone.
std::vector<SavePairPaths> savePairsOf(const std::vector<std::string>& given);

}  // namespace tools
