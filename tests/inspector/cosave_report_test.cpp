// sigilward-cosave, the program as it is shipped, on sound co-saves: the two real ones the
// script extender wrote, one laid out byte by byte with other plug-ins' blocks around
// Sigilward's, and ones the simulated game saved through the real plug-in. Then its command
// line. On Linux and, as sigilward-cosave.exe, under Wine.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "inspector/cosave/format.h"
#include "sim/scenario.h"
#include "tests/support/cosave_test_files.h"
#include "tests/support/fire_enchantment_world.h"
#include "tests/support/inspector_output.h"
#include "tests/support/plugin_session.h"
#include "tests/support/program_run.h"

namespace {

using nlohmann::json;
using tests::FileBytes;
using tests::runInspector;

// "OFFSET UNIQUEID RECORDS BYTES" of each block line of the text report, which reads
// "   2  at byte 4184    'JSTR' 4A535452  another plug-in        1 record, 258 bytes".
std::vector<std::string> textBlocks(const std::string& out) {
    std::vector<std::string> blocks;
    for (const std::string& line : tests::textBlockLines(out)) {
        const std::size_t offset = line.find("at byte ") + 8;
        const std::size_t code = line.find('\'', offset);
        const std::size_t recordsEnd = line.find(" record");
        const std::size_t records = line.find_last_of(' ', recordsEnd - 1) + 1;
        const std::size_t bytes = line.rfind(", ") + 2;
        blocks.push_back(line.substr(offset, line.find(' ', offset) - offset) + " " +
                         line.substr(code + 7, 8) + " " +
                         line.substr(records, recordsEnd - records) + " " +
                         line.substr(bytes, line.find(' ', bytes) - bytes));
    }
    return blocks;
}

std::vector<std::string> jsonBlocks(const json& document) {
    std::vector<std::string> blocks;
    for (const json& block : document["blocks"])
        blocks.push_back(std::to_string(block["offset"].get<std::size_t>()) + " " +
                         block["uniqueId"].get<std::string>() + " " +
                         std::to_string(block["recordCount"].get<std::uint32_t>()) + " " +
                         std::to_string(block["length"].get<std::uint32_t>()));
    return blocks;
}

// The types of the records listed one by one: the extender's and Sigilward's.
std::vector<std::string> textRecordTypes(const std::string& out) {
    std::vector<std::string> types;
    for (const std::string& line : tests::linesOf(out))
        if (tests::startsWith(line, "  '") && line.compare(7, 10, "' version ") == 0)
            types.push_back(line.substr(3, 4));
    return types;
}

struct RealCosave {
    const char* name;
    const char* file;
    std::vector<std::string> blocks;  // as textBlocks gives them
    std::vector<std::string> dataFiles;
};

void PrintTo(const RealCosave& c, std::ostream* out) { *out << c.name; }

const RealCosave realCosaves[] = {
    {"FirstSave",
     "lightly_modded_enderal.skse",
     {"20 00000000 85 4152", "4184 4A535452 1 258", "4454 4E494F56 2 36", "4502 424510A2 1 115"},
     {"Skyrim.esm", "Update.esm", "Enderal - Forgotten Stories.esm", "RaceMenu.esp", "EHQM.esp",
      "Bashed Patch, 0.esp"}},
    {"SecondSave",
     "lightly_modded_enderal_2.skse",
     {"20 00000000 93 5554", "5586 4643474E 7 201", "5799 4A535452 1 3176",
      "8987 4E494F56 1833 84051", "93050 424510A2 1 195"},
     {"Skyrim.esm", "Update.esm", "Enderal - Forgotten Stories.esm", "RaceMenu.esp", "EHQM.esp",
      "NotificationLog.esp", "FNIS.esp", "AHZmoreHUD.esp", "XPMSE.esp", "SkyHUD.esp", "iHUD.esp",
      "Bashed Patch, 0.esp"}},
};

class InspectorOnRealCosaves : public ::testing::TestWithParam<RealCosave> {
protected:
    std::string path() const {
        return SIGILWARD_TEST_DATA "/real-saves/" + std::string(GetParam().file);
    }
};

TEST_P(InspectorOnRealCosaves, ReadAsSoundWithEveryBlockAndTheDataFiles) {
    const RealCosave& c = GetParam();

    const tests::ProgramRun run = runInspector({path()});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(textBlocks(run.out), c.blocks) << run.out;
    EXPECT_EQ(tests::textDataFiles(run.out), c.dataFiles) << run.out;
    EXPECT_EQ(tests::textProblems(run.out), std::vector<std::string>{});
    EXPECT_NE(run.out.find("  co-save format 1, script extender 1.7.3 (01070030), runtime "
                           "09200000 (1.9.32.0), " +
                           std::to_string(c.blocks.size()) + " blocks counted"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\nSummary: sound co-save, " + std::to_string(c.blocks.size()) +
                           " blocks; no block of Sigilward's"),
              std::string::npos)
        << run.out;
}

TEST_P(InspectorOnRealCosaves, JsonSaysTheSame) {
    const RealCosave& c = GetParam();

    const tests::ProgramRun run = runInspector({"--json", path()});

    EXPECT_EQ(run.status, 0) << run.err;
    const json document = tests::parsedJson(run.out);
    ASSERT_TRUE(document.is_object()) << run.out;
    EXPECT_EQ(document["sound"], true);
    EXPECT_EQ(document["header"]["extenderVersion"], "01070030");
    EXPECT_EQ(document["header"]["runtimeVersion"], "09200000");
    EXPECT_EQ(document["header"]["blockCount"], c.blocks.size());
    EXPECT_EQ(jsonBlocks(document), c.blocks);
    EXPECT_EQ(tests::jsonDataFiles(document), c.dataFiles);
    EXPECT_EQ(document["summary"]["sigilwardBlocks"], 0);
}

INSTANTIATE_TEST_SUITE_P(Files, InspectorOnRealCosaves, ::testing::ValuesIn(realCosaves),
                         [](const auto& p) { return std::string(p.param.name); });

// The extender's block with its data files and registration records, then another plug-in's
// block with a record it calls 'DATA', Sigilward's block, and one more plug-in's block with a
// record it calls 'MODS'. 309 bytes.
// clang-format off
std::vector<std::uint8_t> fileWithOtherPluginsAround() {
    return FileBytes{}
        .raw("SKSE").u32(1).u32(0x01070030).u32(0x09200000).u32(4)
        // 20: the extender's block, 7 records in 133 bytes
        .u32(0).u32(7).u32(133)
        .raw("SDOM").u32(0).u32(25).u8(2).u16(10).raw("Skyrim.esm").u16(10).raw("Update.esm")
        .raw("RNEM").u32(1).u32(0)
        .raw("SGER").u32(1).u32(16).zeros(16)
        .raw("EGER").u32(1).u32(0)
        .raw("RYEK").u32(1).u32(0)
        .raw("EGER").u32(1).u32(0)
        .raw("GMBO").u32(1).u32(8).zeros(8)
        // 165: 'ABCD', whose 'DATA' record looks like one of Sigilward's entries
        .raw("DCBA").u32(1).u32(32)
        .raw("ATAD").u32(1).u32(20).entry(0xFF000900, 1, 99, 0, 0)
        // 209: Sigilward's, the second entry of a form the game loaded from a data file
        .raw("RMSV").u32(1).u32(52)
        .raw("ATAD").u32(1).u32(40)
        .entry(0xFF000800, 1, 1234, 1, 0x00049BB7)
        .entry(0x0001ABCD, 1, 61, 0, 0)
        // 273: 'WXYZ', whose 'MODS' record looks like a data-file list
        .raw("ZYXW").u32(1).u32(24)
        .raw("SDOM").u32(0).u32(12).u8(1).u16(9).raw("Other.esp")
        .bytes;
}
// clang-format on

const std::vector<std::string> blocksAroundSigilward = {"20 00000000 7 133", "165 41424344 1 32",
                                                        "209 56534D52 1 52", "273 5758595A 1 24"};

TEST(InspectorOnALaidOutFile, DecodesOnlyTheExtendersListAndSigilwardsEntries) {
    tests::TempFolder folder;
    const std::string path = folder.write("Laid out.skse", fileWithOtherPluginsAround());

    const tests::ProgramRun run = runInspector({path});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(textBlocks(run.out), blocksAroundSigilward) << run.out;
    EXPECT_EQ(tests::textDataFiles(run.out),
              (std::vector<std::string>{"Skyrim.esm", "Update.esm"}));
    EXPECT_EQ(textRecordTypes(run.out), (std::vector<std::string>{"MODS", "MENR", "REGS", "REGE",
                                                                  "KEYR", "REGE", "OBMG", "DATA"}))
        << "the extender's records by name, then Sigilward's; no other plug-in's";
    EXPECT_EQ(tests::textEntryFormIds(run.out), (std::vector<std::string>{"FF000800", "0001ABCD"}));
    const std::vector<std::string> lines = tests::linesOf(run.out);
    std::size_t first = 0;
    while (first < lines.size() && !tests::startsWith(lines[first], "      form id ")) ++first;
    ASSERT_LT(first + 2, lines.size()) << run.out;
    EXPECT_EQ(lines[first],
              "      form id FF000800  cost       1234  cost flags 00000001  conditions copied "
              "from 00049BB7");
    EXPECT_EQ(
        lines[first + 1],
        "      form id 0001ABCD  cost         61  cost flags 00000001  conditions not copied");
    EXPECT_EQ(lines[first + 2],
              "        flagged: form id 0001ABCD is no form the game created in play (those are "
              "FF000000 to FFFFFFFF)");
    EXPECT_EQ(lines.back(),
              "Summary: sound co-save, 4 blocks; Sigilward's block holds 2 entries, 1 flagged; no "
              "game save beside the co-save");
}

TEST(InspectorOnALaidOutFile, JsonSaysTheSame) {
    tests::TempFolder folder;
    const std::string path = folder.write("Laid out.skse", fileWithOtherPluginsAround());

    const tests::ProgramRun run = runInspector({"--json", path});

    EXPECT_EQ(run.status, 0) << run.err;
    const json document = tests::parsedJson(run.out);
    ASSERT_TRUE(document.is_object()) << run.out;
    EXPECT_EQ(document["file"], path);
    EXPECT_EQ(jsonBlocks(document), blocksAroundSigilward);
    EXPECT_EQ(tests::jsonDataFiles(document),
              (std::vector<std::string>{"Skyrim.esm", "Update.esm"}));
    const json& others = document["blocks"][1];
    EXPECT_EQ(others["owner"], "other");
    EXPECT_FALSE(others.contains("records"));
    EXPECT_EQ(others["recordTypes"], json::parse(R"([{"type": "DATA", "typeHex": "44415441",
                                                      "records": 1}])"));
    EXPECT_FALSE(document["blocks"][3]["recordTypes"][0].contains("dataFiles"));
    const json& entries = document["blocks"][2]["records"][0]["entries"];
    EXPECT_EQ(entries[0], json::parse(R"({"offset": 233, "formId": "FF000800", "cost": 1234,
                                          "costFlags": 1, "conditionsCopied": 1,
                                          "baseFormId": "00049BB7", "flagged": []})"));
    EXPECT_EQ(entries[1]["formId"], "0001ABCD");
    ASSERT_EQ(entries[1]["flagged"].size(), 1u);
    EXPECT_EQ(document["summary"]["entries"], 2);
    EXPECT_EQ(document["summary"]["flaggedEntries"], 1);
}

