// Linux stands in for Windows in the simulated game: the Documents folder is $HOME/Documents.
#include <sys/stat.h>

#include <cstdlib>

#include "host/system_folder.h"

namespace {

// The shell's own number for the Documents folder, as Windows knows it.
constexpr int shellDocumentsFolder = 5;  // CSIDL_PERSONAL

}  // namespace

std::string systemFolderPath(int folderId) {
    const char* home = std::getenv("HOME");
    if (folderId != shellDocumentsFolder || home == nullptr || *home == '\0') return {};
    return std::string(home) + "/Documents";
}

void createMissingFolders(const std::string& filePath) {
    for (std::size_t at = filePath.find('/', 1); at != std::string::npos;
         at = filePath.find('/', at + 1))
        mkdir(filePath.substr(0, at).c_str(), 0755);
}

std::string nativeRelativePath(const char* relativePath) {
    std::string path(relativePath);
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}
