// Runs a program of this build the way a player or a script does, in a process of its own, and
// gives back what it printed and its exit status; for the tests of sigilward-cosave.
#pragma once

#include <string>
#include <vector>

namespace tests {

struct ProgramRun {
    int status = -1;  // the exit status; 128 + the signal for a program that was killed
    std::string out;  // what it wrote to its standard output, lines ending in LF
    std::string err;  // and to its standard error
};

// Standard input is empty. Windows programs write text with CR LF: both outputs come back with
// LF line ends, so the same expectations hold everywhere. The arguments are UTF-8 and hold no
// quotes.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments);

// sigilward-cosave, as this build made it.
inline ProgramRun runInspector(const std::vector<std::string>& arguments) {
    return runProgram(SIGILWARD_COSAVE_TOOL, arguments);
}

}  // namespace tests