// Names are the game's bytes: the text keeps them on one line, the JSON is valid UTF-8.
TEST(InspectorOnALaidOutFile, DataFileNamesOfAnyBytesStayOneLineAndValidJson) {
    // clang-format off
    const std::vector<std::uint8_t> bytes = FileBytes{}
        .raw("SKSE").u32(1).u32(0x01070030).u32(0x09200000).u32(1)
        .u32(0).u32(1).u32(67)
        .raw("SDOM").u32(0).u32(55).u8(4)
        .u16(20).raw("Quote\"Back\\slash.esp")
        .u16(9).raw("Ctrl\x01.esp")
        .u16(8).raw("Caf\xE9.esp")
        .u16(9).raw("Caf\xC3\xA9.esp")
        .bytes;
    // clang-format on
    tests::TempFolder folder;
    const std::string path = folder.write("Names.skse", bytes);

    const tests::ProgramRun text = runInspector({path});
    const tests::ProgramRun jsonRun = runInspector({"--json", path});

    EXPECT_EQ(text.status, 0) << text.out;
    EXPECT_EQ(tests::textDataFiles(text.out),
              (std::vector<std::string>{"Quote\"Back\\slash.esp", "Ctrl\\x01.esp", "Caf\xE9.esp",
                                        "Caf\xC3\xA9.esp"}));
    EXPECT_EQ(jsonRun.status, 0);
    const json document = tests::parsedJson(jsonRun.out);
    ASSERT_TRUE(document.is_object()) << jsonRun.out;
    EXPECT_EQ(tests::jsonDataFiles(document),
              (std::vector<std::string>{"Quote\"Back\\slash.esp", "Ctrl\x01.esp", "Caf\xC3\xA9.esp",
                                        "Caf\xC3\xA9.esp"}))
        << "Latin-1 bytes as their code points, UTF-8 as it is";
}

