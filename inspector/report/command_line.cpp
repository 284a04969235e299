#include "inspector/report/command_line.h"

namespace tools {

const char* const usageText = "usage: sigilward-cosave [--json] FILE.skse\n";

const char* const helpText =
    "usage: sigilward-cosave [--json] FILE.skse\n"
    "       sigilward-cosave --help | --version\n"
    "\n"
    "Prints what a co-save file holds: the .skse file the script extender writes beside\n"
    "each save of the game. It lists the file's header and blocks, the data files the game\n"
    "had loaded, and every entry Sigilward stored: the form id of an enchantment the player\n"
    "made, its cost, its cost flags, and the known enchantment whose conditions it copied.\n"
    "Entries Sigilward could never have written are flagged. It only reads the file.\n"
    "\n"
    "  --json     the same facts as one JSON document\n"
    "  --help     this text\n"
    "  --version  the version of this tool\n"
    "\n"
    "Exit status: 0 for a sound co-save; 1 for a file that cannot be read, is no co-save,\n"
    "is cut short, or whose lengths do not fit (each problem is printed with its offset,\n"
    "after it everything that could still be read); 2 for a wrong command line.\n";

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            line.action = CommandLine::Action::help;
            return line;
        } else if (argument == "--version") {
            line.action = CommandLine::Action::version;
            return line;
        } else if (argument == "--json") {
            line.json = true;
        } else {
            line.error = "unknown option " + argument;
            return line;
        }
    }
    if (files.size() != 1) {
        line.error = files.empty() ? "no file named" : "one file at a time";
        return line;
    }
    line.action = CommandLine::Action::inspect;
    line.file = files.front();
    return line;
}

}  // namespace tools
