/*
 * Asks the Windows shell for a system folder's path and gives an empty string when that fails.
 */
#include <shlobj.h>
#include <windows.h>

#include "host/system_folder.h"

std::string systemFolderPath(int folderId) {
    char path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, folderId, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return path;
}

std::string nativeRelativePath(const char* relativePath) { return relativePath; }
