// sigilward-cosave: prints what a save pair holds, given either file: the co-save (.skse), its
// entries of Sigilward's spelled out, and the game's save (.ess) beside it, with what Sigilward
// does at a load for each enchantment the player made; as text or as JSON. For players and
// maintainers looking at a save from a bug report; it stands on its own, on Linux and on
// Windows, and only reads the files.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "inspector/console_window.h"
#include "inspector/program_entry.h"
#include "inspector/report/command_line.h"
#include "inspector/report/json_report.h"
#include "inspector/report/pair_inspection.h"
#include "inspector/report/text_report.h"

#ifndef SIGILWARD_VERSION
#error "the build gives the project's version"
#endif

namespace {

constexpr int soundFiles = 0;
constexpr int damagedFile = 1;  // also: unreadable, or neither file there
constexpr int wrongCommandLine = 2;

// The whole file; absent when there is no such file, unreadable for any other failure.
tools::FileContents readWholeFile(const std::string& path) {
    tools::FileContents contents;
    std::FILE* in = tools::openForReading(path);
    if (in == nullptr) {
        const int cause = errno;
        contents.state = cause == ENOENT || cause == ENOTDIR ? tools::FileOnDisk::State::absent
                                                             : tools::FileOnDisk::State::unreadable;
        contents.error = std::strerror(cause);
        return contents;
    }
    unsigned char chunk[65536];
    try {
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) != 0;)
            contents.bytes.insert(contents.bytes.end(), chunk, chunk + got);
        contents.state = std::ferror(in) != 0 ? tools::FileOnDisk::State::unreadable
                                              : tools::FileOnDisk::State::read;
        if (!contents.read()) contents.error = std::strerror(errno);
    } catch (const std::bad_alloc&) {
        contents.state = tools::FileOnDisk::State::unreadable;
        contents.error =
            "too large to read (" + std::to_string(contents.bytes.size()) + " bytes read)";
        contents.bytes = {};
    }
    std::fclose(in);
    if (!contents.read()) contents.bytes = {};
    return contents;
}

void sayWhyNotRead(const tools::FileOnDisk& file) {
    std::cerr << "sigilward-cosave: cannot read " << file.path << ": " << file.error << '\n';
}

int inspectFiles(const tools::CommandLine& line) {
    try {
        const tools::PairInspection pair = tools::inspectPair(line.file, readWholeFile);
        if (!pair.anyFileRead()) {
            // The file named first, then the one looked for beside it.
            const bool givenIsGameSave = pair.paths.givenIsGameSave;
            sayWhyNotRead(givenIsGameSave ? pair.gameSaveFile : pair.cosaveFile);
            sayWhyNotRead(givenIsGameSave ? pair.cosaveFile : pair.gameSaveFile);
            return damagedFile;
        }
        if (line.json)
            tools::printJsonReport(std::cout, pair);
        else
            tools::printTextReport(std::cout, pair);
        return pair.sound() ? soundFiles : damagedFile;
    } catch (const std::bad_alloc&) {
        std::cerr << "sigilward-cosave: " << line.file << ": too large to inspect\n";
        return damagedFile;
    }
}

}  // namespace

int tools::runSigilwardCosave(const std::vector<std::string>& arguments) {
    const tools::CommandLine line = tools::parseCommandLine(arguments);
    int status = wrongCommandLine;
    switch (line.action) {
        case tools::CommandLine::Action::help:
            std::cout << tools::helpText;
            status = soundFiles;
            break;
        case tools::CommandLine::Action::version:
            std::cout << "sigilward-cosave " SIGILWARD_VERSION "\n";
            status = soundFiles;
            break;
        case tools::CommandLine::Action::wrong:
            std::cerr << "sigilward-cosave: " << line.error << '\n' << tools::usageText;
            break;
        case tools::CommandLine::Action::inspect:
            status = inspectFiles(line);
            break;
    }
    std::cout.flush();
    tools::keepWindowOpenIfItIsOurOwn();
    return status;
}
