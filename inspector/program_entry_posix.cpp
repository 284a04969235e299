/*
 * Hands the arguments to the program as their bytes stand, and opens and dates files by those same
 * bytes.
 */
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "inspector/program_entry.h"

namespace tools {

std::FILE* openForReading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

std::optional<std::int64_t> lastChanged(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    // 2 s and 1,999,999 ns give 2001 ms.
    return std::int64_t{status.st_mtim.tv_sec} * 1000 + status.st_mtim.tv_nsec / 1'000'000;
}

}  // namespace tools

int main(int argc, char** argv) {
    return tools::runSigilwardCosave(std::vector<std::string>(argv + 1, argv + argc));
}
