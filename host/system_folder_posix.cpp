// Linux stands in for Windows in the simulated game: the Documents folder is $HOME/Documents.
#include <cstdlib>

#include "host/log.h"
#include "host/system_folder.h"

std::string systemFolderPath(int folderId) {
    const char* home = std::getenv("HOME");
    if (folderId != documentsFolder || home == nullptr || *home == '\0') return {};
    return std::string(home) + "/Documents";
}

std::string nativeRelativePath(const char* relativePath) {
    std::string path(relativePath);
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}
