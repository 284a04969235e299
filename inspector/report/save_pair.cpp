#include "inspector/report/save_pair.h"

#include <algorithm>
#include <cctype>

namespace tools {

namespace {

// Where the extension starts (its dot), or the path's length when the file name has none. Both
// separators count: a Windows path may use either.
std::size_t extensionStart(const std::string& path) {
    const std::size_t nameStart = path.find_last_of("/\\") + 1;  // 0 when there is no folder
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos || dot < nameStart ? path.size() : dot;
}

bool isGameSaveExtension(const std::string& extension) {
    std::string lower = extension;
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

}  // namespace tools
