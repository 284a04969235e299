// What loading a save does with the plug-in's co-save records: the remembered costs go back
// onto the enchantments that still exist, and the log says how many; damaged or foreign records
// are reported and never crash the game.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/plugin_session.h"
#include "tests/support/sigilward_entries.h"

namespace {

using session::afterBanner;
using session::dataRecord;
using Entry = tests::SigilwardEntry;
using session::GameRun;
using Op = sim::CosaveOp;

const std::string loading = "Initializing...\nLoading...\n";  // the extender reverts first

std::string patchedLine(unsigned count) {
    return "  " + std::to_string(count) + " Enchantment Records Successfully Patched.\n\n";
}

class Loading : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(run.start()); }

    sim::EnchantmentItem* enchantment(std::uint32_t formId, std::uint32_t cost = 5000,
                                      std::uint32_t costFlags = 0) {
        return run.world.addEnchantment({.formId = formId, .cost = cost, .costFlags = costFlags});
    }
    void load(std::vector<sim::CosaveRecord> records) {
        run.extender.clearCosaveCalls();
        run.extender.loadCosave(session::cosaveOf(std::move(records)));
    }
    std::vector<Entry> nextSave() {
        std::vector<Entry> entries;
        const sim::CosaveFile saved = run.extender.collectCosave();
        if (saved.block(tests::sigilwardUniqueId) != nullptr) {
            EXPECT_TRUE(session::savedEntries(saved, entries));
        }
        return entries;
    }
    // The calls made after the GetNextRecordInfo that answered with that record header.
    std::vector<Op> callsAfterHeaderOf(std::uint32_t type, std::uint32_t version) {
        const std::vector<sim::CosaveCall>& calls = run.extender.cosaveCalls();
        std::vector<Op> after;
        bool seen = false;
        for (const sim::CosaveCall& call : calls) {
            if (seen) after.push_back(call.op);
            if (call.op == Op::getNextRecordInfo && call.result == 1 && call.type == type &&
                call.version == version)
                seen = true;
        }
        EXPECT_TRUE(seen) << "the record was never reached";
        return after;
    }

    sim::TempHome home;
    GameRun run;
};

TEST_F(Loading, PutsCostBackAndAddsFlagsKeepingTheGamesOwnBits) {
    sim::EnchantmentItem* a = enchantment(0xFF000800, 9000, 0x30);
    sim::EnchantmentItem* b = enchantment(0xFF000801, 9000, 0x00);
    sim::EnchantmentItem* c = enchantment(0xFF000802, 9000, 0x01);

    load({dataRecord({{0xFF000800, 1, 410, 1, 0x00049BB7},
                      {0xFF000801, 0x6, 52, 0, 0},
                      {0xFF000802, 1, 7, 0, 0}})});

    EXPECT_EQ(a->cost, 410u);
    EXPECT_EQ(a->costFlags, 0x31u);
    EXPECT_EQ(b->cost, 52u);
    EXPECT_EQ(b->costFlags, 0x6u);
    EXPECT_EQ(c->cost, 7u);
    EXPECT_EQ(c->costFlags, 0x1u);
    EXPECT_EQ(afterBanner(home.readLog()), loading + patchedLine(3));
}

TEST_F(Loading, EntriesWithoutAnEnchantmentAreSkippedSilentlyAndDropped) {
    run.world.addOtherForm(0x0001A332);
    sim::EnchantmentItem* kept = enchantment(0xFF000805);
    const Entry keptEntry{0xFF000805, 1, 120, 0, 0};

    load({dataRecord({{0xFF000999, 1, 80, 0, 0}, {0x0001A332, 1, 90, 0, 0}, keptEntry})});

    EXPECT_EQ(kept->cost, 120u);
    EXPECT_EQ(afterBanner(home.readLog()), loading + patchedLine(1));
    EXPECT_EQ(nextSave(), std::vector<Entry>{keptEntry});
}

TEST_F(Loading, NothingPatchedMeansNoCountLine) {
    load({dataRecord({{0xFF000999, 1, 80, 0, 0}}), dataRecord({})});

    EXPECT_EQ(afterBanner(home.readLog()), loading);
    EXPECT_TRUE(nextSave().empty());
}

