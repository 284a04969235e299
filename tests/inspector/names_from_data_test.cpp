// sigilward-cosave --data: each effect, enchantment and item of the report named as the player's
// own Data folder names it, in its language, a later plug-in's name over an earlier one's; where
// each came from in the JSON; a data file the folder lacks, or a damaged one, said once and the
// rest of the report as it was; without a Data folder the tables' names, but none for an
// Enderal save. The simulated game's Data folder and save; on Linux and, as
// sigilward-cosave.exe, under Wine.
#include <gtest/gtest.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

#include <algorithm>
#include <string>
#include <vector>

#include "sim/extender/cosave_file.h"
#include "sim/extender/extender_block.h"
#include "sim/game/demo_data_folder.h"
#include "sim/game/game_save_file.h"
#include "tests/support/cosave_test_files.h"
#include "tests/support/inspector_output.h"
#include "tests/support/plugin_session.h"
#include "tests/support/program_run.h"
#include "tests/support/sigilward_entries.h"

namespace {

using nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t ironSword = 0x00012EB7;
constexpr std::uint32_t goldRing = 0x0001CF2B;

// The demo's save: Chaos Damage on an Iron Sword, Fortify One-Handed on a Gold Ring, both with
// the player and worn; and a potion of the same fire, for the maintainer's view.
Bytes gameSave(const std::vector<std::string>& loadOrder) {
    sim::GameSaveFile save;
    save.fileTime = 134426736000000000;  // 2026-12-25 12:00 UTC
    save.dataFiles = loadOrder;
    save.weaponEnchantments = {
        {0xFF000800,
         1,
         {{0x0402C46B, 40, 1, 0, 18}, {0x0402C46C, 40, 1, 0, 18}, {0x0402C46D, 40, 1, 0, 18}}}};
    save.armourEnchantments = {{0xFF000801, 1, {{0x0007A0FF, 15, 60, 0, 85}}}};
    sim::SavedItem sword;
    sword.baseItem = ironSword;
    sword.name = "Chaos Blade";
    sword.enchantment = 0xFF000800;
    sword.worn = sim::WornIn::rightHand;
    sim::SavedItem ring;
    ring.baseItem = goldRing;
    ring.name = "Duelist's Band";
    ring.enchantment = 0xFF000801;
    ring.worn = sim::WornIn::rightHand;
    save.inventories = {{0x14, true, false, {sword, ring}}};
    return sim::encodeGameSave(save);
}

Bytes cosave(const std::vector<std::string>& loadOrder) {
    sim::CosaveFile file;
    file.blocks.push_back(sim::extenderBlock(loadOrder));
    file.blocks.push_back(
        {tests::sigilwardUniqueId,
         {session::dataRecord({{0xFF000800, 1, 40, 1, 0x0402C46E}, {0xFF000801, 1, 85, 0, 0}})}});
    return sim::encodeCosave(file);
}

// The save pair and the Data folder beside it, as a player keeps them.
struct GameFolder {
    tests::TempFolder folder;
    std::string save;
    std::string data;

