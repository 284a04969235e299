// sigilward-cosave on what a player may give it that is no sound save pair: a folder, a file it
// cannot read, an empty file, random bytes, another game's save, a game save under a co-save's
// name, files over and under the size limit, a missing file among several. The rows are
// hostile_inputs.json, which the page's tests run too, so that both say the same; on Linux and,
// as sigilward-cosave.exe, under Wine. Also the shape of --json for one file and for several,
// and the order a folder's saves are listed in.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "sim/extender/cosave_file.h"
#include "sim/extender/extender_block.h"
#include "sim/game/game_save_file.h"
#include "tests/support/cosave_test_files.h"
#include "tests/support/inspector_output.h"
#include "tests/support/plugin_session.h"
#include "tests/support/program_run.h"
#include "tests/support/sigilward_entries.h"

namespace {

using nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

const std::vector<std::string> dataFiles = {"Skyrim.esm", "Update.esm", "Dawnguard.esm",
                                            "HearthFires.esm", "Dragonborn.esm"};

sim::GameSaveFile gameSaveMadeAt(std::uint64_t fileTime, const std::string& player = "Vessa") {
    sim::GameSaveFile save;
    save.playerName = player;
    save.fileTime = fileTime;
    save.dataFiles = dataFiles;
    save.weaponEnchantments = {{0xFF000800, 1, {{0x0402C46B, 40, 1, 0, 18}}}};
    return save;
}

constexpr std::uint64_t christmas2026 = 134426736000000000;  // 2026-12-25 12:00 UTC, file time

Bytes soundGameSave() { return sim::encodeGameSave(gameSaveMadeAt(christmas2026)); }

Bytes soundCosave() {
    sim::CosaveFile file;
    file.blocks.push_back(sim::extenderBlock(dataFiles));
    file.blocks.push_back(
        {tests::sigilwardUniqueId, {session::dataRecord({{0xFF000800, 1, 40, 1, 0x0402C46E}})}});
    return sim::encodeCosave(file);
}

Bytes randomBytes(std::size_t count) {
    std::mt19937 random(20270103);
    Bytes bytes(count);
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
    // Not by chance the first bytes of a save.
    bytes[0] = 0x8B;
    return bytes;
}

// A file of the table's kind at `path`, its folders made.
void makeFile(const std::string& path, const json& kind) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (kind.is_object()) {
        std::ofstream(path, std::ios::binary).close();
        std::filesystem::resize_file(path, kind["sparse"].get<std::uint64_t>());
        return;
    }
    const std::string what = kind;
    if (what == "folder") {
        std::filesystem::create_directories(path);
        return;
    }
    Bytes bytes;
    if (what == "gameSave") bytes = soundGameSave();
    if (what == "cosave") bytes = soundCosave();
    if (what == "random") bytes = randomBytes(5000);
    if (what == "fallout4") {
        bytes = randomBytes(200);
        const std::string signature = "FO4_SAVEGAME";
        std::copy(signature.begin(), signature.end(), bytes.begin());
    }
    ASSERT_TRUE(what == "empty" || !bytes.empty()) << "no such kind of file: " << what;
    ASSERT_TRUE(sim::writeFileBytes(path, bytes)) << path;
}

json hostileInputs() {
    std::ifstream in(SIGILWARD_HOSTILE_INPUTS);
    return json::parse(in, nullptr, false);
}

// Each save's document, one for a single file named, an array for several.
std::vector<json> documentsOf(const json& printed) {
    if (printed.is_array()) return printed.get<std::vector<json>>();
    if (printed.is_object()) return {printed};
    return {};
}

std::vector<std::vector<std::string>> statesOf(const std::vector<json>& documents) {
    std::vector<std::vector<std::string>> states;
    for (const json& document : documents)
        states.push_back({document["gameSave"]["state"], document["cosave"]["state"]});
    return states;
}

TEST(HostileInputs, EachRowGivesTheStatesStatusAndMessageTheTableSays) {
    const json table = hostileInputs();
    ASSERT_TRUE(table.is_object()) << SIGILWARD_HOSTILE_INPUTS;
    for (const json& row : table["rows"]) {
        SCOPED_TRACE(row["name"].get<std::string>());
        tests::TempFolder folder;
        for (const auto& [name, kind] : row["files"].items()) makeFile(folder.pathOf(name), kind);
        std::optional<tests::UnreadableFile> locked;
        if (row.contains("unreadable"))
            locked.emplace(folder.pathOf(""), folder.pathOf(row["unreadable"]));
        std::vector<std::string> given;
        for (const json& name : row["give"]) given.push_back(folder.pathOf(name));
        std::vector<std::string> asJson = {"--json"};
        asJson.insert(asJson.end(), given.begin(), given.end());

        const auto run = [&](const std::vector<std::string>& arguments) {
            return locked ? tests::runInspectorBarred(folder.pathOf(""), arguments)
                          : tests::runInspector(arguments);
        };
        const tests::ProgramRun text = run(given);
        const tests::ProgramRun jsonRun = run(asJson);

        const std::vector<json> documents = documentsOf(tests::parsedJson(jsonRun.out));
        EXPECT_EQ(statesOf(documents), row["documents"]) << jsonRun.out << jsonRun.err;
        EXPECT_EQ(text.status, row["status"]) << text.out << text.err;
        EXPECT_EQ(jsonRun.status, row["status"]);
        const std::string message = row["message"];
        EXPECT_NE(tests::oneSpaced(text.out + text.err).find(message), std::string::npos)
            << message << "\nnot in\n"
            << text.out << text.err;
#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__)
        if (row.contains("residentMegabytesAtMost")) {
            EXPECT_LE(text.peakKilobytes, row["residentMegabytesAtMost"].get<std::int64_t>() * 1024)
                << "the file was read";
        }
#endif
    }
}

