// sigilward-cosave: tells a player, for each save given, whether Sigilward keeps the cost of
// each enchantment they made, given either file of the save or both: the game's save (.ess) and
// the co-save (.skse) the script extender writes beside it. With --details the maintainer's view
// of both files follows; --json gives every fact as JSON. For players and maintainers looking at
// a save from a bug report; it stands on its own, on Linux and on Windows, and only reads the
// files.
#include <algorithm>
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
#include "inspector/report/verdict.h"

#ifndef SIGILWARD_VERSION
#error "the build gives the project's version"
#endif

namespace {

using tools::ExitStatus;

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
    contents.modifiedAt = tools::lastChanged(path);
    return contents;
}

void sayWhyNotRead(const tools::FileOnDisk& file) {
    std::cerr << "sigilward-cosave: cannot read " << file.path << ": " << file.error << '\n';
}

ExitStatus worse(ExitStatus a, ExitStatus b) { return std::max(a, b); }

// Each pair in turn: a text report as soon as it is made, the JSON once all are.
ExitStatus inspectFiles(const tools::CommandLine& line) {
    const std::vector<tools::SavePairPaths> pairs = tools::savePairsOf(line.files);
    ExitStatus status = ExitStatus::sound;
    std::vector<tools::PairInspection> inspected;
    for (const tools::SavePairPaths& paths : pairs) {
        try {
            tools::PairInspection pair = tools::inspectPair(paths, readWholeFile, {line.codePage});
            if (!pair.anyFileRead()) {
                // The file named first, then the one looked for beside it.
                sayWhyNotRead(paths.givenIsGameSave ? pair.gameSaveFile : pair.cosaveFile);
                sayWhyNotRead(paths.givenIsGameSave ? pair.cosaveFile : pair.gameSaveFile);
                status = worse(status, ExitStatus::damaged);
                continue;
            }
            status = worse(status, tools::verdictOf(pair).status);
            if (line.json) {
                inspected.push_back(std::move(pair));
                continue;
            }
            if (pairs.size() > 1)
                std::cout << (&paths == &pairs.front() ? "" : "\n") << "== " << paths.gameSave
                          << " ==\n";
            tools::printTextReport(std::cout, pair, {line.details});
        } catch (const std::bad_alloc&) {
            std::cerr << "sigilward-cosave: " << paths.gameSave << ": too large to inspect\n";
            status = worse(status, ExitStatus::damaged);
        }
    }
    if (line.json && !inspected.empty()) tools::printJsonReports(std::cout, inspected);
    return status;
}

}  // namespace

int tools::runSigilwardCosave(const std::vector<std::string>& arguments) {
    const tools::CommandLine line = tools::parseCommandLine(arguments);
    ExitStatus status = ExitStatus::wrongCommandLine;
    switch (line.action) {
        case tools::CommandLine::Action::help:
            std::cout << tools::helpText;
            status = ExitStatus::sound;
            break;
        case tools::CommandLine::Action::version:
            std::cout << "sigilward-cosave " SIGILWARD_VERSION "\n";
            status = ExitStatus::sound;
            break;
        case tools::CommandLine::Action::noFile:
            if (line.json)
                std::cerr << "sigilward-cosave: no file named\n" << tools::usageText;
            else
                std::cout << tools::noFileText << '\n' << tools::usageText;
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
    return static_cast<int>(status);
}
