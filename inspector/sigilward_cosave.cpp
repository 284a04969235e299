// sigilward-cosave: tells a player, for each save given, whether Sigilward keeps the cost of
// each enchantment they made, given either file of the save or both: the game's save (.ess) and
// the co-save (.skse) the script extender writes beside it. With --details the maintainer's view
// of both files follows; --json gives every fact as JSON. For players and maintainers looking at
// a save from a bug report; it stands on its own, on Linux and on Windows, and only reads the
// files.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "inspector/command_line.h"
#include "inspector/console_window.h"
#include "inspector/datafiles/disk_folder.h"
#include "inspector/datafiles/game_ini.h"
#include "inspector/datafiles/game_names.h"
#include "inspector/inspection/pair_inspection.h"
#include "inspector/inspection/verdict.h"
#include "inspector/json_report/json_report.h"
#include "inspector/program_entry.h"
#include "inspector/text_report/text_report.h"
#include "inspector/wording/verdict_words.h"

#ifndef SIGILWARD_VERSION
#error "the build gives the project's version"
#endif

namespace {

using tools::ExitStatus;

// At most `atMost` of the file's first bytes, its size and when it was last changed; absent when
// there is no such file, unreadable for any other failure. A folder is no file to read.
tools::FileContents readFile(const std::string& path, std::uint64_t atMost) {
    tools::FileContents contents;
    const tools::PathFacts facts = tools::factsOf(path);
    if (facts.error != 0) {
        contents.state = facts.error == ENOENT || facts.error == ENOTDIR
                             ? tools::FileOnDisk::State::absent
                             : tools::FileOnDisk::State::unreadable;
        contents.error = std::strerror(facts.error);
        return contents;
    }
    contents.modifiedAt = facts.modifiedAt;
    contents.size = facts.size;
    if (facts.folder) {
        contents.state = tools::FileOnDisk::State::unreadable;
        contents.error = "it is a folder";
        return contents;
    }
    contents.state = tools::FileOnDisk::State::read;
    if (atMost == 0) return contents;
    std::FILE* in = tools::openForReading(path);
    if (in == nullptr) {
        contents.state = tools::FileOnDisk::State::unreadable;
        contents.error = std::strerror(errno);
        return contents;
    }
    const std::size_t wanted = static_cast<std::size_t>(std::min(atMost, facts.size));
    try {
        contents.bytes.resize(wanted);
        const std::size_t got = std::fread(contents.bytes.data(), 1, wanted, in);
        contents.bytes.resize(got);
        if (std::ferror(in) != 0) {
            contents.state = tools::FileOnDisk::State::unreadable;
            contents.error = std::strerror(errno);
        }
    } catch (const std::bad_alloc&) {
        contents.state = tools::FileOnDisk::State::unreadable;
        contents.error = "there is not memory enough to read it";
    }
    std::fclose(in);
    if (!contents.read()) contents.bytes = {};
    return contents;
}

void sayWhyNotRead(const tools::FileOnDisk& file) {
    if (file.state == tools::FileOnDisk::State::notLookedFor) return;
    std::cerr << "sigilward-cosave: cannot read " << file.path << ": " << file.error << '\n';
}

ExitStatus worse(ExitStatus a, ExitStatus b) { return std::max(a, b); }

bool isSaveFileName(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    std::string extension = path.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".ess" || extension == ".skse";
}

// The folder a path lies in ("" for none).
std::string folderOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

std::string joined(const std::string& folder, const std::string& name) {
#ifdef _WIN32
    const char separator = '\\';
#else
    const char separator = '/';
#endif
    if (folder.empty()) return name;
    const char last = folder.back();
    return last == '/' || last == '\\' ? folder + name : folder + separator + name;
}

// The Data folder each save's forms are named from: the one given, else where the game is
// installed (Windows only), in the language of the game's ini beside the save's Saves folder
// (Documents/My Games/Skyrim/Skyrim.ini), else the one its string tables tell. Read once for
// each folder, language and load order: the saves of one game share it.
class DataFolders {
public:
    explicit DataFolders(const tools::CommandLine& line) : line_(line) {}

    tools::DataFolderReader readerFor(const std::string& gameSavePath) {
        if (line_.noData) return {};
        return [this, gameSavePath](const std::vector<std::string>& loadOrder) {
            return read(gameSavePath, loadOrder);
        };
    }

private:
    std::shared_ptr<const tools::DataFolderRead> read(const std::string& gameSavePath,
                                                      const std::vector<std::string>& loadOrder) {
        const bool enderal = tools::listsEnderal(loadOrder);
        std::string path;
        bool fromInstall = false;
        if (line_.dataFolder) {
            path = *line_.dataFolder;
        } else if (const auto installed = tools::gameInstallFolder(enderal)) {
            path = joined(*installed, "Data");
            fromInstall = true;
        } else {
            return nullptr;
        }
        const std::string iniFile = enderal ? "Enderal.ini" : "Skyrim.ini";
        const tools::FileContents ini =
            readFile(joined(folderOf(folderOf(gameSavePath)), iniFile), iniBytes);
        const datafiles::Options options =
            ini.read() ? datafiles::optionsFromIni(datafiles::readGameIni(ini.bytes))
                       : datafiles::Options{};
        std::string key = path + '\n' + options.language.value_or("") + '\n';
        for (const std::string& name : loadOrder) key += name + '\n';
        std::shared_ptr<const tools::DataFolderRead>& known = read_[key];
        if (!known) {
            datafiles::DiskFolder folder(path);
            known = std::make_shared<const tools::DataFolderRead>(tools::DataFolderRead{
                path, fromInstall, datafiles::readGameNames(folder, loadOrder, options)});
        }
        return known;
    }

