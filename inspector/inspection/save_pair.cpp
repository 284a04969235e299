/*
 * Works out which paths belong together as one save, from their names and the kinds already found,
 * without opening a file. A path is split into stem and extension; the extension decides the
 * file's place unless the bytes contradict it, and the stem finds its partner. Files are matched
 * in the order given, and a partner not given keeps a path guessed from the stem.
 */
#include "inspector/inspection/save_pair.h"

#include <algorithm>
#include <cctype>

namespace tools {

namespace {

// Where the extension starts (its dot), or the path's length when the file name has none. Both
// separators count: a Windows path may use either.
std::size_t extensionStart(const std::string& path) {
    const std::size_t nameStart = path.find_last_of("/\\") + 1;  // 0 when there is no folder
    const std::size_t dot = path.rfind('.');
    // A dot in a folder's name does not count: in "a.b/save" it stands at 1, before the name's
    // start at 4, so the length 8 is returned.
    return dot == std::string::npos || dot < nameStart ? path.size() : dot;
}

bool isGameSaveExtension(const std::string& extension) {
    std::string lower = extension;
    // The character is taken as unsigned because tolower is undefined for negative values, which a
    // plain char of a UTF-8 path can have.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == ".ess";
}

}  // namespace

SavePairPaths savePairOf(const std::string& given) {
    const std::size_t dot = extensionStart(given);
    const std::string stem = given.substr(0, dot);
    if (isGameSaveExtension(given.substr(dot))) return {given, stem + ".skse", true};
    return {stem + ".ess", given, false};
}

std::vector<SavePairPaths> savePairsOf(const std::vector<NamedFile>& given) {
    struct Pair {
        std::string stem;
        SavePairPaths paths;
        bool gameSaveGiven = false;
        bool cosaveGiven = false;
    };
    std::vector<Pair> pairs;
    for (std::size_t index = 0; index < given.size(); ++index) {
        const NamedFile& file = given[index];
        const std::string& path = file.path;
        const std::string stem = path.substr(0, extensionStart(path));
        const SavePairPaths byName = savePairOf(path);
        const BytesKind kind = file.kind.kind;
        // The bytes outweigh the name only when they show the opposite kind; with any other result
        // the name decides below.
        if ((kind == BytesKind::gameSave && !byName.givenIsGameSave) ||
            (kind == BytesKind::cosave && byName.givenIsGameSave)) {
            const bool isGameSave = kind == BytesKind::gameSave;
            pairs.push_back(
                {"",
                 {isGameSave ? path : "", isGameSave ? "" : path, isGameSave, true, index},
                 isGameSave,
                 !isGameSave});
            continue;
        }
        const bool isGameSave = byName.givenIsGameSave;
        // The pair of this name that still lacks this file, or already holds it.
        auto pair = std::find_if(pairs.begin(), pairs.end(), [&](const Pair& p) {
            // Stems compare exactly, case included. A different path for a place already given,
            // such as "one.ESS" after "one.ess", finds no pair and starts its own; the same path
            // again changes nothing.
            if (p.paths.nameNotUsual || p.stem != stem) return false;
            if (isGameSave) return !p.gameSaveGiven || p.paths.gameSave == path;
            return !p.cosaveGiven || p.paths.cosave == path;
        });
        if (pair == pairs.end()) {
            pairs.push_back({stem, byName, isGameSave, !isGameSave});
            pairs.back().paths.firstGiven = index;
            continue;
        }
        if (isGameSave) {
            // Replaces the guessed path: after "one.skse", a given "one.ESS" takes the place of
            // "one.ess".
            pair->paths.gameSave = path;
            pair->gameSaveGiven = true;
        } else {
            pair->paths.cosave = path;
            pair->cosaveGiven = true;
        }
    }
    std::vector<SavePairPaths> result;
    for (const Pair& pair : pairs) result.push_back(pair.paths);
    return result;
}

std::vector<SavePairPaths> savePairsOf(const std::vector<std::string>& given) {
    std::vector<NamedFile> named;
    for (const std::string& path : given) named.push_back({path, {}});
    return savePairsOf(named);
}

}  // namespace tools
