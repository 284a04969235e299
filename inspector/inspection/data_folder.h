// The game's Data folder as the inspection read it for one save: where it is, and the names of
// the forms the save's load order gives (datafiles/game_names.h), with what went wrong in its
// files. Read once for each load order: the saves of one game share it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "inspector/datafiles/game_names.h"

namespace tools {

struct DataFolderRead {
    std::string path;          // the Data folder, as given or as the game's install names it
    bool fromInstall = false;  // found where the game is installed, not given
    datafiles::GameNames names;
};

// The Data folder read for a save's load order (its data files, in UTF-8); null when none is to
// be read. Where the program reads it from, and the page.
using DataFolderReader =
    std::function<std::shared_ptr<const DataFolderRead>(const std::vector<std::string>& loadOrder)>;

// Enderal's own master: a save that lists it is Enderal's, whose names the vanilla tables
// would get wrong.
bool listsEnderal(const std::vector<std::string>& dataFiles);

}  // namespace tools
