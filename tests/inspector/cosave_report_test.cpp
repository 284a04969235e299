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

// "OFFSET UNIQUEID RECORDS BYTES" of each block of the co-save.
std::vector<std::string> jsonBlocks(const json& document) {
    // Each block becomes one line of text, so a mismatch names the whole block at once. The unique
    // id goes in as the hex text the JSON holds, the numbers in decimal: offset 20, id 00000000,
    // 85 records, 4152 bytes give "20 00000000 85 4152".
    std::vector<std::string> blocks;
    for (const json& block : document["cosave"]["blocks"])
        blocks.push_back(std::to_string(block["offset"].get<std::size_t>()) + " " +
                         block["uniqueId"].get<std::string>() + " " +
                         std::to_string(block["recordCount"].get<std::uint32_t>()) + " " +
                         std::to_string(block["length"].get<std::uint32_t>()));
    return blocks;
}

// The types of the records the extender's and Sigilward's blocks list one by one, a run of the
// extender's records of one type as often as it counts them.
std::vector<std::string> jsonRecordTypes(const json& document) {
    // The order is by owner, the extender's types before Sigilward's, wherever their blocks lie in
    // the file; within a block it is the order of the JSON's records. An owner without a block
    // gives a null pointer and adds nothing. A JSON record with "records": 3 adds its type three
    // times, one without that key adds it once.
    std::vector<std::string> types;
    for (const char* owner : {"extender", "sigilward"})
        if (const json* block = tests::blockOwnedBy(document, owner))
            for (const json& record : (*block)["records"])
                types.insert(types.end(), record.value("records", std::size_t{1}),
                             record["type"].get<std::string>());
    return types;
}

// What the inspector must report of one real co-save; the header fields the saves share stand in
// the test itself.
struct RealCosave {
    // Ends the test's name, so it must be unique in the table and made of letters, digits and
    // underscores, as GoogleTest demands.
    const char* name;
    const char* file;
    std::vector<std::string> blocks;  // as jsonBlocks gives them
    std::vector<std::string> dataFiles;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RealCosave; without it a failing case would be shown as raw bytes.
void PrintTo(const RealCosave& c, std::ostream* out) { *out << c.name; }

// The offsets check one another: a block's header takes 12 bytes, so the next block starts at
// offset + 12 + length. In the first save 20 + 12 + 4152 = 4184, then 4184 + 12 + 258 = 4454. The
// first block starts at 20, right after the file's own header.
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
        // The macro must be a string literal, since it is joined to the folder's name at compile
        // time. The file name is wrapped in a std::string because two plain character pointers
        // cannot be added.
        return SIGILWARD_TEST_DATA "/real-saves/" + std::string(GetParam().file);
    }
};

TEST_P(InspectorOnRealCosaves, ReadAsSoundWithEveryBlockAndTheDataFiles) {
    const RealCosave& c = GetParam();

    const tests::ProgramRun run = runInspector({"--json", path()});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const json document = tests::parsedJson(run.out);
    // Has to stop the test here: the lookups by key below throw on a JSON value that is no object.
    ASSERT_TRUE(document.is_object()) << run.out;
    const json& cosave = document["cosave"];
    EXPECT_EQ(cosave["state"], "sound");
    EXPECT_EQ(cosave["sound"], true);
    // Compared as one object, so a key too many or too few fails as well as a wrong value; the
    // order of the keys does not matter. The block count comes from the table's row, which ties
    // the header's count to the blocks listed below.
    EXPECT_EQ(cosave["header"], json({{"formatVersion", 1},
                                      {"extenderVersion", "01070030"},
                                      {"extender", "1.7.3"},
                                      {"runtimeVersion", "09200000"},
                                      {"runtimeIsSigilwards", true},
                                      {"blockCount", c.blocks.size()}}));
    EXPECT_EQ(jsonBlocks(document), c.blocks);
    EXPECT_EQ(tests::jsonDataFiles(document), c.dataFiles);
    EXPECT_EQ(cosave["dataFiles"], json(c.dataFiles));
    // None of the block ids in the table is Sigilward's, 56534D52, so its tally must be there and
    // be zero rather than be left out.
    EXPECT_EQ(cosave["sigilward"]["blocks"], 0);
    EXPECT_EQ(document["problems"], json::array());
}

