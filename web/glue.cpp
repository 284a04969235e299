// The page's one entry into the inspector: the files a player gave the page, held in the module's
// memory with the time each was last changed, paired into saves and inspected by the report's own
// code, in JSON and as the text --details prints. As the program does, the module first takes each
// file's size and first bytes, and asks for the whole of a file only when those show a save of the
// kind its place expects; the page copies those bytes once, straight into the room given here.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "inspector/datafiles/game_names.h"
#include "inspector/datafiles/held_ranges_folder.h"
#include "inspector/gamesave/code_pages.h"
#include "inspector/gamesave/reader.h"
#include "inspector/inspection/pair_inspection.h"
#include "inspector/inspection/verdict.h"
#include "inspector/json_report/json_report.h"
#include "inspector/text_report/text_report.h"

namespace {

struct GivenFile {
    std::string name;
    tools::FileContents contents;  // its first bytes, or all of them once given whole
    bool whole = false;
};

std::vector<GivenFile> givenFiles;
std::vector<tools::SavePairPaths> pairs;
std::vector<tools::ListPlace> places;  // of the pairs inspected, by their index
// The files given are all a folder holds of saves: one not given is not there, as the program
// finds it in the folder. Otherwise the page was given only some files, and cannot look beside.
bool wholeFolder = false;
std::string wantedText;
std::string orderText;
std::string jsonReport;
std::string textReport;
// The last pair inspected, until its text is asked for: the page shows the verdict first.
std::optional<tools::PairInspection> lastPair;

// The game's Data folder the player added, as the page has it: every file's path and size, and
// the ranges of them fetched so far; and the names read of it, for each load order.
struct DataFolder {
    std::string name;  // the folder chosen, "Data"
    datafiles::HeldRangesFolder files;
    std::map<std::string, std::shared_ptr<const tools::DataFolderRead>> read;
    std::string neededText;
    datafiles::ByteVector staged;  // a range on its way in
};
std::optional<DataFolder> dataFolder;

std::string loadOrderKey(const std::vector<std::string>& loadOrder) {
    std::string key;
    for (const std::string& name : loadOrder) key += name + '\n';
    return key;
}

// The names the Data folder gives this load order: read once, when every range they need is
// held; until then none.
std::shared_ptr<const tools::DataFolderRead> namesFor(const std::vector<std::string>& loadOrder,
                                                      std::vector<datafiles::NeededRange>* needed) {
    if (!dataFolder) return nullptr;
    std::shared_ptr<const tools::DataFolderRead>& known = dataFolder->read[loadOrderKey(loadOrder)];
    if (known) return known;
    datafiles::GameNames names = datafiles::readGameNames(dataFolder->files, loadOrder);
    if (!names.complete) {
        if (needed != nullptr) *needed = std::move(names.needed);
        return nullptr;
    }
    // What was fetched for it is read: the next load order fetches its own.
    dataFolder->files.forgetRanges();
    known = std::make_shared<const tools::DataFolderRead>(
        tools::DataFolderRead{dataFolder->name, false, std::move(names)});
    return known;
}

tools::InspectionOptions inspectionOptions() {
    tools::InspectionOptions options;
    if (dataFolder)
        options.readDataFolder = [](const std::vector<std::string>& loadOrder) {
            return namesFor(loadOrder, nullptr);
        };
    return options;
}

bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

// As the program finds a file beside another: by its name, in any case as Windows does.
GivenFile* findGiven(const std::string& path) {
    auto found = std::find_if(givenFiles.begin(), givenFiles.end(),
                              [&](const GivenFile& file) { return file.name == path; });
    if (found == givenFiles.end())
        found = std::find_if(givenFiles.begin(), givenFiles.end(), [&](const GivenFile& file) {
            return sameNameIgnoringCase(file.name, path);
        });
    return found == givenFiles.end() ? nullptr : &*found;
}

GivenFile& givenNamed(const char* name) {
    GivenFile* file = findGiven(name);
    if (file != nullptr && file->name == name) return *file;
    GivenFile& added = givenFiles.emplace_back();
    added.name = name;
    return added;
}

// What the page holds of a file, as much as the inspection asks for; `wanted` collects the files
// it asked more of than the page holds.
tools::FileContents givenContents(const std::string& path, std::uint64_t atMost,
                                  std::vector<std::string>* wanted) {
    GivenFile* file = findGiven(path);
    if (file == nullptr) {
        tools::FileContents absent;
        absent.error = wholeFolder ? "No such file or directory" : "not given to the page";
        return absent;
    }
    if (!file->contents.read()) return file->contents;
    // The whole of a file given whole is handed over, not copied: the inspection reads it once.
    if (file->whole && atMost >= file->contents.size && wanted == nullptr) {
        tools::FileContents contents = std::move(file->contents);
        file->contents = {contents.state, contents.error, {}, contents.modifiedAt, contents.size};
        file->whole = false;
        return contents;
    }
    tools::FileContents contents{file->contents.state,
                                 file->contents.error,
                                 {},
                                 file->contents.modifiedAt,
                                 file->contents.size};
    const std::vector<std::uint8_t>& bytes = file->contents.bytes;
    const std::size_t kept =
        static_cast<std::size_t>(std::min<std::uint64_t>(atMost, bytes.size()));
    contents.bytes.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(kept));
    if (atMost > bytes.size() && !file->whole && wanted != nullptr &&
        std::find(wanted->begin(), wanted->end(), file->name) == wanted->end())
        wanted->push_back(file->name);
    return contents;
}

}  // namespace

