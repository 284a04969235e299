/*
 * Keeps one open log file for the whole library; opening again closes the earlier file first, and
 * messages are dropped while none is open.
 */
#include "host/log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "host/system_folder.h"

namespace {

// Closes the file when the library is unloaded.
struct LogFile {
    std::FILE* file = nullptr;
    ~LogFile() {
        if (file != nullptr) std::fclose(file);
    }
};

LogFile logFile;

}  // namespace

void openLogRelative(int folderId, const char* relativePath) {
    if (logFile.file != nullptr) {
        std::fclose(logFile.file);
        logFile.file = nullptr;
    }
    const std::string folder = systemFolderPath(folderId);
    if (folder.empty()) return;
    // Nothing is put between the two parts, so relativePath has to begin with its own separator.
    const std::string path = folder + nativeRelativePath(relativePath);
    createMissingFolders(path);
    logFile.file = std::fopen(path.c_str(), "w");
}

void logMessage(const char* format, ...) {
    if (logFile.file == nullptr) return;
    std::va_list arguments;
    va_start(arguments, format);
    std::vfprintf(logFile.file, format, arguments);
    va_end(arguments);
    std::fputc('\n', logFile.file);
    // Pushes the finished line out of the C library's buffer.
    std::fflush(logFile.file);
}