// The player's part of the text: the real saves hold no enchantment the player made.
TEST_P(InspectorOnRealCosaves, TextSaysInOneLineThatNoEnchantmentWasMade) {
    const tests::ProgramRun run = runInspector({path()});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(tests::linesOf(run.out).front(), "You made no enchantments in this save.");
}

INSTANTIATE_TEST_SUITE_P(Files, InspectorOnRealCosaves, ::testing::ValuesIn(realCosaves),
                         [](const auto& p) { return std::string(p.param.name); });

// The extender's block with its data files and registration records, then another plug-in's
// block with a record it calls 'DATA', Sigilward's block, and one more plug-in's block with a
// record it calls 'MODS'. 309 bytes.
// clang-format off
std::vector<std::uint8_t> fileWithOtherPluginsAround() {
    // Lengths and offsets are counted by hand, so a changed name or record means new lengths for
    // its record and block, new offsets after it and new expected values in the test. The
    // extender's block: 7 record headers of 12 bytes are 84, data of 25, 16 and 8 are 49, together
    // 133; the next block is at 20 + 12 + 133 = 165. Tags are written backwards because they are
    // little-endian numbers: the bytes "DCBA" read as 41424344, 'ABCD'.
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

    const tests::ProgramRun run = runInspector({"--json", path});

    // Status 0 although the second entry is flagged and the verdict carries a warning: neither
    // makes the file unsound.
    EXPECT_EQ(run.status, 0) << run.err;
    const json document = tests::parsedJson(run.out);
    ASSERT_TRUE(document.is_object()) << run.out;
    EXPECT_EQ(document["cosave"]["file"], path);
    EXPECT_EQ(jsonBlocks(document), blocksAroundSigilward);
    // "Other.esp" must be missing: it stands in a 'MODS' record too, but in the block of 'WXYZ'.
    // The type of a record means something only together with the owner of its block.
    EXPECT_EQ(tests::jsonDataFiles(document),
              (std::vector<std::string>{"Skyrim.esm", "Update.esm"}));
    // REGE comes twice with KEYR between, as in the file: only neighbours of one type may be
    // gathered into a run, or the order would be lost.
    EXPECT_EQ(jsonRecordTypes(document), (std::vector<std::string>{"MODS", "MENR", "REGS", "REGE",
                                                                   "KEYR", "REGE", "OBMG", "DATA"}))
        << "the extender's records by name, then Sigilward's; no other plug-in's";
    const json& blocks = document["cosave"]["blocks"];
    const json& others = blocks[1];
    EXPECT_EQ(others["owner"], "other");
    // Another plug-in's records are only tallied by type. The 20 bytes of this 'DATA' record have
    // the very layout of an entry, so a reader going by the type alone would list form FF000900
    // here.
    EXPECT_FALSE(others.contains("records"));
    EXPECT_EQ(others["recordTypes"], json::parse(R"([{"type": "DATA", "typeHex": "44415441",
                                                      "records": 1}])"));
    EXPECT_FALSE(blocks[3]["recordTypes"][0].contains("dataFiles"));
    // The offsets expected below follow from the layout: the block at 209, 12 bytes of block
    // header and 12 of record header put the first entry at 233; an entry is five 32-bit numbers,
    // 20 bytes, so the second is at 253.
    const json& entries = blocks[2]["records"][0]["entries"];
    EXPECT_EQ(entries[0], json::parse(R"({"offset": 233, "formId": "FF000800", "cost": 1234,
                                          "costFlags": "00000001", "conditionsCopied": true,
                                          "baseFormId": "00049BB7", "flagged": false,
                                          "flaggedReasons": []})"));
    // A base form id of 0 in the file becomes null in the JSON, not "00000000". The entry is
    // flagged for its form id alone, since 0001ABCD lies below FF000000; it is still decoded in
    // full.
    EXPECT_EQ(entries[1],
              json({{"offset", 253},
                    {"formId", "0001ABCD"},
                    {"cost", 61},
                    {"costFlags", "00000001"},
                    {"conditionsCopied", false},
                    {"baseFormId", nullptr},
                    {"flagged", true},
                    {"flaggedReasons",
                     json::array({"form id 0001ABCD is no form the game created in play (those "
                                  "are FF000000 to FFFFFFFF)"})}}));
    // Two entries, not three: the look-alike in the block of 'ABCD' is not counted. The flag
    // belongs to the entry, so the count of flagged records stays 0.
    EXPECT_EQ(document["cosave"]["sigilward"],
              json({{"blocks", 1}, {"entries", 2}, {"flaggedEntries", 1}, {"flaggedRecords", 0}}));
    EXPECT_EQ(document["gameSave"]["state"], "absent");
    // Stops the test unless there is exactly one warning, so that the index 0 on the next line
    // exists.
    ASSERT_EQ(document["verdict"]["warnings"].size(), 1u);
    EXPECT_EQ(document["verdict"]["warnings"][0]["kind"], "noGameSave");
}

