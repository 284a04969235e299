// What the script extender itself does around Sigilward's co-save: the list of data files at
// the head of its own block, loads of a co-save it cannot use, which call no load callback but
// revert every plug-in first, loads of one whose header stops after its version, its own load
// callback among the plug-ins' at a load, and the crash of the game where a damaged own block
// makes it crash, and where it does not.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "inspector/filebytes/little_endian.h"
#include "sim/base/calling_conventions.h"
#include "tests/support/plugin_session.h"
#include "tests/support/sigilward_entries.h"

namespace {

using session::afterBanner;
using session::GameRun;

// The data-file list holds every file the game knows of; the extender's 'MODS' record only the
// ones it loaded, in load order.
TEST(ExtendersBlock, ListsTheDataFilesTheGameLoadedAheadOfSigilwardsBlock) {
    sim::TempHome home;
    GameRun run;
    ASSERT_TRUE(run.start());
    run.world.setDataFiles(
        {"Skyrim.esm", "Update.esm", "Unticked.esp", "Dawnguard.esm", "Unticked Too.esp"});
    run.world.setDataFileLoaded("Unticked.esp", false);
    run.world.setDataFileLoaded("Unticked Too.esp", false);
    run.world.addEnchantment({.formId = 0xFF000800});
    const tests::SigilwardEntry entry{0xFF000800, 1, 410, 0, 0};
    run.extender.loadCosave(session::cosaveOf({session::dataRecord({entry})}));

    run.extender.collectCosave();

    const sim::CosaveReading onDisk = sim::decodeCosave(run.extender.lastSavedBytes());
    ASSERT_TRUE(onDisk.problems.empty()) << onDisk.problems.front();
    ASSERT_EQ(onDisk.file.blocks.size(), 2u);
    const sim::CosaveRecord& modList = onDisk.file.blocks[0].records.at(0);
    ASSERT_EQ(modList.type, sim::modListRecord);
    EXPECT_EQ(sim::decodeModList(modList.data),
              (std::vector<std::string>{"Skyrim.esm", "Update.esm", "Dawnguard.esm"}));
    std::vector<tests::SigilwardEntry> saved;
    ASSERT_TRUE(session::savedEntries(onDisk.file, saved));
    EXPECT_EQ(saved, std::vector<tests::SigilwardEntry>{entry});
}

// A co-save the extender cannot use: no file beside the save, or a header it refuses.
struct UnusableCase {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    bool fileExists;
};

void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

const UnusableCase unusableCases[] = {
    {"NoCosaveFile", [](std::vector<std::uint8_t>&) {}, false},
    {"HeaderCutInItsVersion", [](std::vector<std::uint8_t>& b) { b.resize(7); }, true},
    {"SignatureSKSF", [](std::vector<std::uint8_t>& b) { b[3] = 'F'; }, true},
    {"FormatVersion0", [](std::vector<std::uint8_t>& b) { put32(b, 4, 0); }, true},
    {"FormatVersion2", [](std::vector<std::uint8_t>& b) { put32(b, 4, 2); }, true},
};

void PrintTo(const UnusableCase& c, std::ostream* out) { *out << c.name; }

class UnusableCosave : public ::testing::TestWithParam<UnusableCase> {};

// A game that loaded a sound co-save, which gave its one enchantment the cost 410, and then set
// that cost back to 5000: a later load that applies nothing leaves it at 5000.
struct AfterASoundLoad {
    AfterASoundLoad() {
        const bool started = run.start();
        made = run.world.addEnchantment({.formId = 0xFF000800, .cost = 5000});
        loaded = started && run.extender.loadCosave(sound);
        made->cost = 5000;
    }

