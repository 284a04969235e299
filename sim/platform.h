// The few things the simulator needs from the operating system, so that the same simulator
// builds for 32-bit Linux (platform_posix.cpp) and for MinGW under Wine (platform_windows.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sim::platform {

inline constexpr std::uintptr_t pageSize = 0x1000;

// Makes [start, start + length) usable at exactly that address, readable and writable, and
// executable too when asked. Both ends are page-aligned. Empty on success, else the reason.
std::string provideFixedPages(std::uintptr_t start, std::size_t length, bool executable);

// A loaded library, or null with the loader's reason in `error`.
void* openLibrary(const std::string& path, std::string& error);
void* librarySymbol(void* library, const char* name);
void closeLibrary(void* library);
// Whether the library at `path` is still in the process, without loading it.
bool isLibraryLoaded(const std::string& path);

// A new empty folder of our own under the system's temporary folder.
std::string createTempFolder();
// Removes the folder and everything in it.
void removeFolderTree(const std::string& path);

// The folder the plug-in's log facility takes as the user's Documents folder. On Linux that
// follows $HOME, which homeFolder/setHomeFolder read and change; Windows has no such lever.
std::string documentsFolder();
std::string homeFolder();
void setHomeFolder(const std::string& path);

}  // namespace sim::platform