// A stranger is called what it is, and gets no word of a missing co-save: it is no game save.
TEST(HostileInputs, NoCosaveIsMissedBesideWhatIsNoGameSave) {
    for (const char* kind : {"random", "fallout4"}) {
        SCOPED_TRACE(kind);
        tests::TempFolder folder;
        makeFile(folder.pathOf("Stranger.ess"), kind);

        const tests::ProgramRun run =
            tests::runInspector({"--json", folder.pathOf("Stranger.ess")});

        const json document = tests::parsedJson(run.out);
        EXPECT_EQ(document["verdict"]["warnings"], json::array()) << run.out;
        EXPECT_EQ(run.out.find("script extender was not running"), std::string::npos);
    }
}

// --json prints one document for one file named, whatever becomes of it, and an array of them,
// one per save, for more than one file.
TEST(HostileInputs, JsonIsOneDocumentForOneFileAndAnArrayForSeveral) {
    tests::TempFolder folder;
    const std::string first = folder.write("First.ess", soundGameSave());
    folder.write("First.skse", soundCosave());
    const std::string second = folder.write("Second.ess", soundGameSave());
    const std::string missing = folder.pathOf("Missing.ess");
    const struct {
        std::vector<std::string> named;
        bool array;
        std::vector<std::string> gameSaves;  // each document's
    } cases[] = {
        {{first}, false, {first}},
        {{missing}, false, {missing}},
        {{first, second}, true, {first, second}},
        {{first, missing}, true, {first, missing}},
        {{first, folder.pathOf("First.skse")}, true, {first}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named.back());
        std::vector<std::string> arguments = {"--json"};
        arguments.insert(arguments.end(), c.named.begin(), c.named.end());

        const tests::ProgramRun run = tests::runInspector(arguments);

        const json printed = tests::parsedJson(run.out);
        EXPECT_EQ(printed.is_array(), c.array) << run.out;
        std::vector<std::string> gameSaves;
        for (const json& document : documentsOf(printed))
            gameSaves.push_back(document["gameSave"]["file"]);
        EXPECT_EQ(gameSaves, c.gameSaves);
    }
}

// A folder's saves come newest first by the time each save was made, whatever their files'
// times; then a save whose header cannot be read, by its file's time; then a co-save with no
// game save, by the same. The text opens with one line each, in that order.
TEST(HostileInputs, AFoldersSavesAreListedNewestFirstWithALineEach) {
    tests::TempFolder folder;
    const auto writeAt = [&](const std::string& name, const Bytes& bytes, int minutesAgo) {
        const std::string path = folder.write("Saves/" + name, bytes);
        std::filesystem::last_write_time(
            path, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
    };
    std::filesystem::create_directories(folder.pathOf("Saves"));
    constexpr std::uint64_t hour = 36'000'000'000;
    writeAt("Autosave.ess", sim::encodeGameSave(gameSaveMadeAt(christmas2026 + 2 * hour, "Ana")),
            50);
    writeAt("Quicksave.ess", sim::encodeGameSave(gameSaveMadeAt(christmas2026, "Bo")), 1);
    writeAt("Quicksave.skse", soundCosave(), 1);
    const Bytes whole = soundGameSave();
    const Bytes cut(whole.begin(), whole.begin() + 20);
    writeAt("Cut.ess", cut, 30);
    writeAt("Older cut.ess", cut, 40);
    writeAt("Lone.skse", soundCosave(), 5);
    writeAt("Save 5.ess", sim::encodeGameSave(gameSaveMadeAt(christmas2026 + hour, "Cy")), 60);

    const tests::ProgramRun run = tests::runInspector({folder.pathOf("Saves")});

    const std::vector<std::string> lines = tests::linesOf(run.out);
    ASSERT_GE(lines.size(), 6u) << run.out;
    const std::vector<std::string> starts = {"Autosave.ess: Ana, level 12,",
                                             "Save 5.ess: Cy, level 12,",
                                             "Quicksave.ess: Bo, level 12,",
                                             "Cut.ess: ",
                                             "Older cut.ess: ",
                                             "Lone.skse, a co-save alone: "};
    for (std::size_t i = 0; i < starts.size(); ++i)
        EXPECT_TRUE(tests::startsWith(lines[i], starts[i])) << lines[i] << "\n" << run.out;
    EXPECT_EQ(lines[6], "") << "the saves' blocks follow";
    // By its path in the folder, with the separator the system uses.
    const std::string heading = "== " + folder.pathOf("Saves");
    EXPECT_TRUE(tests::startsWith(lines[7], heading) &&
                lines[7].compare(heading.size() + 1, std::string::npos, "Autosave.ess ==") == 0)
        << lines[7];

    const tests::ProgramRun asJson = tests::runInspector({"--json", folder.pathOf("Saves")});
    const std::vector<json> documents = documentsOf(tests::parsedJson(asJson.out));
    ASSERT_EQ(documents.size(), starts.size()) << asJson.out;
    for (std::size_t i = 0; i < starts.size(); ++i)
        EXPECT_EQ(documents[i]["verdict"]["listText"], lines[i]);
    EXPECT_EQ(asJson.status, 3) << "the highest of theirs: a save with no co-save";
}

}  // namespace
