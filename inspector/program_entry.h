// What sigilward-cosave does differently on Linux and on Windows: where it starts, and how it
// opens a file by name. Windows hands a program its arguments in UTF-16, and a save is named after
// the character, in letters that no ANSI code page may hold; so names travel as UTF-8 inside the
// program and are opened by their UTF-16 form there.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace tools {

// The program on the arguments after its name, in UTF-8; gives its exit status.
int runSigilwardCosave(const std::vector<std::string>& arguments);

// Opens the file named in UTF-8 to read its bytes; null, with errno set, when it cannot.
std::FILE* openForReading(const std::string& path);
// When the file named in UTF-8 was last changed, in ms since 1970-01-01 UTC; nothing when that
// cannot be learnt.
std::optional<std::int64_t> lastChanged(const std::string& path);

}  // namespace tools