extern "C" {

// How many of a file's first bytes the page gives first.
EMSCRIPTEN_KEEPALIVE std::size_t sigilward_head_bytes() { return tools::headBytes; }

// Room for the first bytes of a file of `size` bytes (at most sigilward_head_bytes()), which the
// page then copies in; `modifiedAt` is the browser's File.lastModified, in ms since 1970 as the
// program reads a file's time.
EMSCRIPTEN_KEEPALIVE std::uint8_t* sigilward_give_head(const char* name, double size,
                                                       double modifiedAt) {
    GivenFile& file = givenNamed(name);
    file.contents.state = tools::FileOnDisk::State::read;
    file.contents.size = static_cast<std::uint64_t>(size);
    file.contents.modifiedAt = static_cast<std::int64_t>(modifiedAt);
    file.contents.bytes.resize(
        static_cast<std::size_t>(std::min<std::uint64_t>(file.contents.size, tools::headBytes)));
    file.whole = file.contents.bytes.size() == file.contents.size;
    return file.contents.bytes.data();
}

// Room for the whole of a file given by its head before, which the page then copies in.
EMSCRIPTEN_KEEPALIVE std::uint8_t* sigilward_give_whole(const char* name) {
    GivenFile& file = givenNamed(name);
    file.contents.bytes.resize(static_cast<std::size_t>(file.contents.size));
    file.whole = true;
    return file.contents.bytes.data();
}

// A file the page could not read, and why: the browser's own words.
EMSCRIPTEN_KEEPALIVE void sigilward_give_unreadable(const char* name, const char* why) {
    GivenFile& file = givenNamed(name);
    file.contents = {};
    file.contents.state = tools::FileOnDisk::State::unreadable;
    file.contents.error = why;
}

// Pairs the files given into saves, as the program pairs the files named to it, by their first
// bytes; gives how many saves there are. `folder` is non-zero when they are a folder's saves.
EMSCRIPTEN_KEEPALIVE std::size_t sigilward_pair_files(int folder) {
    wholeFolder = folder != 0;
    std::vector<tools::NamedFile> named;
    const tools::FileReader heads = [](const std::string& path, std::uint64_t atMost) {
        return givenContents(path, atMost, nullptr);
    };
    for (const GivenFile& file : givenFiles)
        named.push_back({file.name, tools::kindOfFile(file.name, heads)});
    pairs = tools::savePairsOf(named);
    places.assign(pairs.size(), {});
    return pairs.size();
}

// The names, one a line, of the files of save `index` that the inspection reads whole: the page
// gives those with sigilward_give_whole before it asks for the inspection.
EMSCRIPTEN_KEEPALIVE const char* sigilward_files_wanted(std::size_t index) {
    std::vector<std::string> wanted;
    tools::inspectPair(pairs.at(index), [&](const std::string& path, std::uint64_t atMost) {
        return givenContents(path, atMost, &wanted);
    });
    wantedText.clear();
    for (const std::string& name : wanted) wantedText += name + "\n";
    return wantedText.c_str();
}

// Inspects save `index`, which takes its files' bytes over; its JSON is ready at once, its text
// when asked for. Gives what the program's exit status would be for that save (docs/inspector.md
// lists them).
EMSCRIPTEN_KEEPALIVE int sigilward_inspect(std::size_t index) {
    lastPair = tools::inspectPair(
        pairs.at(index),
        [](const std::string& path, std::uint64_t atMost) {
            return givenContents(path, atMost, nullptr);
        },
        inspectionOptions());
    places.at(index) = tools::listPlace(*lastPair);
    std::ostringstream json;
    tools::printJsonReport(json, *lastPair);
    jsonReport = json.str();
    textReport.clear();
    return static_cast<int>(tools::verdictOf(*lastPair).status);
}

EMSCRIPTEN_KEEPALIVE const char* sigilward_json_report() { return jsonReport.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t sigilward_json_report_size() { return jsonReport.size(); }
// The text --details prints of the last save inspected, made now; the save is then forgotten.
EMSCRIPTEN_KEEPALIVE const char* sigilward_text_report() {
    if (lastPair) {
        std::ostringstream text;
        tools::printTextReport(text, *lastPair, {.details = true});
        textReport = text.str();
        lastPair.reset();
    }
    return textReport.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t sigilward_text_report_size() { return textReport.size(); }

// The saves inspected in the order a folder's are listed, newest first: their indexes, one a
// line.
EMSCRIPTEN_KEEPALIVE const char* sigilward_list_order() {
    std::vector<std::size_t> order(places.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) {
        return tools::listsBefore(places[a], places[b]);
    });
    orderText.clear();
    for (const std::size_t index : order) orderText += std::to_string(index) + "\n";
    return orderText.c_str();
}

// The game's Data folder the player added, named `name`: its files follow, each by its path in
// it ("Skyrim.esm", "Strings/Skyrim_German.STRINGS") and size. Forgets the one before.
EMSCRIPTEN_KEEPALIVE void sigilward_data_folder(const char* name) {
    dataFolder.emplace();
    dataFolder->name = name;
}

EMSCRIPTEN_KEEPALIVE void sigilward_data_file(const char* path, double size) {
    if (dataFolder) dataFolder->files.addFile(path, static_cast<std::uint64_t>(size));
}

// The ranges of the Data folder that naming save `index` still needs, one a line: "path, tab,
// offset, tab, length". None when they are all at hand, or there is no Data folder: the page
// gives each (sigilward_stage_range, then sigilward_give_range) and asks again. The save's game
// save is to be given whole before: its load order is read from it.
EMSCRIPTEN_KEEPALIVE const char* sigilward_data_wanted(std::size_t index) {
    if (!dataFolder) return "";
    dataFolder->neededText.clear();
    const GivenFile* save = findGiven(pairs.at(index).gameSave);
    if (save == nullptr || !save->whole) return "";
    const gamesave::Reading head = gamesave::readGameSaveHead(save->contents.bytes);
    if (!head.dataFilesRead) return "";
    std::vector<std::string> loadOrder;
    for (const std::string& name : head.dataFiles)
        loadOrder.push_back(gamesave::utf8FromCodePage(name, head.codePage));
    std::vector<datafiles::NeededRange> needed;
    if (namesFor(loadOrder, &needed) == nullptr)
        for (const datafiles::NeededRange& range : needed)
            dataFolder->neededText += range.file + '\t' + std::to_string(range.offset) + '\t' +
                                      std::to_string(range.length) + '\n';
    return dataFolder->neededText.c_str();
}

// Room for a range of `length` bytes, which the page copies in before it gives the range.
EMSCRIPTEN_KEEPALIVE std::uint8_t* sigilward_stage_range(double length) {
    if (!dataFolder) return nullptr;
    dataFolder->staged.assign(static_cast<std::size_t>(length), 0);
    return dataFolder->staged.data();
}

// The range staged, the bytes of the Data folder's file at `path` from `offset`.
EMSCRIPTEN_KEEPALIVE void sigilward_give_range(const char* path, double offset) {
    if (!dataFolder) return;
    dataFolder->files.give(path, static_cast<std::uint64_t>(offset), std::move(dataFolder->staged));
    dataFolder->staged = {};
}

// Forgets the files given and their saves, for the next files the page is given.
EMSCRIPTEN_KEEPALIVE void sigilward_forget() {
    givenFiles.clear();
    pairs.clear();
    places.clear();
    lastPair.reset();
}

}  // extern "C"
