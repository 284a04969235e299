// Runs a program of this build the way a player or a script does, in a process of its own, and
// gives back what it printed, its exit status and the most memory it held; for the tests of
// sigilward-cosave. Also a file the program cannot read, as a player's locked or forbidden file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tests {

struct ProgramRun {
    int status = -1;  // the exit status; 128 + the signal for a program that was killed
    std::string out;  // what it wrote to its standard output, lines ending in LF
    std::string err;  // and to its standard error
    std::int64_t peakKilobytes = -1;  // its peak resident memory, where the system tells it
};

// Standard input is empty. Windows programs write text with CR LF: both outputs come back with
// LF line ends, so the same expectations hold everywhere. The arguments are UTF-8 and hold no
// quotes.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments);

// sigilward-cosave, as this build made it.
inline ProgramRun runInspector(const std::vector<std::string>& arguments) {
    return runProgram(SIGILWARD_COSAVE_TOOL, arguments);
}

// A file in `folder` that sigilward-cosave run by runInspectorBarred cannot read while this
// lives: on Linux of mode 000 (and, as root reads every file, the program then runs as the user
// nobody); on Windows held open by the test without sharing, as the game holds a save it
// writes. The folder is made one that user can walk.
class UnreadableFile {
public:
    UnreadableFile(const std::string& folder, const std::string& path);
    ~UnreadableFile();
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

private:
    std::string folder_;
    std::string path_;
    [[maybe_unused]] void* handle_ = nullptr;  // Windows' open handle
};

// sigilward-cosave as someone who cannot read an UnreadableFile in `folder`: on Linux as root a
// copy of it in that folder, run as nobody; else the program itself.
ProgramRun runInspectorBarred(const std::string& folder, const std::vector<std::string>& arguments);

}  // namespace tests
