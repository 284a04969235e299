// Windows (MinGW under Wine): the game's addresses lie inside the launcher's own image, whose
// zero-filled .bss covers them the way the game's executable does, so nothing is mapped here;
// the pages are only checked and the function pages made executable.
#include <windows.h>

#include <shlobj.h>

#include <cstdio>
#include <cstdlib>

#include "sim/platform.h"

namespace sim::platform {

std::string provideFixedPages(std::uintptr_t start, std::size_t length, bool executable) {
    for (std::uintptr_t page = start; page < start + length; page += pageSize) {
        MEMORY_BASIC_INFORMATION info{};
        if (VirtualQuery(reinterpret_cast<void*>(page), &info, sizeof info) == 0 ||
            info.State != MEM_COMMIT)
            return "the address is not inside the launcher's image (is it linked at 0x00400000?)";
    }
    if (executable) {
        DWORD previous = 0;
        if (!VirtualProtect(reinterpret_cast<void*>(start), length, PAGE_EXECUTE_READWRITE,
                            &previous))
            return "VirtualProtect failed with error " + std::to_string(GetLastError());
    }
    return {};
}

void* openLibrary(const std::string& path, std::string& error) {
    HMODULE library = LoadLibraryA(path.c_str());
    if (library == nullptr)
        error = "LoadLibrary failed with error " + std::to_string(GetLastError());
    return reinterpret_cast<void*>(library);
}

void* librarySymbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void closeLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

bool isLibraryLoaded(const std::string& path) { return GetModuleHandleA(path.c_str()) != nullptr; }

std::string createTempFolder() {
    char base[MAX_PATH] = {};
    char name[MAX_PATH] = {};
    if (GetTempPathA(MAX_PATH, base) == 0 || GetTempFileNameA(base, "sgw", 0, name) == 0) {
        std::fprintf(stderr, "sim: cannot create a temporary folder\n");
        std::abort();
    }
    // GetTempFileName made a file of that unique name: a folder takes its place.
    DeleteFileA(name);
    if (!CreateDirectoryA(name, nullptr)) {
        std::fprintf(stderr, "sim: cannot create the temporary folder %s\n", name);
        std::abort();
    }
    return name;
}

void removeFolderTree(const std::string& path) {
    WIN32_FIND_DATAA entry{};
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = entry.cFileName;
            if (name == "." || name == "..") continue;
            const std::string child = path + "\\" + name;
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                removeFolderTree(child);
            else
                DeleteFileA(child.c_str());
        } while (FindNextFileA(search, &entry));
        FindClose(search);
    }
    RemoveDirectoryA(path.c_str());
}

// The plug-in asks the shell, as the real game's plug-ins do; Wine answers with the prefix's
// Documents folder, which a scenario cannot move, so logs there are shared between scenarios.
std::string documentsFolder() {
    char path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    return path;
}

std::string homeFolder() {
    const char* home = std::getenv("USERPROFILE");
    return home != nullptr ? home : "";
}

// _putenv_s changes the C runtime's copy that getenv reads as well as the process's.
void setHomeFolder(const std::string& path) { _putenv_s("USERPROFILE", path.c_str()); }

}  // namespace sim::platform