TEST_F(Loading, TwoEntriesForOneEnchantmentBothCountAndTheSecondIsKept) {
    sim::EnchantmentItem* twice = enchantment(0xFF000810, 9000, 0x10);
    const Entry first{0xFF000810, 0x2, 100, 0, 0};
    const Entry second{0xFF000810, 0x4, 200, 1, 0x00049BB7};

    load({dataRecord({first}), dataRecord({second})});

    EXPECT_EQ(twice->cost, 200u);
    EXPECT_EQ(twice->costFlags, 0x16u);
    EXPECT_EQ(afterBanner(home.readLog()), loading + patchedLine(2));
    EXPECT_EQ(nextSave(), std::vector<Entry>{second});
}

// The file's order is the last session's addresses, not this one's.
TEST_F(Loading, RepeatedEntryAmongOthersOutOfAddressOrderKeepsTheLastAndSavesInAddressOrder) {
    const sim::EnchantmentItem* low = enchantment(0xFF000820);
    const sim::EnchantmentItem* high = enchantment(0xFF000821);
    if (high < low) std::swap(low, high);
    const Entry highFirst{high->form.formId, 1, 300, 0, 0};
    const Entry lowEntry{low->form.formId, 1, 100, 0, 0};
    const Entry highLast{high->form.formId, 1, 333, 0, 0};

    load({dataRecord({highFirst, lowEntry, highLast})});

    EXPECT_EQ(afterBanner(home.readLog()), loading + patchedLine(3));
    EXPECT_EQ(nextSave(), (std::vector<Entry>{lowEntry, highLast}));
}

TEST_F(Loading, EmptyRecordReadsNothingAndReadingGoesOn) {
    sim::EnchantmentItem* after = enchantment(0xFF000820);

    load({dataRecord({}), dataRecord({{0xFF000820, 1, 33, 0, 0}})});

    EXPECT_EQ(after->cost, 33u);
    EXPECT_EQ(session::operations(run.extender.cosaveCalls()),
              (std::vector<Op>{Op::getNextRecordInfo, Op::getNextRecordInfo, Op::readRecordData,
                               Op::getNextRecordInfo}));
    EXPECT_EQ(afterBanner(home.readLog()), loading + patchedLine(1));
}

// A save with no block of the plug-in's: the host calls its load callback after the blocks,
// the reading state as the last block left it. That block's plug-in is not installed, so its
// records are still to come, and the header the plug-in is shown is the last one the host read,
// the extender's own last record. Other plug-ins' 'DATA' records never reach the plug-in.
TEST_F(Loading, WithoutABlockThePluginIsShownTheLastHeaderReadAndChangesNothing) {
    sim::EnchantmentItem* made = enchantment(0xFF000880, 9000);
    sim::CosaveFile file;
    file.blocks.push_back(sim::extenderBlock({"Skyrim.esm"}));
    file.blocks.push_back({sim::fourCharacterCode("ABCD"),
                           {dataRecord({{0xFF000880, 1, 88, 0, 0}}), dataRecord({}),
                            dataRecord({{0xFF000880, 1, 89, 0, 0}})}});
    ASSERT_EQ(file.blocks[0].records.back().type, sim::fourCharacterCode("____"));
    run.extender.clearCosaveCalls();

    EXPECT_TRUE(run.extender.loadCosave(file));

    EXPECT_EQ(made->cost, 9000u);
    EXPECT_EQ(afterBanner(home.readLog()),
              loading + "Error Reading From Cosave: UNHANDLED TYPE 5F5F5F5F, Aborting...\n\n");
    const std::vector<sim::CosaveCall>& calls = run.extender.cosaveCalls();
    ASSERT_EQ(session::operations(calls), std::vector<Op>{Op::getNextRecordInfo});
    EXPECT_EQ(calls[0].result, 1u) << "three records of the other block are still counted";
    EXPECT_EQ(calls[0].type, sim::fourCharacterCode("____"));
    EXPECT_EQ(calls[0].length, 0u);
}

