// Windows (MinGW under Wine): the game's addresses lie inside the launcher's own image, whose
// zero-filled .bss covers them the way the game's executable does, so nothing is mapped here;
// the pages are only checked and the function pages made executable.
#include <windows.h>

#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "sim/base/platform.h"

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

bool isOpenInThisProcess(const std::string& path) {
    HANDLE alone = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (alone == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(alone);
    return false;
}

// The plug-in asks the shell, as the real game's plug-ins do.
std::string documentsFolder() {
    char path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    return path;
}

const char* const textLineEnd = "\r\n";

// The shell finds the Documents folder under the value "Personal" of the current user's shell
// folders: "User Shell Folders" first, of which Wine copies what it read into "Shell Folders".
// Moving it changes the setting for every program of the Wine prefix. That is acceptable only
// because the prefix is this build's own (WINEPREFIX under build/windows-mingw/wine, which
// wine-run.sh puts back to its default at every start) and its tests run one at a time.
namespace {

constexpr const char* shellFolderKeys[] = {
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
};
constexpr const char* documentsValue = "Personal";

[[noreturn]] void failShellFolder(const char* what, const std::string& detail) {
    std::fprintf(stderr, "sim: cannot %s the Documents shell folder: %s\n", what, detail.c_str());
    std::abort();
}

HKEY openShellFolderKey(const char* key) {
    HKEY opened = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                        nullptr, &opened, nullptr) != ERROR_SUCCESS)
        failShellFolder("open", key);
    return opened;
}

}  // namespace

struct HomeFolderChange::Saved {
    struct Value {
        bool present = false;
        DWORD type = REG_SZ;
        std::vector<BYTE> bytes;
    };
    Value values[std::size(shellFolderKeys)];
};

HomeFolderChange::HomeFolderChange(const std::string& home) : saved_(std::make_unique<Saved>()) {
    // The user's Documents folder always exists; the shell answers nothing for a missing one.
    const std::string documents = home + "\\Documents";
    if (!CreateDirectoryA(documents.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        failShellFolder("make", documents);
    for (std::size_t k = 0; k < std::size(shellFolderKeys); ++k) {
        HKEY key = openShellFolderKey(shellFolderKeys[k]);
        Saved::Value& saved = saved_->values[k];
        DWORD length = 0;
        if (RegQueryValueExA(key, documentsValue, nullptr, &saved.type, nullptr, &length) ==
            ERROR_SUCCESS) {
            saved.bytes.resize(length);
            saved.present = RegQueryValueExA(key, documentsValue, nullptr, &saved.type,
                                             saved.bytes.data(), &length) == ERROR_SUCCESS;
            saved.bytes.resize(length);
        }
        const LONG set = RegSetValueExA(key, documentsValue, 0, REG_SZ,
                                        reinterpret_cast<const BYTE*>(documents.c_str()),
                                        static_cast<DWORD>(documents.size() + 1));
        RegCloseKey(key);
        if (set != ERROR_SUCCESS) failShellFolder("move", shellFolderKeys[k]);
    }
    if (documentsFolder() != documents)
        failShellFolder("move", "the shell answers '" + documentsFolder() + "', not " + documents);
}

HomeFolderChange::~HomeFolderChange() {
    for (std::size_t k = 0; k < std::size(shellFolderKeys); ++k) {
        HKEY key = openShellFolderKey(shellFolderKeys[k]);
        const Saved::Value& saved = saved_->values[k];
        if (saved.present)
            RegSetValueExA(key, documentsValue, 0, saved.type, saved.bytes.data(),
                           static_cast<DWORD>(saved.bytes.size()));
        else
            RegDeleteValueA(key, documentsValue);
        RegCloseKey(key);
    }
}

}  // namespace sim::platform