    explicit GameFolder(const sim::DemoDataFolderOptions& options,
                        const std::vector<std::string>& drop = {}) {
        const std::vector<std::string> loadOrder = sim::demoLoadOrder(options);
        save = folder.write("Save 3.ess", gameSave(loadOrder));
        folder.write("Save 3.skse", cosave(loadOrder));
        sim::DataFolderFiles files = sim::demoDataFolder(options);
        for (const std::string& name : drop) files.erase(name);
        data = folder.pathOf("Data");
        EXPECT_TRUE(sim::writeDataFolder(data, files));
    }
};

std::vector<std::string> lines(const std::string& text) { return tests::linesOf(text); }

bool hasLine(const std::string& text, const std::string& line) {
    const std::vector<std::string> all = lines(text);
    return std::find(all.begin(), all.end(), line) != all.end();
}

struct NamedCase {
    const char* name;
    sim::DemoTexts texts;
    const char* language;
    bool renamingPlugin;
    std::vector<std::string> reportLines;  // each a line of the text report
    const char* swordFrom;                 // the data file that names the Iron Sword
};

void PrintTo(const NamedCase& c, std::ostream* out) { *out << c.name; }

const NamedCase namedCases[] = {
    {"EnglishInArchives",
     sim::DemoTexts::inArchives,
     "English",
     false,
     {"Names from the Data folder <data>, in English.", "Chaos Damage (on a weapon, FF000800)",
      "  Fire Damage 40 points, Shock Damage 40 points, Frost Damage 40 points, for 1 s each",
      "  Chaos Blade (Iron Sword) with you, worn", "  Fortify One-Handed 15% for 60 s",
      "  Duelist's Band (Gold Ring) with you, worn"},
     "Skyrim.esm"},
    {"GermanLoose",
     sim::DemoTexts::looseTables,
     "German",
     false,
     {"Names from the Data folder <data>, in German.", "Chaosschaden (on a weapon, FF000800)",
      "  Feuerschaden 40 points, Schockschaden 40 points, Frostschaden 40 points, for 1 s each",
      "  Chaos Blade (Eisenschwert) with you, worn",
      "Einhändig verstärken (on a worn item, FF000801)", "  Einhändig verstärken 15% for 60 s",
      "  Duelist's Band (Goldring) with you, worn"},
     "Skyrim.esm"},
    {"RussianInArchives",
     sim::DemoTexts::inArchives,
     "Russian",
     false,
     {"Names from the Data folder <data>, in Russian.", "Урон хаосом (on a weapon, FF000800)",
      "  Chaos Blade (Железный меч) with you, worn", "  Усиление: одноручное 15% for 60 s"},
     "Skyrim.esm"},
    {"ALaterPluginRenamesTheSword",
     sim::DemoTexts::inPlugins,
     "English",
     true,
     {"Names from the Data folder <data>, as its plug-ins give them.",
      "  Chaos Blade (Notched Iron Sword) with you, worn",
      "  Duelist's Band (Gold Ring) with you, worn"},
     "Sigilward Demo Renames.esp"},
};

class NamesFromTheDataFolder : public ::testing::TestWithParam<NamedCase> {};

TEST_P(NamesFromTheDataFolder, TheReportNamesWhatTheFolderNames) {
    const NamedCase& c = GetParam();
    GameFolder game({c.texts, c.language, c.renamingPlugin});

    const tests::ProgramRun text = tests::runInspector({"--data", game.data, game.save});
    const tests::ProgramRun asJson =
        tests::runInspector({"--json", "--data", game.data, game.save});

    EXPECT_EQ(text.status, 0) << text.err;
    for (std::string line : c.reportLines) {
        if (const std::size_t at = line.find("<data>"); at != std::string::npos)
            line.replace(at, 6, game.data);
        EXPECT_TRUE(hasLine(text.out, line)) << line << "\nnot in\n" << text.out;
    }
    EXPECT_EQ(lines(text.out)[1].rfind("Names from the Data folder ", 0), 0u)
        << "under the verdict";
    const json document = tests::parsedJson(asJson.out);
    const json* sword = tests::jsonEnchantment(document, "FF000800");
    ASSERT_NE(sword, nullptr) << asJson.out;
    EXPECT_EQ((*sword)["nameFrom"], "Dragonborn.esm");
    EXPECT_EQ((*sword)["effects"][0]["nameFrom"], "Dragonborn.esm");
    EXPECT_EQ((*sword)["effects"][0]["nameConfirmed"], true) << "the game's own data says it";
    EXPECT_EQ((*sword)["items"][0]["baseItemNameFrom"], c.swordFrom);
    EXPECT_EQ(document["dataFolder"]["path"], game.data);
    EXPECT_EQ(document["dataFolder"]["missingFiles"], json::array());
    EXPECT_EQ(document["dataFolder"]["problems"], json::array());
}

INSTANTIATE_TEST_SUITE_P(Folders, NamesFromTheDataFolder, ::testing::ValuesIn(namedCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Without a Data folder the tables name what they know, and say so in the JSON; the text is
// the same as with an English one.
TEST(NamesFromTheDataFolder, WithoutOneTheTablesName) {
    GameFolder game({sim::DemoTexts::inPlugins, "English", false});

    const tests::ProgramRun withData = tests::runInspector({"--data", game.data, game.save});
    const tests::ProgramRun without = tests::runInspector({game.save});
    const tests::ProgramRun asJson = tests::runInspector({"--json", "--no-data", game.save});

    std::vector<std::string> named = lines(withData.out);
    named.erase(named.begin() + 1);  // the line naming the Data folder
    EXPECT_EQ(named, lines(without.out));
    const json document = tests::parsedJson(asJson.out);
    EXPECT_EQ(document["dataFolder"], nullptr);
    EXPECT_EQ((*tests::jsonEnchantment(document, "FF000800"))["effects"][0]["nameFrom"], "table");
}

// A data file the save lists but the folder lacks is said once; its forms keep the tables'
// names. Nothing of it changes Sigilward's answers or the exit status.
TEST(NamesFromTheDataFolder, AMissingDataFileIsSaidOnce) {
    GameFolder game({sim::DemoTexts::inPlugins, "German", false},
                    {"Dawnguard.esm", "Dragonborn.esm"});

    const tests::ProgramRun run = tests::runInspector({"--data", game.data, game.save});

    EXPECT_EQ(run.status, 0) << run.err;
    const std::string said =
        "The Data folder lacks Dawnguard.esm and Dragonborn.esm, which the save lists: their "
        "forms are named from the tool's own tables, or given by number.";
    const std::string oneLine = tests::oneSpaced(run.out);
    EXPECT_NE(oneLine.find(said), std::string::npos) << run.out;
    EXPECT_EQ(oneLine.find(said), oneLine.rfind(said));
    EXPECT_TRUE(hasLine(run.out, "Chaos Damage (on a weapon, FF000800)")) << "the tables' name";
    EXPECT_TRUE(hasLine(run.out, "  Chaos Blade (Eisenschwert) with you, worn")) << run.out;
    EXPECT_TRUE(hasLine(run.out, "  kept: cost 40 at every load"));
}

// A damaged data file gets its problem in plain words, its offset behind --details; the rest of
// the report, the answers and the exit status are as they were.
TEST(NamesFromTheDataFolder, ADamagedDataFileIsSaidAndTheReportGoesOn) {
    GameFolder game({sim::DemoTexts::inPlugins, "English", false});
    Bytes dragonborn = sim::readFileBytes(game.data + "/Dragonborn.esm");
    dragonborn.resize(dragonborn.size() - 30);
    ASSERT_TRUE(sim::writeFileBytes(game.data + "/Dragonborn.esm", dragonborn));

    const tests::ProgramRun run = tests::runInspector({"--data", game.data, game.save});
    const tests::ProgramRun details =
        tests::runInspector({"--details", "--data", game.data, game.save});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(hasLine(run.out, "  kept: cost 40 at every load"));
    EXPECT_TRUE(hasLine(run.out, "  Chaos Blade (Iron Sword) with you, worn"));
    const std::string oneLine = tests::oneSpaced(run.out);
    EXPECT_NE(oneLine.find("The data file Dragonborn.esm is damaged: it is cut short"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("    at byte "), std::string::npos) << "offsets are for --details";
    EXPECT_NE(details.out.find("\n    at byte "), std::string::npos) << details.out;
}

// With --data naming a folder that holds no data file to read, nothing is reported: the command
// line is wrong.
TEST(NamesFromTheDataFolder, ADataFolderWithNothingToReadIsRefused) {
    GameFolder game({sim::DemoTexts::inPlugins, "English", false});

    const tests::ProgramRun run =
        tests::runInspector({"--data", game.folder.pathOf(""), game.save});

    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("no plug-in (.esm or .esp) of the game is there to read"),
              std::string::npos)
        << run.err;
}

// Enderal renames the game's own records: without its Data folder its forms are given by
// number, and the report says once how to name them.
TEST(NamesFromTheDataFolder, AnEnderalSaveWithoutItsFolderIsGivenByNumber) {
    const std::vector<std::string> enderal = {"Skyrim.esm", "Update.esm",
                                              "Enderal - Forgotten Stories.esm", "Dawnguard.esm",
                                              "Dragonborn.esm"};
    tests::TempFolder folder;
    const std::string save = folder.write("Enderal.ess", gameSave(enderal));
    folder.write("Enderal.skse", cosave(enderal));

    const tests::ProgramRun run = tests::runInspector({"--no-data", save});

    EXPECT_TRUE(hasLine(run.out, "Enchantment FF000800 (on a weapon)")) << run.out;
    EXPECT_NE(run.out.find("Skyrim.esm 07A0FF, magnitude 15"), std::string::npos) << run.out;
    const std::string oneLine = tests::oneSpaced(run.out);
    EXPECT_NE(oneLine.find("This is a save of Enderal, which renames the game's own forms"),
              std::string::npos)
        << run.out;
    EXPECT_NE(oneLine.find("(--data FOLDER"), std::string::npos);
}

#ifdef _WIN32
// Skyrim's installer's record of its folder, for as long as this lives, as a player's machine
// has it; taken away after, so that no other test finds a Data folder it was not given.
class InstalledAt {
public:
    explicit InstalledAt(const std::string& folder) {
        const std::wstring wide(folder.begin(), folder.end());
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, key, L"Installed Path", REG_SZ, wide.c_str(),
                        static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
    }
    ~InstalledAt() { RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, key, L"Installed Path"); }
    InstalledAt(const InstalledAt&) = delete;
    InstalledAt& operator=(const InstalledAt&) = delete;

private:
    static constexpr const wchar_t* key = L"SOFTWARE\\Bethesda Softworks\\Skyrim";
};

// On Windows the Data folder is found where the registry says the game is installed, unless
// --no-data says to read none.
TEST(NamesFromTheDataFolder, OnWindowsTheGamesOwnDataFolderIsFound) {
    GameFolder game({sim::DemoTexts::looseTables, "German", false});
    char full[MAX_PATH] = {};
    GetFullPathNameA(game.folder.pathOf("").c_str(), MAX_PATH, full, nullptr);
    std::string install = full;
    if (!install.empty() && (install.back() == '\\' || install.back() == '/')) install.pop_back();
    const InstalledAt installed(install);

    const tests::ProgramRun found = tests::runInspector({game.save});
    const tests::ProgramRun none = tests::runInspector({"--no-data", game.save});

    EXPECT_EQ(lines(found.out)[1], "Names from the Data folder " + install + "\\Data, in German.")
        << found.out;
    EXPECT_TRUE(hasLine(found.out, "  Chaos Blade (Eisenschwert) with you, worn"));
    EXPECT_TRUE(hasLine(none.out, "  Chaos Blade (Iron Sword) with you, worn")) << none.out;
    EXPECT_EQ(none.out.find("Names from the Data folder"), std::string::npos);
}
#endif

}  // namespace