// A block whose header claims far more records than it holds. Past the end of the file the
// host shows the last header again, emptied by the reads, each time it is asked; the second
// empty one in a row ends the load instead of billions of rounds.
TEST_F(Loading, OverlongRecordCountEndsAtTheSecondEmptyHeader) {
    sim::EnchantmentItem* a = enchantment(0xFF000890);
    sim::EnchantmentItem* b = enchantment(0xFF000891);
    sim::CosaveFile file =
        session::cosaveOf({dataRecord({{0xFF000890, 1, 91, 0, 0}, {0xFF000891, 1, 92, 0, 0}})});
    file.blocks.back().claimedRecordCount = 4000000000u;
    run.extender.clearCosaveCalls();
    const auto began = std::chrono::steady_clock::now();

    run.extender.loadCosave(file);

    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(2));
    EXPECT_EQ(a->cost, 91u);
    EXPECT_EQ(b->cost, 92u);
    EXPECT_EQ(afterBanner(home.readLog()), loading + patchedLine(2));
    EXPECT_EQ(session::operations(run.extender.cosaveCalls()),
              (std::vector<Op>{Op::getNextRecordInfo, Op::readRecordData, Op::readRecordData,
                               Op::getNextRecordInfo, Op::getNextRecordInfo}));
}

// An entry whose conditionsCopied is neither 0 nor 1 is none the plug-in wrote: the bytes the
// host gave are not the plug-in's, and nothing after them can be trusted.
TEST_F(Loading, EntryThePluginCannotHaveWrittenEndsTheLoad) {
    sim::EnchantmentItem* before = enchantment(0xFF0008A0);
    sim::EnchantmentItem* foreign = enchantment(0xFF0008A1);
    sim::EnchantmentItem* after = enchantment(0xFF0008A2);

    load({dataRecord({{0xFF0008A0, 1, 161, 1, 0x00049BB7},
                      {0xFF0008A1, 1, 162, 2, 0x00049BB7},
                      {0xFF0008A2, 1, 163, 0, 0}})});

    EXPECT_EQ(before->cost, 161u);
    EXPECT_EQ(foreign->cost, 5000u);
    EXPECT_EQ(after->cost, 5000u);
    EXPECT_EQ(
        afterBanner(home.readLog()),
        loading +
            "Error Reading From Cosave: INVALID CHUNK SIZE (20 Expected 20) -- Data Entry Will Be Skipped.\n" +
            patchedLine(1));
}

struct AbortCase {
    const char* name;
    std::uint32_t type;
    std::uint32_t version;
    std::string line;
};

const AbortCase abortCases[] = {
    // The type is judged before the version.
    {"foreignType", 0x41424344, 2,
     "Error Reading From Cosave: UNHANDLED TYPE 41424344, Aborting...\n\n"},
    {"typeZeroPaddedUpperCase", 0x00C0FFEE, 1,
     "Error Reading From Cosave: UNHANDLED TYPE 00C0FFEE, Aborting...\n\n"},
    {"dataVersion2", 0x44415441, 2,
     "Error Reading From Cosave: UNKNOWN DATA VERSION 2, Aborting...\n\n"},
    {"dataVersion0", 0x44415441, 0,
     "Error Reading From Cosave: UNKNOWN DATA VERSION 0, Aborting...\n\n"},
    {"dataVersionUnsigned", 0x44415441, 0xFFFFFFFF,
     "Error Reading From Cosave: UNKNOWN DATA VERSION 4294967295, Aborting...\n\n"},
};

void PrintTo(const AbortCase& c, std::ostream* out) { *out << c.name; }

class LoadingAborts : public Loading, public ::testing::WithParamInterface<AbortCase> {};

TEST_P(LoadingAborts, KeepsWhatCameBeforeAndReadsNothingAfter) {
    const AbortCase& c = GetParam();
    sim::EnchantmentItem* before = enchantment(0xFF000830, 9000);
    sim::EnchantmentItem* inside = enchantment(0xFF000831, 9000);
    sim::EnchantmentItem* after = enchantment(0xFF000832, 9000);
    const Entry beforeEntry{0xFF000830, 1, 11, 0, 0};

    load({dataRecord({beforeEntry}),
          sim::makeRecord(c.type, c.version, tests::encodeEntries({{0xFF000831, 1, 22, 0, 0}})),
          dataRecord({{0xFF000832, 1, 33, 0, 0}})});

    EXPECT_EQ(before->cost, 11u);
    EXPECT_EQ(inside->cost, 9000u);
    EXPECT_EQ(after->cost, 9000u);
    EXPECT_EQ(afterBanner(home.readLog()), loading + c.line);
    EXPECT_TRUE(callsAfterHeaderOf(c.type, c.version).empty());
    EXPECT_EQ(nextSave(), std::vector<Entry>{beforeEntry});
}

