/*
 * Answers the program's questions about files with stat, fopen and readdir, and starts it from
 * main. Paths go to the system byte for byte, and an unreadable folder gives an empty list.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "inspector/program_entry.h"

static_assert(sizeof(off_t) == 8, "the program is built with 64-bit file offsets");

namespace tools {

PathFacts factsOf(const std::string& path) {
    struct stat status {};
    // stat follows symbolic links, so a link to a folder counts as a folder.
    if (stat(path.c_str(), &status) != 0) return {errno, false, 0, std::nullopt};
    // Whole milliseconds: 2 s and 345,678,901 ns give 2000 + 345 = 2345.
    return {0, S_ISDIR(status.st_mode), static_cast<std::uint64_t>(status.st_size),
            std::int64_t{status.st_mtim.tv_sec} * 1000 + status.st_mtim.tv_nsec / 1'000'000};
}

std::FILE* openForReading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> files;
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) return files;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    while (const dirent* entry = readdir(listing)) {
        const std::string path = prefix + entry->d_name;
        struct stat status {};
        // Drops "." and "..", which are folders, and entries stat cannot reach, such as a dangling
        // link.
        if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) files.push_back(path);
    }
    closedir(listing);
    return files;
}

// Linux has no record of where a Windows game lies: the Data folder is given, or none is read.
std::optional<std::string> gameInstallFolder(bool) { return std::nullopt; }

}  // namespace tools

int main(int argc, char** argv) {
    return tools::runSigilwardCosave(std::vector<std::string>(argv + 1, argv + argc));
}
