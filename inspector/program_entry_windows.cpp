#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "inspector/filebytes/windows_text.h"
#include "inspector/program_entry.h"

namespace {

using filebytes::utf16;
using filebytes::utf8;

bool writesToAConsole() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

// The errno a C library would give for the failure, so that messages read as on Linux.
int errnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        default:
            return EIO;
    }
}

}  // namespace

namespace tools {

PathFacts factsOf(const std::string& path) {
    const std::wstring wide = utf16(path);
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    if (wide.empty()) return {ENOENT, false, 0, std::nullopt};
    if (GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &attributes) == 0)
        return {errnoOf(GetLastError()), false, 0, std::nullopt};
    const FILETIME& written = attributes.ftLastWriteTime;
    const std::uint64_t ticks =
        std::uint64_t{written.dwHighDateTime} << 32 | written.dwLowDateTime;  // 100 ns since 1601
    constexpr std::int64_t millisecondsFrom1601To1970 = 11644473600000;
    return {0, (attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
            std::uint64_t{attributes.nFileSizeHigh} << 32 | attributes.nFileSizeLow,
            static_cast<std::int64_t>(ticks / 10'000) - millisecondsFrom1601To1970};
}

std::FILE* openForReading(const std::string& path) {
    const std::wstring wide = utf16(path);
    if (wide.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    return _wfopen(wide.c_str(), L"rb");
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> files;
    const bool separated = !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
    const std::string prefix = separated ? folder : folder + "\\";
    const std::wstring pattern = utf16(prefix + "*");
    WIN32_FIND_DATAW found;
    const HANDLE listing = FindFirstFileW(pattern.c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) return files;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            files.push_back(prefix + utf8(found.cFileName));
    } while (FindNextFileW(listing, &found) != 0);
    FindClose(listing);
    return files;
}

std::optional<std::string> gameInstallFolder(bool enderal) {
    // Skyrim's installer writes its key in the 32-bit view of the machine's software, which is
    // what this 32-bit program reads; Enderal's launcher writes the user's.
    const HKEY root = enderal ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    const wchar_t* key =
        enderal ? L"SOFTWARE\\SureAI\\Enderal" : L"SOFTWARE\\Bethesda Softworks\\Skyrim";
    const wchar_t* value = enderal ? L"Install_Path" : L"Installed Path";
    wchar_t path[MAX_PATH] = {};
    DWORD size = sizeof path;
    if (RegGetValueW(root, key, value, RRF_RT_REG_SZ, nullptr, path, &size) != ERROR_SUCCESS)
        return std::nullopt;
    std::string folder = utf8(path);
    if (folder.empty()) return std::nullopt;
    return folder;
}

}  // namespace tools

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(utf8(argv[i]));
    // The report is UTF-8 (the file's name, the data files' names). A console shows it as such
    // only in code page 65001; the player's own code page comes back afterwards. Redirected
    // output is left as the bytes are.
    const UINT playersCodePage = GetConsoleOutputCP();
    const bool console = writesToAConsole();
    if (console) SetConsoleOutputCP(CP_UTF8);
    const int status = tools::runSigilwardCosave(arguments);
    if (console) SetConsoleOutputCP(playersCodePage);
    return status;
}