// What the plug-in itself saved in the simulated game: one enchantment that took the known
// fire enchantment's conditions, one of an effect no known enchantment has.
TEST(InspectorOnSimulatorSaves, ShowsTheEntriesThePluginSaved) {
    sim::TempHome home;
    const std::string save = home.file("Save 4.ess");
    session::GameRun run;
    sim::EffectSetting* fire = fire_world::setUpGameData(run.world);
    sim::EffectSetting* shock = run.world.addBaseEffect(0x0004605C, 0.9f);
    ASSERT_TRUE(run.start());
    run.extender.newGame();
    run.world.openMenu(sim::craftingMenu);
    const sim::EnchantmentItem* ring = run.world.enchantItem(
        sim::Enchanted::wornItem, {{.baseEffect = fire, .magnitude = 10.0f, .duration = 5}});
    const sim::EnchantmentItem* sword = run.world.enchantItem(
        sim::Enchanted::weapon, {{.baseEffect = shock, .magnitude = 20.0f, .duration = 1}});
    run.world.closeMenu(sim::craftingMenu);
    ASSERT_TRUE(sim::saveGame(run.world, run.extender, save));

    const std::string cosave = sim::ScriptExtender::cosavePathFor(save);
    const tests::ProgramRun text = runInspector({cosave});
    const tests::ProgramRun jsonRun = runInspector({"--json", cosave});

    EXPECT_EQ(text.status, 0) << text.out;
    EXPECT_EQ(
        tests::textDataFiles(text.out),
        (std::vector<std::string>{"Skyrim.esm", "Update.esm", "Dawnguard.esm", "Dragonborn.esm"}));
    EXPECT_EQ(jsonRun.status, 0);
    const json document = tests::parsedJson(jsonRun.out);
    ASSERT_TRUE(document.is_object()) << jsonRun.out;
    const json* block = tests::blockOwnedBy(document, "sigilward");
    ASSERT_NE(block, nullptr) << jsonRun.out;
    ASSERT_EQ((*block)["records"].size(), 1u);
    const json& entries = (*block)["records"][0]["entries"];
    ASSERT_EQ(entries.size(), 2u);
    for (const json& entry : entries) {
        SCOPED_TRACE(entry.dump());
        const bool isRing = entry["formId"] == cosave::hex8(ring->form.formId);
        const sim::EnchantmentItem* made = isRing ? ring : sword;
        EXPECT_EQ(entry["formId"], cosave::hex8(made->form.formId));
        EXPECT_EQ(entry["cost"], made->cost);
        EXPECT_EQ(entry["costFlags"], 1);
        EXPECT_EQ(entry["conditionsCopied"], isRing ? 1 : 0);
        EXPECT_EQ(entry["baseFormId"], isRing ? "00049BB7" : "00000000");
        EXPECT_EQ(entry["flagged"].size(), 0u);
        EXPECT_NE(text.out.find("form id " + cosave::hex8(made->form.formId)), std::string::npos);
    }
    EXPECT_EQ(tests::linesOf(text.out).back(),
              "Summary: sound co-save, 2 blocks; Sigilward's block holds 2 entries, none flagged; "
              "sound game save, 2 enchantments the player made: 2 kept by Sigilward, 0 not kept");
}

