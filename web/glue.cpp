// The page's one entry into the inspector: the files a player gave the page, held in the module's
// memory with the time each was last changed, and the report's own inspection of a save pair made
// of them, in JSON and as the text --details prints. The page copies each file's bytes once,
// straight into the room given here; the inspection takes them from there without another copy.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "inspector/report/json_report.h"
#include "inspector/report/pair_inspection.h"
#include "inspector/report/text_report.h"
#include "inspector/report/verdict.h"

namespace {

struct GivenFile {
    std::string name;
    tools::FileContents contents;
};

std::vector<GivenFile> givenFiles;
std::string jsonReport;
std::string textReport;
// The last pair inspected, until its text is asked for: the page shows the verdict first.
std::optional<tools::PairInspection> lastPair;

bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

// As the program finds a file beside another: by its name, in any case as Windows does.
tools::FileContents givenFile(const std::string& path) {
    auto found = std::find_if(givenFiles.begin(), givenFiles.end(),
                              [&](const GivenFile& file) { return file.name == path; });
    if (found == givenFiles.end())
        found = std::find_if(givenFiles.begin(), givenFiles.end(), [&](const GivenFile& file) {
            return sameNameIgnoringCase(file.name, path);
        });
    if (found == givenFiles.end()) {
        tools::FileContents absent;
        absent.error = "not given to the page";
        return absent;
    }
    return std::move(found->contents);  // the inspection reads each file once
}

}  // namespace

extern "C" {

// Room for the bytes of a file of `size` bytes, which the page then copies in; `modifiedAt` is
// the browser's File.lastModified, in ms since 1970 as the program reads a file's time.
EMSCRIPTEN_KEEPALIVE std::uint8_t* sigilward_give_file(const char* name, std::size_t size,
                                                       double modifiedAt) {
    GivenFile& file = givenFiles.emplace_back();
    file.name = name;
    file.contents.state = tools::FileOnDisk::State::read;
    file.contents.bytes.resize(size);
    file.contents.modifiedAt = static_cast<std::int64_t>(modifiedAt);
    return file.contents.bytes.data();
}

// A file the page did not copy in, and why: too large, or the browser could not read it.
EMSCRIPTEN_KEEPALIVE void sigilward_give_unreadable(const char* name, const char* why) {
    GivenFile& file = givenFiles.emplace_back();
    file.name = name;
    file.contents.state = tools::FileOnDisk::State::unreadable;
    file.contents.error = why;
}

// Inspects the pair that `name` (one of the files given) belongs to, then forgets the files; its
// JSON is ready at once, its text when asked for. Gives what the program's exit status would be
// for that pair (docs/inspector.md lists them).
EMSCRIPTEN_KEEPALIVE int sigilward_inspect(const char* name) {
    lastPair = tools::inspectPair(std::string(name), givenFile);
    givenFiles.clear();
    std::ostringstream json;
    tools::printJsonReport(json, *lastPair);
    jsonReport = json.str();
    textReport.clear();
    return static_cast<int>(tools::verdictOf(*lastPair).status);
}

EMSCRIPTEN_KEEPALIVE const char* sigilward_json_report() { return jsonReport.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t sigilward_json_report_size() { return jsonReport.size(); }
// The text --details prints of the last pair inspected, made now; the pair is then forgotten.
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

}  // extern "C"
