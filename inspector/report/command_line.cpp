/*
 * Turns the program's arguments into one CommandLine and holds the usage and help texts. Arguments
 * are read from left to right; help, version or an unknown option ends the reading at once, while
 * file names are gathered and counted at the end.
 */
#include "inspector/report/command_line.h"

namespace tools {

const char* const usageText = "usage: sigilward-cosave [--json] FILE.skse | FILE.ess\n";

// The literals join into one string, so each line needs its own \n. A new option needs a line here
// and a branch in parseCommandLine.
const char* const helpText =
    "usage: sigilward-cosave [--json] FILE.skse | FILE.ess\n"
    "       sigilward-cosave --help | --version\n"
    "\n"
    "Prints what a save holds, given either of its two files: the game's save (.ess) or\n"
    "the co-save (.skse) the script extender writes beside it under the same name; the\n"
    "other is looked for there. Of the co-save it lists the header and blocks, the data\n"
    "files the game had loaded, and every entry Sigilward stored: the form id of an\n"
    "enchantment the player made, its cost, its cost flags, and the known enchantment\n"
    "whose conditions it copied. Entries Sigilward could never have written are flagged.\n"
    "Of the game save it lists the header, whether its data files agree with the\n"
    "co-save's, and each enchantment the player made with its effects and whether\n"
    "Sigilward keeps its cost; then Sigilward's entries that name no enchantment of the\n"
    "save, and the potions and poisons made. It only reads the files.\n"
    "\n"
    "  --json     the same facts as one JSON document\n"
    "  --help     this text\n"
    "  --version  the version of this tool\n"
    "\n"
    "Exit status: 0 when every file of the two that is there is sound; 1 when one cannot\n"
    "be read, is no co-save or no game save, is cut short, or whose lengths do not fit\n"
    "(each problem is printed with its offset, after it everything that could still be\n"
    "read), and when neither file is there; 2 for a wrong command line.\n";

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    // The action starts as wrong, so the error returns below set only the text.
    CommandLine line;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        // The test for an empty argument must precede argument[0]. A lone "-" counts as a file
        // name, and so does whatever follows "--": "-- --json" names a file called --json.
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            // The first deciding argument wins: "--help --bad" shows the help, "--bad --help" is
            // an error.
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
    // Counted after the loop, so options may also follow the file, as in "a.ess --json".
    if (files.size() != 1) {
        line.error = files.empty() ? "no file named" : "one file at a time";
        return line;
    }
    line.action = CommandLine::Action::inspect;
    line.file = files.front();
    return line;
}

}  // namespace tools