    static constexpr std::uint64_t iniBytes = 1024 * 1024;  // far above any game's ini

    const tools::CommandLine& line_;
    std::map<std::string, std::shared_ptr<const tools::DataFolderRead>> read_;
};

// The pairs to report, in the order named: the files named (paired with each other), and each
// folder's saves in its own order, newest first.
struct PairsToReport {
    std::vector<tools::PairInspection> pairs;
    bool folderNamed = false;
    ExitStatus status = ExitStatus::sound;
};

PairsToReport inspectNamed(const tools::CommandLine& line) {
    struct Group {
        std::size_t namedAt;  // where it was named among the arguments
        std::vector<tools::PairInspection> pairs;
    };
    std::vector<Group> groups;
    std::vector<tools::NamedFile> files;
    std::vector<std::size_t> fileNamedAt;
    PairsToReport report;
    DataFolders dataFolders(line);
    const auto optionsFor = [&](const tools::SavePairPaths& paths) {
        return tools::InspectionOptions{line.codePage, dataFolders.readerFor(paths.gameSave)};
    };
    for (std::size_t i = 0; i < line.files.size(); ++i) {
        const std::string& path = line.files[i];
        const tools::PathFacts facts = tools::factsOf(path);
        if (facts.error != 0 || !facts.folder) {
            files.push_back({path, tools::kindOfFile(path, readFile)});
            fileNamedAt.push_back(i);
            continue;
        }
        report.folderNamed = true;
        std::vector<std::string> saves = tools::filesIn(path);
        saves.erase(std::remove_if(saves.begin(), saves.end(),
                                   [](const std::string& s) { return !isSaveFileName(s); }),
                    saves.end());
        std::sort(saves.begin(), saves.end());
        if (saves.empty()) {
            std::cerr << "sigilward-cosave: " << path << " holds no save (no .ess or .skse file)\n";
            report.status = worse(report.status, ExitStatus::damaged);
            continue;
        }
        std::vector<tools::NamedFile> inFolder;
        for (const std::string& save : saves)
            inFolder.push_back({save, tools::kindOfFile(save, readFile)});
        Group group{i, {}};
        for (const tools::SavePairPaths& paths : tools::savePairsOf(inFolder))
            group.pairs.push_back(tools::inspectPair(paths, readFile, optionsFor(paths)));
        std::stable_sort(group.pairs.begin(), group.pairs.end(),
                         [](const tools::PairInspection& a, const tools::PairInspection& b) {
                             return tools::listsBefore(tools::listPlace(a), tools::listPlace(b));
                         });
        groups.push_back(std::move(group));
    }
    for (const tools::SavePairPaths& paths : tools::savePairsOf(files)) {
        groups.push_back({fileNamedAt[paths.firstGiven], {}});
        groups.back().pairs.push_back(tools::inspectPair(paths, readFile, optionsFor(paths)));
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return a.namedAt < b.namedAt; });
    for (Group& group : groups)
        for (tools::PairInspection& pair : group.pairs) report.pairs.push_back(std::move(pair));
    return report;
}

ExitStatus inspectFiles(const tools::CommandLine& line) {
    PairsToReport report;
    try {
        report = inspectNamed(line);
    } catch (const std::bad_alloc&) {
        std::cerr << "sigilward-cosave: there is not memory enough to inspect these saves\n";
        return ExitStatus::damaged;
    }
    ExitStatus status = report.status;
    std::vector<const tools::PairInspection*> shown;
    for (const tools::PairInspection& pair : report.pairs) {
        status = worse(status, tools::verdictOf(pair).status);
        if (pair.anyFileRead()) {
            shown.push_back(&pair);
            continue;
        }
        // The file named first, then the one looked for beside it.
        sayWhyNotRead(pair.paths.givenIsGameSave ? pair.gameSaveFile : pair.cosaveFile);
        sayWhyNotRead(pair.paths.givenIsGameSave ? pair.cosaveFile : pair.gameSaveFile);
    }
    if (line.json) {
        tools::printJsonReports(std::cout, report.pairs,
                                line.files.size() > 1 || report.folderNamed);
        return status;
    }
    // A folder's saves, and several of them named, open with one line each.
    if (report.folderNamed && !report.pairs.empty()) {
        for (const tools::PairInspection& pair : report.pairs)
            std::cout << tools::verdictWords(pair, tools::verdictOf(pair)).listText << '\n';
        if (!shown.empty()) std::cout << '\n';
    }
    for (const tools::PairInspection* pair : shown) {
        if (report.pairs.size() > 1 || report.folderNamed)
            std::cout << (pair == shown.front() ? "" : "\n") << "== "
                      << (pair->gameSaveFile.path.empty() ? pair->cosaveFile.path
                                                          : pair->gameSaveFile.path)
                      << " ==\n";
        tools::printTextReport(std::cout, *pair, {line.details});
    }
    return status;
}

// Whether the folder given as the Data folder holds anything to read names from.
bool holdsPlugins(const std::string& folder) {
    for (const std::string& path : tools::filesIn(folder)) {
        std::string name = path.substr(folderOf(path).size());
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (name.size() > 4 && (name.ends_with(".esm") || name.ends_with(".esp"))) return true;
    }
    return false;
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
            if (line.dataFolder && !holdsPlugins(*line.dataFolder)) {
                std::cerr << "sigilward-cosave: --data " << *line.dataFolder
                          << ": no plug-in (.esm or .esp) of the game is there to read\n";
                break;
            }
            status = inspectFiles(line);
            break;
    }
    std::cout.flush();
    tools::keepWindowOpenIfItIsOurOwn();
    return static_cast<int>(status);
}
