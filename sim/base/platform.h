// The few things the simulator needs from the operating system, so that the same simulator
// builds for 32-bit Linux (platform_posix.cpp) and for MinGW under Wine (platform_windows.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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

// Whether this process holds the file open: Linux lists its open files under /proc/self/fd;
// Windows refuses to open, without sharing, a file that is open.
bool isOpenInThisProcess(const std::string& path);

// The folder the plug-in's log facility takes as the user's Documents folder.
std::string documentsFolder();

// The line end of a file the plug-in writes in text mode: CRLF on Windows, LF on Linux.
extern const char* const textLineEnd;

// Makes `home` the user's home folder, and `home`/Documents the Documents folder the plug-in
// finds, for as long as the object lives; then puts back what was there before. On Linux that
// is $HOME. On Windows it is the shell's Documents folder, which this makes and moves there
// (see platform_windows.cpp). Changes nest: each puts back the setting it found.
class HomeFolderChange {
public:
    explicit HomeFolderChange(const std::string& home);
    ~HomeFolderChange();
    HomeFolderChange(const HomeFolderChange&) = delete;
    HomeFolderChange& operator=(const HomeFolderChange&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

// Linux only, for a process that keeps its home folder to the end (the demo): sets $HOME.
void setHomeFolder(const std::string& path);

}  // namespace sim::platform