// Each reason an entry is none Sigilward could have written, at the edge of what it writes: one
// entry a row, all in one record, each flagged with the reasons the JSON gives it.
struct EntryCase {
    // Numbers as they go into the file, conditionsCopied as a full 32-bit number so that a row can
    // hold more than 0 and 1. The cost is no field here: the test writes 100 for each row.
    std::uint32_t formId, costFlags, conditionsCopied, baseFormId;
    // In the order the inspector gives them; none means the entry must not be flagged.
    std::vector<std::string> reasons;
};

// Follows the form id in a reason, hence the leading space. This string and the next are built at
// run time, in the order they are defined, so they must stay above the table that uses them.
const std::string noCreatedForm =
    " is no form the game created in play (those are FF000000 to FFFFFFFF)";
const std::string fixedCostBitAlone = ": Sigilward records the fixed-cost bit alone, 00000001";

// FF000000 and FFFFFFFF are the ends of the accepted range and FEFFFFFF is one below it; 0 gets a
// reason of its own instead of the range's. Flags of 3 hold the fixed-cost bit and one more and
// are still flagged, so the value must equal 1, not merely contain it. Copied conditions are
// weighed against the base form id only when the value is 0 or 1: the last row, with 7 and no
// base, gets no reason about the base.
const EntryCase entryCases[] = {
    {0xFF000000, 1, 0, 0, {}},
    {0xFFFFFFFF, 1, 1, 0x00049BB7, {}},
    {0x00000000, 1, 0, 0, {"form id 00000000 names no form"}},
    {0xFEFFFFFF, 1, 0, 0, {"form id FEFFFFFF" + noCreatedForm}},
    {0xFF000800, 0, 0, 0, {"cost flags 00000000" + fixedCostBitAlone}},
    {0xFF000800, 3, 0, 0, {"cost flags 00000003" + fixedCostBitAlone}},
    {0xFF000800, 1, 2, 0x00049BB7, {"conditions copied is 2, neither 0 nor 1"}},
    {0xFF000800, 1, 1, 0, {"conditions copied from no base (base form id 00000000)"}},
    {0xFF000800, 1, 0, 0x00049BB7, {"a base form id, 00049BB7, without conditions copied"}},
    {0x0001ABCD,
     2,
     7,
     0,
     {"form id 0001ABCD" + noCreatedForm, "cost flags 00000002" + fixedCostBitAlone,
      "conditions copied is 7, neither 0 nor 1"}},
};

TEST(InspectorOnALaidOutFile, FlagsEachEntrySigilwardCouldNotHaveWritten) {
    const auto entries = static_cast<std::uint32_t>(std::size(entryCases));
    FileBytes file;
    file.raw("SKSE").u32(1).u32(0x01070030).u32(0x09200000).u32(1);
    // The lengths grow with the table: 10 rows make 20 * 10 = 200 bytes of data in the record and
    // 12 + 200 = 212 in the block, the 12 being the record's header.
    file.raw("RMSV").u32(1).u32(12 + 20 * entries).raw("ATAD").u32(1).u32(20 * entries);
    for (const EntryCase& c : entryCases)
        file.entry(c.formId, c.costFlags, 100, c.conditionsCopied, c.baseFormId);
    tests::TempFolder folder;

    const tests::ProgramRun run = runInspector({"--json", folder.write("Flags.skse", file.bytes)});

    EXPECT_EQ(run.status, 0) << run.err << "flagged entries leave the co-save sound";
    const json document = tests::parsedJson(run.out);
    const json* block = tests::blockOwnedBy(document, "sigilward");
    ASSERT_NE(block, nullptr) << run.out;
    const json& found = (*block)["records"][0]["entries"];
    // The loop indexes the JSON by the table's rows, so the sizes must agree before it starts.
    ASSERT_EQ(found.size(), std::size(entryCases));
    std::size_t flagged = 0;
    for (std::size_t i = 0; i < std::size(entryCases); ++i) {
        const EntryCase& c = entryCases[i];
        EXPECT_EQ(found[i]["flaggedReasons"], json(c.reasons)) << "entry " << i + 1;
        EXPECT_EQ(found[i]["flagged"], !c.reasons.empty()) << "entry " << i + 1;
        // The expected total is counted from the rows themselves, 8 of the 10 now, so a new row
        // needs no other number changed.
        flagged += c.reasons.empty() ? 0 : 1;
    }
    EXPECT_EQ(document["cosave"]["sigilward"]["flaggedEntries"], flagged);
}

