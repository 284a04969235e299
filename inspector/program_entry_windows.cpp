#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "inspector/program_entry.h"

namespace {

std::string utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    narrow.pop_back();  // the terminating NUL
    return narrow;
}

// Empty for text that is not UTF-8, so that no other file is opened in its place.
std::wstring utf16(const std::string& text) {
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                           static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                        wide.data(), length);
    return wide;
}

bool writesToAConsole() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

}  // namespace

namespace tools {

std::FILE* openForReading(const std::string& path) {
    const std::wstring wide = utf16(path);
    if (wide.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    return _wfopen(wide.c_str(), L"rb");
}

std::optional<std::int64_t> lastChanged(const std::string& path) {
    const std::wstring wide = utf16(path);
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    if (wide.empty() || GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &attributes) == 0)
        return std::nullopt;
    const FILETIME& written = attributes.ftLastWriteTime;
    const std::uint64_t ticks =
        std::uint64_t{written.dwHighDateTime} << 32 | written.dwLowDateTime;  // 100 ns since 1601
    constexpr std::int64_t millisecondsFrom1601To1970 = 11644473600000;
    return static_cast<std::int64_t>(ticks / 10'000) - millisecondsFrom1601To1970;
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
