// What a Windows player's game gets from Sigilward.dll: the log under the shell's Documents
// folder with CRLF line ends (the library writes it in text mode), replaced at every start; the
// refusals at start-up as that log records them; and a cost captured at the crafting menu,
// saved, and put back by a later process of the game that loads the save.
// Lean: the full header defines `interface`, a name the simulator uses.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sim/base/platform.h"
#include "sim/extender/cosave_file.h"
#include "sim/scenario.h"
#include "tests/support/fire_enchantment_world.h"
#include "tests/support/plugin_session.h"
#include "tests/support/sigilward_entries.h"
#include "tests/windows/later_run.h"

namespace {

using fire_world::knownFireEnchantmentId;
using fire_world::setUpGameData;
using session::savedEntriesOrNone;

// Unlike session::banner this one has CR LF ends, because the log is compared byte for byte as it
// lies on disk.
const std::string banner =
    "Sigilward SKSE Plugin\r\nby Vessmoor\r\n\r\n"
    "{ Fixes player-enchanted items having inflated gold value }\r\n"
    "{ and draining higher amounts of charge after game reload }\r\n\r\n";

// Milliseconds the later process may take before it is ended and the test fails.
constexpr DWORD laterRunTimeoutMs = 30000;

std::string myGamesFolder() { return sim::platform::documentsFolder() + "\\My Games"; }
std::string logsFolder() { return myGamesFolder() + "\\Skyrim\\Logs"; }
std::string logPath() { return logsFolder() + "\\Sigilward.log"; }

// The invalid value has every bit set, the directory bit included, so it must be ruled out first
// or a missing path would pass for a folder.
bool folderExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Gives the bytes unchanged, CRs included, which the line-end checks depend on.
std::string readText(const std::string& path) {
    const std::vector<std::uint8_t> bytes = sim::readFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The prefix is this build's own, so the whole of My Games is the tests' to remove.
void removeLogFolders() {
    // A failed ASSERT leaves only this function, so the caller wraps the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    sim::platform::removeFolderTree(myGamesFolder());
    ASSERT_FALSE(folderExists(myGamesFolder()));
}

TEST(WindowsLog, FirstStartCreatesTheFoldersUnderDocumentsAndWritesCrlfLines) {
    // Without this, folders left by an earlier test would hide a plug-in that fails to create
    // them.
    ASSERT_NO_FATAL_FAILURE(removeLogFolders());
    sim::GameWorld world;
    sim::ScriptExtender extender;

    ASSERT_TRUE(extender.loadPlugin(sim::pluginPath())) << extender.start().problem;

    EXPECT_TRUE(folderExists(logsFolder()));
    EXPECT_EQ(readText(logPath()), banner);
}

// The first start leaves a line after the banner and the second is refused with another one.
// Comparing the whole file then tells replacing from appending: an appended log would still hold
// "Initializing...".
TEST(WindowsLog, NextStartReplacesTheLog) {
    {
        sim::GameWorld world;
        sim::ScriptExtender extender;
        ASSERT_TRUE(extender.loadPlugin(sim::pluginPath())) << extender.start().problem;
        // Starting a new game is what adds the line that the second start has to wipe out.
        extender.newGame();
        ASSERT_EQ(readText(logPath()), banner + "Initializing...\r\n");
    }
    sim::GameWorld world;
    sim::ScriptExtender extender({.inEditor = true});

    EXPECT_FALSE(extender.loadPlugin(sim::pluginPath()));

    EXPECT_EQ(readText(logPath()), banner + "Loaded In Editor, Marking As Incompatible\r\n");
}

// One start the plug-in must refuse: the host it is offered, and the log line expected after the
// banner, without its line end. The name becomes part of the test's name.
struct Refusal {
    const char* name;
    sim::HostOptions host;
    std::string logLine;
};

class WindowsRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(WindowsRefusal, QueryRefusesAndTheLogSaysWhy) {
    sim::GameWorld world;
    sim::ScriptExtender extender(GetParam().host);

    EXPECT_FALSE(extender.loadPlugin(sim::pluginPath()));

    // An empty problem together with a query call and no load call shows that the plug-in itself
    // said no, and not that the library failed to load.
    EXPECT_EQ(extender.start().problem, "");
    EXPECT_TRUE(extender.start().queryCalled);
    EXPECT_FALSE(extender.start().loadCalled);
    EXPECT_TRUE(extender.cosaveCalls().empty());
    EXPECT_EQ(readText(logPath()), banner + GetParam().logLine + "\r\n");
}

// Each case changes one host option and leaves the others at their defaults, so the logged reason
// can come only from that option. The last argument names the tests after the cases instead of
// numbering them.
INSTANTIATE_TEST_SUITE_P(
    StartUp, WindowsRefusal,
    testing::Values(
        Refusal{"InEditor", {.inEditor = true}, "Loaded In Editor, Marking As Incompatible"},
        Refusal{
            "LaterRuntime", {.runtimeVersion = 0x09200001}, "Unsupported Runtime Version 09200001"},
        Refusal{"NoCosaveService", {.offersCosave = false}, "Couldn't Get Serialization Interface"},
        Refusal{"CosaveVersionOne",
                {.cosaveVersion = 1},
                "Serialization Interface Too Old (1 Expected 2)"}),
    [](const testing::TestParamInfo<Refusal>& refusal) { return std::string(refusal.param.name); });

// Starts this same launcher again for the later run and waits for it to end.
DWORD runLaterProcess(const std::string& save, std::uint32_t formId, const std::string& results) {
    // Gives the child's exit code, or 0xFFFFFFFF when it could not be started or did not end in
    // time. That value lies outside the codes runLaterGame returns, 0 and 2 to 6.
    char launcher[MAX_PATH] = {};
    if (GetModuleFileNameA(nullptr, launcher, MAX_PATH) == 0) return 0xFFFFFFFF;
    char formIdText[16] = {};
    // Written in hex without a prefix, as runLaterGame reads it back in base 16.
    std::snprintf(formIdText, sizeof formIdText, "%08X", static_cast<unsigned>(formId));
    // The paths are quoted because the save's name holds a space; unquoted, "Save 1.ess" would
    // arrive as two arguments and runLaterGame would return 2.
    std::string commandLine = std::string("\"") + launcher + "\" " + laterRunFlag + " \"" + save +
                              "\" " + formIdText + " \"" + results + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(launcher, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return 0xFFFFFFFF;
    DWORD exitCode = 0xFFFFFFFF;
    if (WaitForSingleObject(process.hProcess, laterRunTimeoutMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &exitCode);
    else
        TerminateProcess(process.hProcess, 0xFFFFFFFF);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exitCode;
}

// Plays two sessions with only files between them: this process crafts and saves, a second one
// loads and writes its findings to a results file. Nothing the plug-in keeps in memory can
// therefore explain a restored cost.
TEST(WindowsPlayer, CostCapturedAtTheCraftingMenuIsPutBackByALaterProcess) {
    const std::string folder = sim::platform::createTempFolder();
    const std::string save = folder + "\\Save 1.ess";
    const std::string results = folder + "\\later-run.txt";
    std::uint32_t formId = 0;
    std::uint32_t craftedCost = 0;

    {  // This process: make an item at the crafting menu and save.
        // The world and the extender live only in this block, so the first session is over before
        // the later process starts.
        sim::GameWorld world;
        sim::EffectSetting* fire = setUpGameData(world);
        sim::ScriptExtender extender;
        ASSERT_TRUE(extender.loadPlugin(sim::pluginPath())) << extender.start().problem;
        extender.newGame();
        world.openMenu(sim::craftingMenu);
        // The item is made between opening and closing the crafting menu, with the same base
        // effect as the known enchantment; that is how the saved entry can name the known one as
        // its base.
        const sim::EnchantmentItem* made = world.enchantItem(
            sim::Enchanted::wornItem, {{.baseEffect = fire, .magnitude = 10.0f, .duration = 5}});
        world.closeMenu(sim::craftingMenu);
        // Copied out now, since the enchantment belongs to the world that ends with this block.
        formId = made->form.formId;
        craftedCost = made->cost;
        ASSERT_TRUE(sim::saveGame(world, extender, save));
        EXPECT_EQ(readText(logPath()), banner + "Initializing...\r\nSaving...\r\n");
    }

    // The co-save file as the later process will find it.
    bool cosaveExists = false;
    // The co-save lies beside the save under the same name with another ending: "Save 1.ess" goes
    // with "Save 1.skse".
    const sim::CosaveReading cosave =
        sim::decodeCosave(sim::readFileBytes(folder + "\\Save 1.skse", &cosaveExists));
    ASSERT_TRUE(cosaveExists);
    ASSERT_TRUE(cosave.usable);
    const std::vector<tests::SigilwardEntry> entries = savedEntriesOrNone(cosave.file);
    // An unreadable record gives an empty list, so this must stop the test before entries[0] is
    // touched.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].formId, formId);
    EXPECT_EQ(entries[0].costFlags, sim::costIsFixed);
    EXPECT_EQ(entries[0].cost, craftedCost);
    EXPECT_EQ(entries[0].baseFormId, knownFireEnchantmentId);

    // The save, the form id and the results path are all the later process is handed; a code other
    // than 0 tells which of its steps failed.
    ASSERT_EQ(runLaterProcess(save, formId, results), 0u);

    unsigned reloadedCost = 0, reloadedFlags = 0, restoredCost = 0, restoredFlags = 0;
    // All four numbers must be read, else the comparisons below would run on the zeros set above.
    ASSERT_EQ(std::sscanf(readText(results).c_str(), "reloaded %u %u restored %u %u", &reloadedCost,
                          &reloadedFlags, &restoredCost, &restoredFlags),
              4)
        << readText(results);
    // These two show that the game alone loses the crafted cost and its flag; without them, the
    // restored values would prove nothing about the plug-in.
    EXPECT_GT(reloadedCost, craftedCost) << "the game's own reload should inflate the cost";
    EXPECT_EQ(reloadedFlags & sim::costIsFixed, 0u);
    EXPECT_EQ(restoredCost, craftedCost);
    EXPECT_EQ(restoredFlags & sim::costIsFixed, sim::costIsFixed);
    // Only the later process's lines are left, as its start replaced this one's log; the count of
    // 1 matches the single saved entry.
    EXPECT_EQ(readText(logPath()), banner +
                                       "Initializing...\r\nLoading...\r\n"
                                       "  1 Enchantment Records Successfully Patched.\r\n\r\n");
    sim::platform::removeFolderTree(folder);
}

}  // namespace

// Loads the save in two steps, the game's own and then the extender's, and notes the enchantment's
// cost and flags after each. The return code names the step that failed: 2 the argument count, 3
// the plug-in or the game's load, 4 the enchantment not found, 5 the extender's load, 6 the
// results file.
int runLaterGame(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string save = argv[0];
    const auto formId = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 16));
    sim::GameWorld world;
    // The same game data as in the first session, since the save is loaded into a world that must
    // already know the base effect.
    setUpGameData(world);
    sim::ScriptExtender extender;
    if (!extender.loadPlugin(sim::pluginPath()) || !world.loadGame(save)) return 3;
    sim::EnchantmentItem* reloaded = world.findEnchantment(formId);
    if (reloaded == nullptr) return 4;
    // Copies, not later reads through the pointer: the extender's load below changes this same
    // enchantment.
    const std::uint32_t reloadedCost = reloaded->cost;
    const std::uint32_t reloadedFlags = reloaded->costFlags;
    if (!extender.loadGame(save)) return 5;
    std::FILE* results = std::fopen(argv[2], "w");
    if (results == nullptr) return 6;
    std::fprintf(results, "reloaded %u %u restored %u %u\n", static_cast<unsigned>(reloadedCost),
                 static_cast<unsigned>(reloadedFlags), static_cast<unsigned>(reloaded->cost),
                 static_cast<unsigned>(reloaded->costFlags));
    // Buffered text may reach the disk only at the close, so a failure here must count as results
    // not written.
    return std::fclose(results) == 0 ? 0 : 6;
}