INSTANTIATE_TEST_SUITE_P(Records, LoadingAborts, ::testing::ValuesIn(abortCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A record whose length is no whole number of entries: the last, partial entry is reported
// once and the next record is still read.
TEST_F(Loading, PartialEntryIsReportedOnceAndTheNextRecordIsRead) {
    sim::EnchantmentItem* a = enchantment(0xFF000840);
    sim::EnchantmentItem* b = enchantment(0xFF000841);
    sim::EnchantmentItem* next = enchantment(0xFF000842);
    std::vector<std::uint8_t> bytes =
        tests::encodeEntries({{0xFF000840, 1, 41, 0, 0}, {0xFF000841, 1, 42, 0, 0}});
    bytes.insert(bytes.end(), {0x42, 0x08, 0x00, 0xFF, 0x01});
    ASSERT_EQ(bytes.size(), 45u);

    load({sim::makeRecord(tests::sigilwardRecordType, 1, bytes),
          dataRecord({{0xFF000842, 1, 43, 0, 0}})});

    EXPECT_EQ(a->cost, 41u);
    EXPECT_EQ(b->cost, 42u);
    EXPECT_EQ(next->cost, 43u);
    EXPECT_EQ(
        afterBanner(home.readLog()),
        loading +
            "Error Reading From Cosave: INVALID CHUNK SIZE (5 Expected 20) -- Data Entry Will Be Skipped.\n" +
            patchedLine(3));
}

// A damaged co-save whose record header claims far more than the record holds. The host hands
// out the bytes of whatever follows in the file, then, past its end, reads that copy nothing
// yet report success. Only the entries the record really holds are applied; the first entry
// that cannot be one the plug-in wrote is reported once and ends the load, a few reads in.
struct OverlongCase {
    const char* name;
    bool recordFollows;      // in the same block, after the damaged one
    std::uint32_t reported;  // bytes of the bad entry the file gave, as far as can be told
};

const OverlongCase overlongCases[] = {
    {"LastInTheFile", false, 0},
    // The next record's header and its entry's first bytes are read as one more entry.
    {"BeforeAnotherRecord", true, 20},
};

void PrintTo(const OverlongCase& c, std::ostream* out) { *out << c.name; }

class OverlongRecord : public Loading, public ::testing::WithParamInterface<OverlongCase> {};

TEST_P(OverlongRecord, OnlyItsOwnEntriesAreAppliedAndTheLoadEndsAtOnce) {
    const OverlongCase& c = GetParam();
    sim::EnchantmentItem* a = enchantment(0xFF000850);
    sim::EnchantmentItem* b = enchantment(0xFF000851);
    sim::EnchantmentItem* next = enchantment(0xFF000852);
    sim::CosaveRecord damaged = dataRecord({{0xFF000850, 1, 51, 0, 0}, {0xFF000851, 1, 52, 0, 0}});
    damaged.length = 4000000000u;
    std::vector<sim::CosaveRecord> records{damaged};
    if (c.recordFollows) records.push_back(dataRecord({{0xFF000852, 1, 53, 0, 0}}));
    const auto began = std::chrono::steady_clock::now();

    load(records);

    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(2));
    EXPECT_EQ(a->cost, 51u);
    EXPECT_EQ(b->cost, 52u);
    EXPECT_EQ(next->cost, 5000u);
    EXPECT_EQ(afterBanner(home.readLog()),
              loading + "Error Reading From Cosave: INVALID CHUNK SIZE (" +
                  std::to_string(c.reported) + " Expected 20) -- Data Entry Will Be Skipped.\n" +
                  patchedLine(2));
    EXPECT_EQ(session::operations(run.extender.cosaveCalls()),
              (std::vector<Op>{Op::getNextRecordInfo, Op::readRecordData, Op::readRecordData,
                               Op::readRecordData}));
}

INSTANTIATE_TEST_SUITE_P(Records, OverlongRecord, ::testing::ValuesIn(overlongCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