// Names are the game's bytes: the text keeps them on one line, the JSON is valid UTF-8. With no
// game save to name the code page, the names' own bytes choose it: Windows-1252 here.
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

    // Two runs, because the program refuses --details together with --json.
    const tests::ProgramRun text = runInspector({"--details", path});
    const tests::ProgramRun jsonRun = runInspector({"--json", path});

    EXPECT_EQ(text.status, 0) << text.out;
    // Control byte 01 is written out as \x01 so that it cannot disturb the line. The last name's
    // bytes C3 A9 would be one letter in UTF-8, but they are taken as two letters of the code page
    // and come out as C3 83 C2 A9; the single byte E9 comes out as C3 A9.
    EXPECT_EQ(tests::textDataFiles(text.out),
              (std::vector<std::string>{"Quote\"Back\\slash.esp", "Ctrl\\x01.esp",
                                        "Caf\xC3\xA9.esp", "Caf\xC3\x83\xC2\xA9.esp"}))
        << "each byte a letter of Windows-1252, in UTF-8";
    EXPECT_EQ(jsonRun.status, 0);
    const json document = tests::parsedJson(jsonRun.out);
    ASSERT_TRUE(document.is_object()) << jsonRun.out;
    // After parsing, the control character is the byte 01 itself again: JSON has its own escape
    // for it, so the visible \x01 of the text report must not turn up here.
    EXPECT_EQ(tests::jsonDataFiles(document),
              (std::vector<std::string>{"Quote\"Back\\slash.esp", "Ctrl\x01.esp", "Caf\xC3\xA9.esp",
                                        "Caf\xC3\x83\xC2\xA9.esp"}));
    EXPECT_EQ(document["cosave"]["codePage"], 1252);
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
    // Both items are enchanted while the crafting menu is open, and the game is saved after it has
    // closed. The two pointers are kept because the form ids and costs the simulated game gave are
    // compared with the report below.
    run.world.openMenu(sim::craftingMenu);
    const sim::EnchantmentItem* ring = run.world.enchantItem(
        sim::Enchanted::wornItem, {{.baseEffect = fire, .magnitude = 10.0f, .duration = 5}});
    const sim::EnchantmentItem* sword = run.world.enchantItem(
        sim::Enchanted::weapon, {{.baseEffect = shock, .magnitude = 20.0f, .duration = 1}});
    run.world.closeMenu(sim::craftingMenu);
    ASSERT_TRUE(sim::saveGame(run.world, run.extender, save));

    const tests::ProgramRun jsonRun =
        runInspector({"--json", sim::ScriptExtender::cosavePathFor(save)});

    EXPECT_EQ(jsonRun.status, 0);
    const json document = tests::parsedJson(jsonRun.out);
    ASSERT_TRUE(document.is_object()) << jsonRun.out;
    EXPECT_EQ(
        tests::jsonDataFiles(document),
        (std::vector<std::string>{"Skyrim.esm", "Update.esm", "Dawnguard.esm", "Dragonborn.esm"}));
    const json* block = tests::blockOwnedBy(document, "sigilward");
    ASSERT_NE(block, nullptr) << jsonRun.out;
    ASSERT_EQ((*block)["records"].size(), 1u);
    const json& entries = (*block)["records"][0]["entries"];
    ASSERT_EQ(entries.size(), 2u);
    for (const json& entry : entries) {
        SCOPED_TRACE(entry.dump());
        // No order of the two entries is assumed: the form id tells which item an entry belongs
        // to. An id that is not the ring's is taken for the sword's, and the next check of the
        // form id fails if it is neither.
        const bool isRing = entry["formId"] == cosave::hex8(ring->form.formId);
        const sim::EnchantmentItem* made = isRing ? ring : sword;
        EXPECT_EQ(entry["formId"], cosave::hex8(made->form.formId));
        EXPECT_EQ(entry["cost"], made->cost);
        EXPECT_EQ(entry["costFlags"], "00000001");
        // Only the ring has the fire effect, whose known enchantment lends its conditions, so
        // isRing is also the expected value here. The sword's entry has none copied and therefore
        // a null base.
        EXPECT_EQ(entry["conditionsCopied"], isRing);
        EXPECT_EQ(entry["baseFormId"], isRing ? json("00049BB7") : json(nullptr));
        EXPECT_EQ(entry["flagged"], false);
    }
    EXPECT_EQ(document["cosave"]["sigilward"]["flaggedEntries"], 0);
    EXPECT_EQ(document["verdict"]["text"],
              "Sigilward keeps the cost of 2 of the 2 enchantments you made.");
    EXPECT_EQ(document["verdict"]["kept"], 2);
    EXPECT_EQ(document["verdict"]["notKept"], 0);
}