    sim::TempHome home;
    GameRun run;
    const sim::CosaveFile sound =
        session::cosaveOf({session::dataRecord({{0xFF000800, 1, 410, 0, 0}})});
    sim::EnchantmentItem* made = nullptr;
    bool loaded = false;
};

// Sigilward's revert forgets what the last load gave it, so the next save holds no block of
// its; its load callback never runs, and the enchantment keeps the cost the game gave it.
TEST_P(UnusableCosave, RevertsSigilwardAndCallsNoLoadCallback) {
    const UnusableCase& c = GetParam();
    AfterASoundLoad game;
    ASSERT_TRUE(game.loaded);
    auto& [home, run, sound, made, loaded] = game;
    const std::string save = home.file("Save 2.ess");
    if (c.fileExists) {
        std::vector<std::uint8_t> bytes = sim::encodeCosave(sound);
        c.damage(bytes);
        ASSERT_TRUE(sim::writeFileBytes(sim::ScriptExtender::cosavePathFor(save), bytes));
    }
    const std::string logBefore = home.readLog();
    run.extender.clearCosaveCalls();

    EXPECT_FALSE(run.extender.loadGame(save));

    EXPECT_EQ(home.readLog(), logBefore + "Initializing...\n");
    EXPECT_TRUE(run.extender.cosaveCalls().empty());
    EXPECT_TRUE(run.extender.loadCallbackStarts().empty());
    EXPECT_EQ(made->cost, 5000u);
    EXPECT_EQ(run.extender.collectCosave().block(tests::sigilwardUniqueId), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableCosave, ::testing::ValuesIn(unusableCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A file of 8 to 19 bytes that begins with the signature and a sound version: the extender never
// reads the rest of the header. It reverts every plug-in and calls every load callback, its own
// among them, and each finds no record. Sigilward, reverted, logs its load and patches nothing.
class HeaderCutAfterItsVersion : public ::testing::TestWithParam<std::size_t> {};

TEST_P(HeaderCutAfterItsVersion, CallsSigilwardsLoadWhichFindsNoRecord) {
    AfterASoundLoad game;
    ASSERT_TRUE(game.loaded);
    auto& [home, run, sound, made, loaded] = game;
    std::vector<std::uint8_t> bytes = sim::encodeCosave(sound);
    bytes.resize(GetParam());
    const std::string save = home.file("Save 2.ess");
    ASSERT_TRUE(sim::writeFileBytes(sim::ScriptExtender::cosavePathFor(save), bytes));
    const std::string logBefore = home.readLog();
    run.extender.clearCosaveCalls();

    EXPECT_TRUE(run.extender.loadGame(save));

    EXPECT_EQ(home.readLog(), logBefore + "Initializing...\nLoading...\n");
    EXPECT_EQ(run.extender.loadCallbackStarts(), std::vector<std::size_t>{0});
    ASSERT_EQ(run.extender.cosaveCalls().size(), 1u);
    EXPECT_EQ(run.extender.cosaveCalls()[0].op, sim::CosaveOp::getNextRecordInfo);
    EXPECT_EQ(run.extender.cosaveCalls()[0].result, 0u);
    EXPECT_EQ(made->cost, 5000u);
    EXPECT_EQ(run.extender.collectCosave().block(tests::sigilwardUniqueId), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HeaderCutAfterItsVersion, ::testing::Values(8, 12, 16, 19),
                         [](const auto& p) { return std::to_string(p.param) + "Bytes"; });

const std::string loading = "Initializing...\nLoading...\n";
const std::string patchedOne = "  1 Enchantment Records Successfully Patched.\n\n";
constexpr std::uint32_t notInstalled = filebytes::fourCharacterCode("ABCD");

// A co-save without a block of the extender's: its own load runs first among the load callbacks
// without a block and uses up the count the last block left. That block is another plug-in's,
// which read one record's header and stopped; Sigilward, called after the extender, finds no
// record, as the host answers, and changes nothing.
void SIM_CDECL firstHeaderOnly(sim::SKSESerializationInterface* cosave) {
    std::uint32_t type = 0, version = 0, length = 0;
    cosave->getNextRecordInfo(&type, &version, &length);
}

TEST(ExtendersOwnLoad, WithoutItsBlockUsesUpTheLastBlocksCountBeforeSigilwardsLoad) {
    constexpr sim::PluginHandle other = 2;
    sim::TempHome home;
    GameRun run;
    ASSERT_TRUE(run.start());
    run.extender.admitOtherPlugin(other);
    run.extender.serializationInterface()->setUniqueId(other, notInstalled);
    run.extender.serializationInterface()->setLoadCallback(other, firstHeaderOnly);
    const sim::EnchantmentItem* made =
        run.world.addEnchantment({.formId = 0xFF000800, .cost = 5000});
    sim::CosaveFile file;
    file.blocks.push_back({notInstalled,
                           {session::dataRecord({{0xFF000800, 1, 410, 0, 0}}),
                            session::dataRecord({{0xFF000800, 1, 411, 0, 0}})}});
    run.extender.clearCosaveCalls();

    EXPECT_TRUE(run.extender.loadCosave(file));

    EXPECT_EQ(afterBanner(home.readLog()), loading);
    ASSERT_EQ(run.extender.loadCallbackStarts(), (std::vector<std::size_t>{0, 1}));
    const sim::CosaveCall& sigilwards = run.extender.cosaveCalls().at(1);
    EXPECT_EQ(sigilwards.op, sim::CosaveOp::getNextRecordInfo);
    EXPECT_EQ(sigilwards.result, 0u);
    EXPECT_EQ(made->cost, 5000u);
}

// After the extender's own load the header shown past the end of the file is its last record's,
// with what its reader left unread of it. Its block is followed by one of a plug-in that is not
// installed, under whose count Sigilward, without a block, is shown that header. Sigilward
// reports a record of another type; of a record of its own type it reads what the header says is
// left, gets nothing from past the end of the file, and reports that. It changes nothing.
struct LeftOverCase {
    const char* name;
    sim::CosaveRecord lastRecord;  // of the extender's block, after its list of data files
    std::uint32_t lengthShown;
    std::string logAfterLoading;
};

std::vector<std::uint8_t> modListWithSpareBytes() {
    std::vector<std::uint8_t> data = sim::encodeModList({"Skyrim.esm"});
    data.insert(data.end(), {1, 2, 3, 4, 5, 6});
    return data;
}

const LeftOverCase leftOverCases[] = {
    // The reader of 'MODS' reads its names and leaves the rest.
    {"DataFileListWithBytesPastItsNames",
     sim::makeRecord(sim::modListRecord, sim::modListVersion, modListWithSpareBytes()), 6,
     "Error Reading From Cosave: UNHANDLED TYPE 4D4F4453, Aborting...\n\n"},
    // A record of a type the extender has no reader for stays unread.
    {"RecordOfATypeItHasNoReaderFor", session::dataRecord({{0xFF000800, 1, 410, 0, 0}}), 20,
     "Error Reading From Cosave: INVALID CHUNK SIZE (0 Expected 20) -- Data Entry Will Be "
     "Skipped.\n"},
    // Its readers of the last record and of a registration kind's end read nothing of them.
    {"LastRecordHoldingBytes", sim::makeRecord(filebytes::fourCharacterCode("____"), 1, {1, 2, 3}),
     3, "Error Reading From Cosave: UNHANDLED TYPE 5F5F5F5F, Aborting...\n\n"},
    {"RegistrationsEndHoldingBytes",
     sim::makeRecord(filebytes::fourCharacterCode("REGE"), 1, {1, 2, 3, 4, 5}), 5,
     "Error Reading From Cosave: UNHANDLED TYPE 52454745, Aborting...\n\n"},
};

void PrintTo(const LeftOverCase& c, std::ostream* out) { *out << c.name; }

class HeaderAfterTheExtendersLoad : public ::testing::TestWithParam<LeftOverCase> {};

TEST_P(HeaderAfterTheExtendersLoad, ShowsWhatItsReaderLeftUnread) {
    const LeftOverCase& c = GetParam();
    sim::TempHome home;
    GameRun run;
    ASSERT_TRUE(run.start());
    const sim::EnchantmentItem* made =
        run.world.addEnchantment({.formId = 0xFF000800, .cost = 5000});
    sim::CosaveFile file;
    file.blocks.push_back(sim::extenderBlock({"Skyrim.esm"}));
    file.blocks[0].records.push_back(c.lastRecord);
    file.blocks.push_back({notInstalled, {sim::makeRecord(notInstalled, 1, {})}});
    run.extender.clearCosaveCalls();

    EXPECT_TRUE(run.extender.loadCosave(file));

    const sim::CosaveCall& shown = run.extender.cosaveCalls().at(0);
    EXPECT_EQ(shown.op, sim::CosaveOp::getNextRecordInfo);
    EXPECT_EQ(shown.result, 1u);
    EXPECT_EQ(shown.type, c.lastRecord.type);
    EXPECT_EQ(shown.length, c.lengthShown);
    EXPECT_EQ(afterBanner(home.readLog()), loading + c.logAfterLoading);
    EXPECT_EQ(made->cost, 5000u);
}

INSTANTIATE_TEST_SUITE_P(Records, HeaderAfterTheExtendersLoad, ::testing::ValuesIn(leftOverCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A damaged record of the extender's own block crashes the game in its own load, before any
// plug-in's load callback runs; the load ends there. Sigilward was reverted, as at every load,
// and nothing else happened to it.
struct CrashCase {
    const char* name;
    std::function<void(sim::CosaveBlock& own)> damage;
    std::string crash;
};

sim::CosaveRecord& ownRecord(sim::CosaveBlock& own, const char (&type)[5]) {
    for (sim::CosaveRecord& record : own.records)
        if (record.type == filebytes::fourCharacterCode(type)) return record;
    throw std::logic_error("no such record in the extender's block");
}

void setData(sim::CosaveRecord& record, std::vector<std::uint8_t> data) {
    record.data = std::move(data);
    record.length = static_cast<std::uint32_t>(record.data.size());
}

std::vector<std::uint8_t> bytesOf(std::initializer_list<std::uint32_t> numbers) {
    std::vector<std::uint8_t> out;
    for (std::uint32_t number : numbers) filebytes::put32(out, number);
    return out;
}

const std::string ownBlock = "the game crashes reading the script extender's own block: ";

std::vector<std::uint8_t> modListWithNameLength(std::uint16_t length) {
    std::vector<std::uint8_t> data = sim::encodeModList({"Skyrim.esm"});
    data[1] = static_cast<std::uint8_t>(length);
    data[2] = static_cast<std::uint8_t>(length >> 8);
    return data;
}

const CrashCase crashCases[] = {
    {"ModsNameLongerThanTheBuffer",
     [](sim::CosaveBlock& own) {
         setData(ownRecord(own, "MODS"), sim::encodeModList({std::string(300, 'A')}));
     },
     ownBlock + "name 1 of its 'MODS' record is 300 bytes long, and it and the zero after it are "
                "written into a buffer of 260 bytes on the game's stack, past its end"},
    // The zero after the name lands past the buffer although the record holds no name at all.
    {"ModsNameOf260PastItsRecord",
     [](sim::CosaveBlock& own) { setData(ownRecord(own, "MODS"), modListWithNameLength(260)); },
     ownBlock + "name 1 of its 'MODS' record is 260 bytes long, and it and the zero after it are "
                "written into a buffer of 260 bytes"},
    {"WlstOf2Bytes",
     [](sim::CosaveBlock& own) {
         setData(ownRecord(own, "WLST"), {0, 0});
     },
     ownBlock + "its 'WLST' record holds 2 bytes: its reader's loop reads past the block and the "
                "extender fails an assertion"},
    {"WlstOf8Bytes",
     [](sim::CosaveBlock& own) {
         setData(ownRecord(own, "WLST"), bytesOf({0, 0}));
     },
     ownBlock + "its 'WLST' record holds 8 bytes"},
};

void PrintTo(const CrashCase& c, std::ostream* out) { *out << c.name; }

class DamagedOwnBlock : public ::testing::TestWithParam<CrashCase> {};

TEST_P(DamagedOwnBlock, CrashesTheGameBeforeAnyLoadCallback) {
    const CrashCase& c = GetParam();
    sim::TempHome home;
    GameRun run;
    ASSERT_TRUE(run.start());
    sim::EnchantmentItem* made = run.world.addEnchantment({.formId = 0xFF000800, .cost = 5000});
    ASSERT_TRUE(run.extender.loadCosave(
        session::cosaveOf({session::dataRecord({{0xFF000800, 1, 410, 0, 0}})})));
    made->cost = 5000;
    sim::CosaveFile damaged =
        session::cosaveOf({session::dataRecord({{0xFF000800, 1, 420, 0, 0}})});
    c.damage(damaged.blocks.front());
    const std::string logBefore = home.readLog();
    run.extender.clearCosaveCalls();

    const sim::LoadResult result =
        run.extender.loadCosaveBytesTellingACrash(sim::encodeCosave(damaged));

    EXPECT_EQ(result.end, sim::LoadEnd::gameCrashed);
    EXPECT_EQ(result.crash.substr(0, c.crash.size()), c.crash);
    EXPECT_TRUE(run.extender.loadCallbackStarts().empty());
    EXPECT_TRUE(run.extender.cosaveCalls().empty());
    EXPECT_EQ(home.readLog(), logBefore + "Initializing...\n");
    EXPECT_EQ(made->cost, 5000u);
    EXPECT_EQ(run.extender.collectCosave().block(tests::sigilwardUniqueId), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Records, DamagedOwnBlock, ::testing::ValuesIn(crashCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Damage the extender's own load reads past without harm: every read is cut to its record, its
// readers of 'OBMG' and 'FUNQ' fail no assertion whatever their count, and its 'WLST' reader
// reads any record but one of 2 to 8 bytes. Sigilward's block after it loads as ever.
struct HarmlessCase {
    const char* name;
    std::function<void(sim::CosaveBlock& own)> damage;
};

const HarmlessCase harmlessCases[] = {
    {"ModsNamePastItsRecord",
     [](sim::CosaveBlock& own) {
         std::vector<std::uint8_t> data = sim::encodeModList({"Skyrim.esm", "Update.esm"});
         data[13] = 40;  // the second name's length
         setData(ownRecord(own, "MODS"), data);
     }},
    {"ModsNameOf259PastItsRecord",
     [](sim::CosaveBlock& own) { setData(ownRecord(own, "MODS"), modListWithNameLength(259)); }},
    {"ModsCountPastItsNames",
     [](sim::CosaveBlock& own) {
         std::vector<std::uint8_t> data = sim::encodeModList({"Skyrim.esm", "Update.esm"});
         data[0] = 3;
         setData(ownRecord(own, "MODS"), data);
     }},
    {"ModsEmpty", [](sim::CosaveBlock& own) { setData(ownRecord(own, "MODS"), {}); }},
    {"ObmgCountPastItsRecord",
     [](sim::CosaveBlock& own) {
         setData(ownRecord(own, "OBMG"), bytesOf({5, 0}));
     }},
    {"ObmgCountOfAllBits",
     [](sim::CosaveBlock& own) { setData(ownRecord(own, "OBMG"), bytesOf({0xFFFFFFFF})); }},
    {"ObmgTooShortForItsCount",
     [](sim::CosaveBlock& own) {
         setData(ownRecord(own, "OBMG"), {1, 0});
     }},
    {"FunqCountPastItsRecord",
     [](sim::CosaveBlock& own) { setData(ownRecord(own, "FUNQ"), bytesOf({1})); }},
    {"WlstEmpty", [](sim::CosaveBlock& own) { setData(ownRecord(own, "WLST"), {}); }},
    {"WlstOf1Byte", [](sim::CosaveBlock& own) { setData(ownRecord(own, "WLST"), {9}); }},
    {"WlstOf9Bytes",
     [](sim::CosaveBlock& own) {
         setData(ownRecord(own, "WLST"), {9, 0, 0, 0, 0, 0, 0, 0, 0});
     }},
    {"WlstCountPastItsRecord",
     [](sim::CosaveBlock& own) {
         setData(ownRecord(own, "WLST"), bytesOf({9, 0, 0}));
     }},
};

void PrintTo(const HarmlessCase& c, std::ostream* out) { *out << c.name; }

class HarmlessOwnRecord : public ::testing::TestWithParam<HarmlessCase> {};

TEST_P(HarmlessOwnRecord, LeavesSigilwardsLoadAsEver) {
    sim::TempHome home;
    GameRun run;
    ASSERT_TRUE(run.start());
    const sim::EnchantmentItem* made =
        run.world.addEnchantment({.formId = 0xFF000800, .cost = 5000});
    sim::CosaveFile damaged =
        session::cosaveOf({session::dataRecord({{0xFF000800, 1, 420, 0, 0}})});
    GetParam().damage(damaged.blocks.front());

    const sim::LoadResult result =
        run.extender.loadCosaveBytesTellingACrash(sim::encodeCosave(damaged));

    EXPECT_EQ(result.end, sim::LoadEnd::loaded) << result.crash;
    EXPECT_EQ(run.extender.loadCallbackStarts().size(), 1u);
    EXPECT_EQ(afterBanner(home.readLog()), loading + patchedOne);
    EXPECT_EQ(made->cost, 420u);
}

INSTANTIATE_TEST_SUITE_P(Records, HarmlessOwnRecord, ::testing::ValuesIn(harmlessCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Without a block of the extender's, its own load runs among the load callbacks without a block,
// after those of the blocks: a crash there comes after Sigilward's load. The file's last block
// claims a record it does not hold, and the file ends nine bytes on, in a header that names
// 'WLST' and whose length's first byte is 5 (its other bytes stay those of the last header read,
// Sigilward's, read to its end): the extender reads a 'WLST' record of 5 bytes.
TEST(ExtendersOwnLoad, CrashingAfterTheBlocksComesAfterSigilwardsLoad) {
    sim::TempHome home;
    GameRun run;
    ASSERT_TRUE(run.start());
    const sim::EnchantmentItem* made =
        run.world.addEnchantment({.formId = 0xFF000800, .cost = 5000});
    sim::CosaveFile file;
    file.blocks.push_back(
        {tests::sigilwardUniqueId, {session::dataRecord({{0xFF000800, 1, 410, 0, 0}})}});
    file.blocks.push_back({notInstalled, {}, 1});
    std::vector<std::uint8_t> bytes = sim::encodeCosave(file);
    filebytes::put32(bytes, filebytes::fourCharacterCode("WLST"));
    filebytes::put32(bytes, 1);
    bytes.push_back(5);

    const sim::LoadResult result = run.extender.loadCosaveBytesTellingACrash(bytes);

    EXPECT_EQ(result.end, sim::LoadEnd::gameCrashed);
    EXPECT_EQ(result.crash,
              "the game crashes in the script extender's own load, reading the records the last "
              "block left: its 'WLST' record holds 5 bytes: its reader's loop reads past the block "
              "and the extender fails an assertion");
    EXPECT_EQ(run.extender.loadCallbackStarts().size(), 1u);
    EXPECT_EQ(afterBanner(home.readLog()), loading + patchedOne);
    EXPECT_EQ(made->cost, 410u);
}

}  // namespace
