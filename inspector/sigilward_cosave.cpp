// sigilward-cosave: prints what a co-save file (.skse) holds, Sigilward's entries spelled out,
// as text or as JSON. For players and maintainers looking at a save from a bug report; it
// stands on its own, on Linux and on Windows, and only reads the file.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "inspector/report/command_line.h"
#include "inspector/console_window.h"
#include "inspector/report/inspection.h"
#include "inspector/report/json_report.h"
#include "inspector/program_entry.h"
#include "inspector/report/text_report.h"

#ifndef SIGILWARD_VERSION
#error "the build gives the project's version"
#endif

namespace {

constexpr int soundFile = 0;
constexpr int damagedFile = 1;  // also: unreadable, or no co-save
constexpr int wrongCommandLine = 2;

// The whole file, or false with the reason in `error`.
bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::FILE* in = tools::openForReading(path);
    if (in == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    unsigned char chunk[65536];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) != 0;)
        bytes.insert(bytes.end(), chunk, chunk + got);
    const bool failed = std::ferror(in) != 0;
    if (failed) error = std::strerror(errno);
    std::fclose(in);
    return !failed;
}

int inspectFile(const tools::CommandLine& line) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    try {
        if (!readWholeFile(line.file, bytes, error)) {
            std::cerr << "sigilward-cosave: cannot read " << line.file << ": " << error << '\n';
            return damagedFile;
        }
        const tools::Inspection inspection = tools::inspect(line.file, bytes);
        if (line.json)
            tools::printJsonReport(std::cout, inspection);
        else
            tools::printTextReport(std::cout, inspection);
        return inspection.sound() ? soundFile : damagedFile;
    } catch (const std::bad_alloc&) {
        std::cerr << "sigilward-cosave: " << line.file << " is too large to read (" << bytes.size()
                  << " bytes read)\n";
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
            status = soundFile;
            break;
        case tools::CommandLine::Action::version:
            std::cout << "sigilward-cosave " SIGILWARD_VERSION "\n";
            status = soundFile;
            break;
        case tools::CommandLine::Action::wrong:
            std::cerr << "sigilward-cosave: " << line.error << '\n' << tools::usageText;
            break;
        case tools::CommandLine::Action::inspect:
            status = inspectFile(line);
            break;
    }
    std::cout.flush();
    tools::keepWindowOpenIfItIsOurOwn();
    return status;
}