TEST(InspectorOnSimulatorSaves, SaveWithNothingToKeepHasNoBlockOfSigilwards) {
    sim::TempHome home;
    const std::string save = home.file("Save 5.ess");
    session::GameRun run;
    fire_world::setUpGameData(run.world);
    ASSERT_TRUE(run.start());
    run.extender.newGame();
    ASSERT_TRUE(sim::saveGame(run.world, run.extender, save));

    const tests::ProgramRun run2 =
        runInspector({"--json", sim::ScriptExtender::cosavePathFor(save)});

    EXPECT_EQ(run2.status, 0) << run2.out;
    const json document = tests::parsedJson(run2.out);
    ASSERT_TRUE(document.is_object()) << run2.out;
    // The one block left is the extender's own: with nothing to keep, the plug-in writes no block
    // at all, not an empty one.
    EXPECT_EQ(document["cosave"]["blocks"].size(), 1u);
    EXPECT_EQ(document["cosave"]["sigilward"]["blocks"], 0);
    EXPECT_EQ(document["enchantments"], json::array());
    EXPECT_EQ(document["verdict"]["text"], "You made no enchantments in this save.");
}

// One command line and its answer. The texts are compared only as far as they are given here, and
// an empty one means that the stream must stay silent.
struct CommandLineCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string out;  // the start of what it writes to its standard output
    std::string err;  // the start of what it writes to its standard error
};

void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.name; }

// Opens the help and also follows the message of a wrong command line, so it is shared by the rows
// below. Like the note after it, it must be defined above the table, which copies it when it is
// built.
const std::string usage =
    "usage: sigilward-cosave [--details | --json] [--data DATA | --no-data]\n"
    "                        [--codepage N] FILE | FOLDER ...\n";
const std::string dropNote =
    "To see whether Sigilward keeps the cost of your enchanted items, drop a save's\n";

