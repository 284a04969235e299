// What sigilward-cosave does differently on Linux and on Windows: where it starts, and how it
// learns of a file or folder by name and opens it. Windows hands a program its arguments in
// UTF-16, and a save is named after the character, in letters that no ANSI code page may hold;
// so names travel as UTF-8 inside the program and are opened by their UTF-16 form there.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace tools {

// The program on the arguments after its name, in UTF-8; gives its exit status.
int runSigilwardCosave(const std::vector<std::string>& arguments);

// What the file system tells of a path before anything of it is read. Sizes are 64-bit: a file
// of several GB is told by its size, not by an overflow.
struct PathFacts {
    int error = 0;  // the errno of why the path cannot be looked at; 0 when it can
    bool folder = false;
    std::uint64_t size = 0;
    std::optional<std::int64_t> modifiedAt;  // last changed, in ms since 1970-01-01 UTC
};
PathFacts factsOf(const std::string& path);

// Opens the file named in UTF-8 to read its bytes; null, with errno set, when it cannot.
std::FILE* openForReading(const std::string& path);

// The paths of the files right in the folder, not of its subfolders, in no order.
std::vector<std::string> filesIn(const std::string& folder);

// Where the game is installed, as the system records it (on Windows its registry: Skyrim's own
// key, or Enderal's); nothing elsewhere, or when it is not recorded.
std::optional<std::string> gameInstallFolder(bool enderal);

}  // namespace tools