TEST(InspectorOnSimulatorSaves, SaveWithNothingToKeepHasNoBlockOfSigilwards) {
    sim::TempHome home;
    const std::string save = home.file("Save 5.ess");
    session::GameRun run;
    fire_world::setUpGameData(run.world);
    ASSERT_TRUE(run.start());
    run.extender.newGame();
    ASSERT_TRUE(sim::saveGame(run.world, run.extender, save));

    const tests::ProgramRun text = runInspector({sim::ScriptExtender::cosavePathFor(save)});

    EXPECT_EQ(text.status, 0) << text.out;
    EXPECT_EQ(textBlocks(text.out).size(), 1u) << text.out;
    EXPECT_EQ(tests::linesOf(text.out).back(),
              "Summary: sound co-save, 1 block; no block of Sigilward's: it had nothing to keep in "
              "this save, or was not installed; sound game save, no enchantments the player made");
}

struct CommandLineCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string out;  // the start of what it writes to its standard output
    std::string err;  // the start of what it writes to its standard error
};

void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.name; }

const std::string usage = "usage: sigilward-cosave [--json] FILE.skse | FILE.ess\n";

const CommandLineCase commandLines[] = {
    {"Help", {"--help"}, 0, usage, ""},
    {"ShortHelp", {"-h"}, 0, usage, ""},
    {"Version", {"--version"}, 0, "sigilward-cosave " SIGILWARD_VERSION "\n", ""},
    {"NoFile", {}, 2, "", "sigilward-cosave: no file named\n" + usage},
    {"JsonWithoutAFile", {"--json"}, 2, "", "sigilward-cosave: no file named\n" + usage},
    {"TwoFiles", {"a.skse", "b.skse"}, 2, "", "sigilward-cosave: one file at a time\n" + usage},
    {"UnknownOption",
     {"--text", "a.skse"},
     2,
     "",
     "sigilward-cosave: unknown option --text\n" + usage},
    {"MissingFile",
     {"no such save.skse"},
     1,
     "",
     "sigilward-cosave: cannot read no such save.skse: "},
};

class InspectorCommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(InspectorCommandLine, AnswersWithItsExitStatus) {
    const CommandLineCase& c = GetParam();

    const tests::ProgramRun run = runInspector(c.arguments);

    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
    if (c.out.empty()) {
        EXPECT_EQ(run.out, "");
    }
    if (c.err.empty()) {
        EXPECT_EQ(run.err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, InspectorCommandLine, ::testing::ValuesIn(commandLines),
                         [](const auto& p) { return std::string(p.param.name); });

// A save is named after the character, in whatever letters the player chose: Windows hands the
// name over in UTF-16, which no ANSI code page holds whole.
TEST(InspectorCommandLine, ReadsASaveNamedInLettersOfAnyScript) {
    tests::TempFolder folder;
    const std::string path = folder.writeUtf8Named(
        u8"Save 7 - Лидия Ωμέγα 東京.skse",
        sim::readFileBytes(SIGILWARD_TEST_DATA "/real-saves/lightly_modded_enderal.skse"));

    const tests::ProgramRun run = runInspector({"--json", path});

    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(json::accept(run.out)) << run.out;
    const json document = json::parse(run.out);
    EXPECT_EQ(document["file"], path);
    EXPECT_EQ(document["blocks"].size(), 4u);
}

// The game's save and its co-save carry the character's name alike: either one, named in any
// script, finds the other.
TEST(InspectorCommandLine, FindsASavePairNamedInLettersOfAnyScriptFromEitherFile) {
    tests::TempFolder folder;
    const std::string save = folder.writeUtf8Named(
        u8"Save 7 - Лидия Ωμέγα 東京.ess",
        sim::readFileBytes(SIGILWARD_TEST_DATA "/real-saves/lightly_modded_enderal.ess"));
    const std::string cosave = folder.writeUtf8Named(
        u8"Save 7 - Лидия Ωμέγα 東京.skse",
        sim::readFileBytes(SIGILWARD_TEST_DATA "/real-saves/lightly_modded_enderal.skse"));

    for (const std::string& given : {save, cosave}) {
        SCOPED_TRACE(given);
        const tests::ProgramRun run = runInspector({"--json", given});

        EXPECT_EQ(run.status, 0) << run.err;
        ASSERT_TRUE(json::accept(run.out)) << run.out;
        const json document = json::parse(run.out);
        EXPECT_EQ(document["file"], cosave);
        EXPECT_EQ(document["cosave"]["found"], true);
        EXPECT_EQ(document["blocks"].size(), 4u);
        EXPECT_EQ(document["gameSave"]["file"], save);
        EXPECT_EQ(document["gameSave"]["found"], true);
        EXPECT_EQ(document["gameSave"]["sound"], true);
        EXPECT_EQ(document["gameSave"]["header"]["playerName"], "Me");
    }
}

}  // namespace
