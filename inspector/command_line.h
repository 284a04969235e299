// What sigilward-cosave was asked to do: inspect the save pairs the files named make, as text
// (with the maintainer's view or not) or as JSON, in the code page the save's texts suggest or
// one named; show its help or its version; or nothing, because the command line is wrong.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "inspector/gamesave/code_pages.h"

namespace tools {

struct CommandLine {
    enum class Action { inspect, help, version, noFile, wrong };
    Action action = Action::wrong;
    bool json = false;
    bool details = false;
    std::optional<gamesave::CodePage> codePage;
    std::optional<std::string> dataFolder;  // --data: the game's Data folder
    bool noData = false;                    // --no-data: read no Data folder
    std::vector<std::string> files;         // in the order named
    std::string error;                      // for a wrong command line: what is wrong with it
};

// The arguments after the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The usage line, what each option does and what the exit status says; and the note for a
// player who started the program with no file, by double-clicking it.
extern const char* const usageText;
extern const char* const helpText;
extern const char* const noFileText;

}  // namespace tools
