// The path of a system folder of the current user, found the way the platform finds it.
#pragma once

#include <string>

// Empty when the folder cannot be found.
std::string systemFolderPath(int folderId);

// Creates every folder on the way to filePath that does not exist yet.
void createMissingFolders(const std::string& filePath);

// The platform's separator in place of each backslash of a path written the Windows way.
std::string nativeRelativePath(const char* relativePath);
