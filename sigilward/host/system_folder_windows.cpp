// windows.h comes first: shlobj.h builds on it.
#include <windows.h>

#include <shlobj.h>

#include "host/system_folder.h"

std::string systemFolderPath(int folderId) {
    char path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, folderId, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return path;
}

void createMissingFolders(const std::string& filePath) {
    // Starting at index 3 skips the root of a drive path: for C:\a\b.txt only C:\a is created, and
    // the file name is left alone. Existing folders just make the call fail, which is ignored.
    for (std::size_t at = filePath.find_first_of("\\/", 3); at != std::string::npos;
         at = filePath.find_first_of("\\/", at + 1))
        CreateDirectoryA(filePath.substr(0, at).c_str(), nullptr);
}

std::string nativeRelativePath(const char* relativePath) { return relativePath; }
