/*
 * Turns the program's arguments into a CommandLine in one pass from left to right, then checks for
 * options that clash. The action starts as wrong, and an error return leaves it so with the error
 * text filled in; only help, version and the last step set another. Options and files may be mixed
 * freely, since a file is just collected and an option sets its own field. The texts here are
 * plain constants for the caller to print.
 */
#include "inspector/command_line.h"

namespace tools {

const char* const usageText =
    "usage: sigilward-cosave [--details | --json] [--data DATA | --no-data]\n"
    "                        [--codepage N] FILE | FOLDER ...\n";

// The two usage lines at its head repeat usageText, so a changed option has to go into both.
const char* const helpText =
    "usage: sigilward-cosave [--details | --json] [--data DATA | --no-data]\n"
    "                        [--codepage N] FILE | FOLDER ...\n"
    "       sigilward-cosave --help | --version\n"
    "\n"
    "Tells, for a save of Skyrim runtime 1.9.32.0, whether Sigilward keeps the cost\n"
    "of each enchantment you made: a verdict line, then each enchantment with the\n"
    "items that carry it, its effects and Sigilward's answer, then any problem of\n"
    "the files.\n"
    "Give either file of a save, the game's save (.ess) or the co-save (.skse) the\n"
    "script extender writes beside it under the same name: the other is looked for\n"
    "there. Both files of a save given together make one report; several saves are\n"
    "reported one after the other. A folder (your Saves folder) gives every save in\n"
    "it, newest first, with one line each at the top. It only reads the files.\n"
    "\n"
    "  --details      also the maintainer's view: the co-save's blocks and records,\n"
    "                 Sigilward's entries field by field, the game save's header,\n"
    "                 data files, enchantments, potions, poisons and change forms\n"
    "  --json         every fact as one JSON document per save (schema 1); an array\n"
    "                 of them when more than one file or a folder is named\n"
    "  --data DATA    name effects and items from the game's Data folder DATA, in\n"
    "                 the game's language (on Windows it is found where the game\n"
    "                 is installed); without it, the tool's own English names\n"
    "  --no-data      read no Data folder\n"
    "  --codepage N   read the save's texts in Windows code page N (1250, 1251 or\n"
    "                 1252) instead of the one their bytes suggest\n"
    "  --help         this text\n"
    "  --version      the version of this tool\n"
    "\n"
    "Exit status (for several saves, the highest of theirs):\n"
    "  0  the files are sound\n"
    "  1  a file is damaged, cannot be read or is no save, or neither file is there\n"
    "  2  the command line is wrong\n"
    "  3  a sound game save with no co-save beside it\n"
    "  4  a file of another runtime than 1.9.32.0 (the Special Edition, say)\n"
    "A warning that the co-save may be older than the save does not change it.\n";

const char* const noFileText =
    "To see whether Sigilward keeps the cost of your enchanted items, drop a save's\n"
    ".ess or .skse file onto me, or the whole Saves folder (Documents\\My Games\\\n"
    "Skyrim\\Saves).\n";

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An empty argument and a lone "-" count as files. After "--" everything does, so "--
        // --json" names a file called --json.
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            line.files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            line.action = CommandLine::Action::help;
            // Returns at once, so what follows is not checked: "--help --bogus" shows the help,
            // while "--bogus --help" ends on the unknown option.
            return line;
        } else if (argument == "--version") {
            line.action = CommandLine::Action::version;
            return line;
        } else if (argument == "--json") {
            line.json = true;
        } else if (argument == "--details") {
            line.details = true;
        } else if (argument == "--data") {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                line.error = "--data takes the game's Data folder";
                return line;
            }
            // The step of i passes over the folder, which the loop would otherwise take for a
            // file.
            line.dataFolder = arguments[++i];
        } else if (argument == "--no-data") {
            line.noData = true;
        } else if (argument == "--codepage") {
            const std::string number = i + 1 < arguments.size() ? arguments[++i] : "";
            unsigned value = 0;
            // Builds the number digit by digit: 1250 grows as 1, 12, 125, 1250. The bound lets
            // value reach 999999 at most, so it cannot overflow.
            for (const char c : number)
                value = c >= '0' && c <= '9' && value < 100000
                            ? value * 10 + static_cast<unsigned>(c - '0')
                            : 0;
            // An empty optional also stands for a missing number, so the one test below covers
            // that and an unknown page.
            line.codePage = number.empty() ? std::nullopt : gamesave::codePageNumbered(value);
            if (!line.codePage) {
                line.error = "--codepage takes 1250, 1251 or 1252";
                return line;
            }
        } else {
            line.error = "unknown option " + argument;
            return line;
        }
    }
    // Tested after the loop because the two options may come in either order.
    if (line.dataFolder && line.noData) {
        line.error = "--data and --no-data say the opposite";
        return line;
    }
    if (line.json && line.details) {
        line.error = "--details is for the text report; the JSON holds every fact";
        return line;
    }
    // Reached only with no error. Naming no file is a case of its own, not a wrong command line,
    // so that the caller can answer it with noFileText.
    line.action = line.files.empty() ? CommandLine::Action::noFile : CommandLine::Action::inspect;
    return line;
}

}  // namespace tools
