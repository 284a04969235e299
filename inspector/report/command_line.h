// What sigilward-cosave was asked to do: inspect one save pair, named by either file, as text or
// as JSON; show its help or its version; or nothing, because the command line is wrong.
#pragma once

#include <string>
#include <vector>

namespace tools {

struct CommandLine {
    enum class Action { inspect, help, version, wrong };
    Action action = Action::wrong;
    bool json = false;
    std::string file;
    std::string error;  // for a wrong command line: what is wrong with it
};

// The arguments after the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The usage line and what each option does, what the exit status says.
extern const char* const usageText;
extern const char* const helpText;

}  // namespace tools
