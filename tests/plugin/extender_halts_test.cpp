// Where another plug-in of Sigilward's game makes the script extender damage the game: a write
// call during a load at a position past the co-save's end, and opening a record after a load
// that left one open at 2 GB or more. Sigilward makes neither call, so a plug-in of the
// scenario's own makes them; the game halts naming what the real extender does (death tests,
// so Linux only), and where the call is harmless Sigilward's next save and load are as ever.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "inspector/cosave/format.h"
#include "inspector/filebytes/little_endian.h"
#include "sim/base/calling_conventions.h"
#include "tests/support/plugin_session.h"
#include "tests/support/sigilward_entries.h"

namespace {

using session::GameRun;

constexpr sim::PluginHandle other = 2;
constexpr std::uint32_t probe = filebytes::fourCharacterCode("PRBE");
const std::uint32_t strayBytes = 0x01020304;

// The probe's block comes last, after Sigilward's: one record whose header says it holds 8
// bytes. The probe reads its header and then as many bytes as the case says, and appends data.
// Reading 8 takes the position past the end of a file cut after the header: the stream's length
// would be raised there. A file of 8 to 19 bytes leaves the position past its end from the start.
struct AppendCase {
    const char* name;
    bool cutAfterTheHeader;  // the file ends after the probe's record header
    bool shortHeaderOnly;    // the file is only its signature and version, 8 bytes
    std::uint32_t bytesRead;
    bool halts;
};

const AppendCase appendCases[] = {
    {"InsideTheFile", false, false, 4, false},
    {"AtTheFilesEnd", true, false, 0, false},
    {"PastTheFilesEnd", true, false, 4, true},
    {"PastAHeaderOfEightBytes", false, true, 0, true},
};

void PrintTo(const AppendCase& c, std::ostream* out) { *out << c.name; }

const AppendCase* appendCase = nullptr;
bool appendAnswer = false;

void SIM_CDECL readThenAppend(sim::SKSESerializationInterface* cosave) {
    std::uint32_t type = 0, version = 0, length = 0;
    if (cosave->getNextRecordInfo(&type, &version, &length) && appendCase->bytesRead != 0) {
        std::uint8_t read[8] = {};
        cosave->readRecordData(read, appendCase->bytesRead);
    }
    appendAnswer = cosave->writeRecordData(&strayBytes, sizeof strayBytes);
}

class AppendDuringALoad : public ::testing::TestWithParam<AppendCase> {};

TEST_P(AppendDuringALoad, PastTheFilesEndHalts) {
    const AppendCase& c = GetParam();
    appendCase = &c;
    sim::TempHome home;
    GameRun run;
    ASSERT_TRUE(run.start());
    run.extender.admitOtherPlugin(other);
    run.extender.serializationInterface()->setUniqueId(other, probe);
    run.extender.serializationInterface()->setLoadCallback(other, readThenAppend);
    sim::EnchantmentItem* made = run.world.addEnchantment({.formId = 0xFF000800, .cost = 5000});
    sim::CosaveFile file = session::cosaveOf({session::dataRecord({{0xFF000800, 1, 410, 0, 0}})});
    file.blocks.push_back({probe, {sim::makeRecord(probe, 1, {1, 2, 3, 4, 5, 6, 7, 8})}});
    std::vector<std::uint8_t> bytes = sim::encodeCosave(file);
    if (c.cutAfterTheHeader) bytes.resize(bytes.size() - 8);
    if (c.shortHeaderOnly) bytes.resize(8);

    if (c.halts) {
        EXPECT_DEATH(run.extender.loadCosaveBytes(bytes),
                     "the game halts: WriteRecordData during a load at byte [0-9]+, past the "
                     "co-save's end at byte [0-9]+: the write fails, yet the extender raises the "
                     "file's length to that position, and its block loop then reads block "
                     "headers past the real end and calls the load callbacks again and again");
        return;
    }
    EXPECT_TRUE(run.extender.loadCosaveBytes(bytes));
    EXPECT_TRUE(appendAnswer);
    EXPECT_EQ(made->cost, 410u);
    made->cost = 5000;
    run.extender.collectCosave();
    EXPECT_TRUE(run.extender.loadCosaveBytes(run.extender.lastSavedBytes()));
    EXPECT_EQ(made->cost, 410u);
}

INSTANTIATE_TEST_SUITE_P(Positions, AppendDuringALoad, ::testing::ValuesIn(appendCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The probe's block comes last, after Sigilward's, and claims the length the case gives; it
// holds two records, and the probe reads the first one's header only, so the load ends with that
// record open and one record still counted, at the end of the probe's block as its header says.
// Opening a record then, outside a save, closes that record: at 2 GB or more the extender fails
// its assertion on the record's size.
struct OpenCase {
    const char* name;
    std::uint32_t claimedBlockLength;  // 0: the block's own
    bool halts;
};

const OpenCase openCases[] = {
    {"BlockOfItsOwnLength", 0, false},
    {"BlockEndingBelow2GB", 0x7FFF0000, false},
    {"BlockEndingPast2GB", 0x80000000, true},
    {"BlockEndingPast4GB", 0xFFFFFFFF, true},
};

void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

void SIM_CDECL firstHeaderOnly(sim::SKSESerializationInterface* cosave) {
    std::uint32_t type = 0, version = 0, length = 0;
    cosave->getNextRecordInfo(&type, &version, &length);
}

class OpeningAfterALoad : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpeningAfterALoad, ThatLeftARecordOpenAt2GBHalts) {
    const OpenCase& c = GetParam();
    sim::TempHome home;
    GameRun run;
    ASSERT_TRUE(run.start());
    run.extender.admitOtherPlugin(other);
    sim::SKSESerializationInterface* cosave = run.extender.serializationInterface();
    cosave->setUniqueId(other, probe);
    cosave->setLoadCallback(other, firstHeaderOnly);
    sim::EnchantmentItem* made = run.world.addEnchantment({.formId = 0xFF000800, .cost = 5000});
    sim::CosaveFile file = session::cosaveOf({session::dataRecord({{0xFF000800, 1, 410, 0, 0}})});
    file.blocks.push_back({probe, {sim::makeRecord(probe, 1, {}), sim::makeRecord(probe, 1, {})}});
    std::vector<std::uint8_t> bytes = sim::encodeCosave(file);
    const std::size_t probesBlock =
        bytes.size() - cosave::blockHeaderSize - 2 * cosave::recordHeaderSize;
    if (c.claimedBlockLength != 0) filebytes::put32At(bytes, probesBlock + 8, c.claimedBlockLength);
    ASSERT_TRUE(run.extender.loadCosaveBytes(bytes));
    ASSERT_EQ(made->cost, 410u);

    if (c.halts) {
        EXPECT_DEATH(cosave->openRecord(probe, 1),
                     "the game halts: OpenRecord after a load that ended with a record open, its "
                     "block's record count not used up, at a position of 2 GB or more: closing "
                     "that record, the extender fails its assertion that a record is under 2 GB "
                     "\\(chunkSize < 0x80000000\\) and the game crashes");
        return;
    }
    EXPECT_TRUE(cosave->openRecord(probe, 1));
    made->cost = 5000;
    run.extender.collectCosave();
    EXPECT_TRUE(run.extender.loadCosaveBytes(run.extender.lastSavedBytes()));
    EXPECT_EQ(made->cost, 410u);
}

INSTANTIATE_TEST_SUITE_P(Lengths, OpeningAfterALoad, ::testing::ValuesIn(openCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