// With no argument at all the program writes its note to standard output, yet ends with 2; an
// option without a file is an error on standard error. The test creates no a.skse, so status 2
// rather than 1 in those rows shows that the options are judged before the file is read. The last
// row ends at the colon, leaving the reason that follows uncompared.
const CommandLineCase commandLines[] = {
    {"Help", {"--help"}, 0, usage, ""},
    {"ShortHelp", {"-h"}, 0, usage, ""},
    {"Version", {"--version"}, 0, "sigilward-cosave " SIGILWARD_VERSION "\n", ""},
    {"NoFile", {}, 2, dropNote, ""},
    {"JsonWithoutAFile", {"--json"}, 2, "", "sigilward-cosave: no file named\n" + usage},
    {"DetailsWithJson",
     {"--details", "--json", "a.skse"},
     2,
     "",
     "sigilward-cosave: --details is for the text report; the JSON holds every fact\n" + usage},
    {"CodePageNotKnown",
     {"--codepage", "1253", "a.skse"},
     2,
     "",
     "sigilward-cosave: --codepage takes 1250, 1251 or 1252\n" + usage},
    {"CodePageMissing",
     {"a.skse", "--codepage"},
     2,
     "",
     "sigilward-cosave: --codepage takes 1250, 1251 or 1252\n" + usage},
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
    // substr cuts at the end of a shorter output instead of throwing, so too little output fails
    // the comparison like a wrong one.
    EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
    // A start of no characters matches any output, so silence has to be checked apart.
    if (c.out.empty()) {
        EXPECT_EQ(run.out, "");
    }
    if (c.err.empty()) {
        EXPECT_EQ(run.err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, InspectorCommandLine, ::testing::ValuesIn(commandLines),
                         [](const auto& p) { return std::string(p.param.name); });

// The help names every exit status the program gives, as the tools readme does.
TEST(InspectorCommandLine, HelpListsTheExitStatuses) {
    const tests::ProgramRun run = runInspector({"--help"});

    EXPECT_EQ(run.status, 0);
    // The last line is given without its line break, so more text may follow it on the same line.
    for (const char* line :
         {"  0  the files are sound\n", "  1  a file is damaged",
          "  2  the command line is wrong\n", "  3  a sound game save with no co-save beside it\n",
          "  4  a file of another runtime than 1.9.32.0"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    for (const std::string& line : tests::linesOf(run.out))
        EXPECT_LE(line.size(), 80u) << "wider than a console window: " << line;
}

// A save is named after the character, in whatever letters the player chose: Windows hands the
// name over in UTF-16, which no ANSI code page holds whole.
TEST(InspectorCommandLine, ReadsASaveNamedInLettersOfAnyScript) {
    tests::TempFolder folder;
    const std::string path = folder.writeUtf8Named(
        u8"Save 7 - Лидия Ωμέγα 東京.skse",
        sim::readFileBytes(SIGILWARD_TEST_DATA "/real-saves/lightly_modded_enderal.skse"));

    const tests::ProgramRun run = runInspector({"--json", path});

    EXPECT_EQ(run.status, 0) << run.err;
    // Parsing throws on bad input, so the text is tried first. This also refuses bytes that are
    // not valid UTF-8, as the name would be if it had passed through an ANSI code page.
    ASSERT_TRUE(json::accept(run.out)) << run.out;
    const json document = json::parse(run.out);
    // The path must come back byte for byte as it was given; the four blocks show that the file
    // behind the name was really read.
    EXPECT_EQ(document["cosave"]["file"], path);
    EXPECT_EQ(document["cosave"]["blocks"].size(), 4u);
}

// The game's save and its co-save carry the character's name alike: either one, named in any
// script, finds the other.
TEST(InspectorCommandLine, FindsASavePairNamedInLettersOfAnyScriptFromEitherFile) {
    // Both files are in place before the first run, in one folder and under one name but for the
    // extension, which is how one leads to the other.
    tests::TempFolder folder;
    const std::string save = folder.writeUtf8Named(
        u8"Save 7 - Лидия Ωμέγα 東京.ess",
        sim::readFileBytes(SIGILWARD_TEST_DATA "/real-saves/lightly_modded_enderal.ess"));
    const std::string cosave = folder.writeUtf8Named(
        u8"Save 7 - Лидия Ωμέγα 東京.skse",
        sim::readFileBytes(SIGILWARD_TEST_DATA "/real-saves/lightly_modded_enderal.skse"));

    // Whichever file is named, the report must be the same: both found, each under its own path,
    // with nothing depending on which was given.
    for (const std::string& given : {save, cosave}) {
        SCOPED_TRACE(given);
        const tests::ProgramRun run = runInspector({"--json", given});

        EXPECT_EQ(run.status, 0) << run.err;
        ASSERT_TRUE(json::accept(run.out)) << run.out;
        const json document = json::parse(run.out);
        EXPECT_EQ(document["cosave"]["file"], cosave);
        EXPECT_EQ(document["cosave"]["found"], true);
        EXPECT_EQ(document["cosave"]["blocks"].size(), 4u);
        EXPECT_EQ(document["gameSave"]["file"], save);
        EXPECT_EQ(document["gameSave"]["found"], true);
        EXPECT_EQ(document["gameSave"]["sound"], true);
        // This name stands inside the save, not in the file's name, which here names another
        // character.
        EXPECT_EQ(document["gameSave"]["header"]["playerName"], "Me");
    }
}

}  // namespace
