// What the plug-in puts into the co-save when the game is saved: one 'DATA' record of 20-byte
// entries in the order of the enchantments' addresses, or nothing at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/plugin_session.h"
#include "tests/support/sigilward_entries.h"

namespace {

using session::afterBanner;
using Entry = tests::SigilwardEntry;
using session::GameRun;
using Op = sim::CosaveOp;

class Saving : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(run.start()); }

    // Gets entries into the plug-in's table the way a loaded save does.
    void loadEntries(const std::vector<Entry>& entries) {
        run.extender.loadCosave(session::cosaveOf({session::dataRecord(entries)}));
    }

    sim::TempHome home;
    GameRun run;
};

TEST_F(Saving, EmptyTableLogsSavingAndWritesNoBlock) {
    run.extender.newGame();
    run.extender.clearCosaveCalls();

    const sim::CosaveFile saved = run.extender.collectCosave();

    EXPECT_EQ(saved.block(tests::sigilwardUniqueId), nullptr);
    EXPECT_TRUE(run.extender.cosaveCalls().empty());
    EXPECT_EQ(afterBanner(home.readLog()), "Initializing...\nSaving...\n");
}

TEST_F(Saving, RefusedRecordWritesAndLogsNothingMoreAndKeepsTheTable) {
    run.world.addEnchantment({.formId = 0x0A000001});
    const Entry entry{0x0A000001, 1, 250, 0, 0};
    loadEntries({entry});
    const std::string logBeforeSave = home.readLog();
    run.extender.clearCosaveCalls();
    run.extender.setOpenRecordRefuses(true);

    const sim::CosaveFile refused = run.extender.collectCosave();

    EXPECT_EQ(refused.block(tests::sigilwardUniqueId), nullptr);
    EXPECT_EQ(session::operations(run.extender.cosaveCalls()), std::vector<Op>{Op::openRecord});
    EXPECT_EQ(home.readLog(), logBeforeSave + "Saving...\n");

    run.extender.setOpenRecordRefuses(false);
    std::vector<Entry> written;
    ASSERT_TRUE(session::savedEntries(run.extender.collectCosave(), written));
    EXPECT_EQ(written, std::vector<Entry>{entry});
}

// The game hands out the enchantments at addresses unrelated to their form ids; the record
// follows the addresses.
TEST_F(Saving, WritesOneDataRecordOfEntriesInEnchantmentAddressOrder) {
    const std::uint32_t ids[] = {0x0A000300, 0x0A000100, 0x0A000200, 0x0A000400};
    std::vector<std::pair<const sim::EnchantmentItem*, Entry>> byAddress;
    std::vector<Entry> inFormIdOrder;
    for (std::uint32_t id : ids) {
        const sim::EnchantmentItem* enchantment = run.world.addEnchantment({.formId = id});
        // Every field distinct and every byte of it distinct, so a field out of place or a
        // byte out of order shows.
        const Entry entry{id, 0x01000001u | (id << 4), 0x11223300u + (id & 0xFF), id & 1u,
                          0x00012300u + (id >> 8 & 0xFF)};
        byAddress.emplace_back(enchantment, entry);
        inFormIdOrder.push_back(entry);
    }
    std::sort(inFormIdOrder.begin(), inFormIdOrder.end(),
              [](const Entry& a, const Entry& b) { return a.formId < b.formId; });
    std::sort(byAddress.begin(), byAddress.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Entry> inAddressOrder;
    for (const auto& [enchantment, entry] : byAddress) inAddressOrder.push_back(entry);
    ASSERT_NE(inAddressOrder, inFormIdOrder) << "the world should scatter the ids";
    loadEntries(inFormIdOrder);
    run.extender.clearCosaveCalls();

    const sim::CosaveFile saved = run.extender.collectCosave();

    const sim::CosaveBlock* block = saved.block(tests::sigilwardUniqueId);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->records.size(), 1u);
    EXPECT_EQ(block->records[0].type, 0x44415441u);
    EXPECT_EQ(block->records[0].version, 1u);
    EXPECT_EQ(block->records[0].data, tests::encodeEntries(inAddressOrder));
    const std::vector<sim::CosaveCall>& calls = run.extender.cosaveCalls();
    ASSERT_EQ(session::operations(calls),
              (std::vector<Op>{Op::openRecord, Op::writeRecordData, Op::writeRecordData,
                               Op::writeRecordData, Op::writeRecordData}));
    for (std::size_t i = 1; i < calls.size(); ++i) EXPECT_EQ(calls[i].length, 20u);
}

// The extender's own block comes first in every co-save, its list of data files leading; the
// plug-in's block follows it.
TEST_F(Saving, PluginsBlockFollowsTheExtendersOwn) {
    run.world.setDataFiles({"Skyrim.esm", "Update.esm", "Dragonborn.esm"});
    run.world.addEnchantment({.formId = 0xFF000812});
    loadEntries({{0xFF000812, 1, 1234, 0, 0}});

    run.extender.collectCosave();

    const sim::CosaveReading onDisk = sim::decodeCosave(run.extender.lastSavedBytes());
    ASSERT_TRUE(onDisk.usable);
    EXPECT_TRUE(onDisk.problems.empty());
    ASSERT_EQ(onDisk.file.blocks.size(), 2u);
    const sim::CosaveBlock& own = onDisk.file.blocks[0];
    EXPECT_EQ(own.uniqueId, sim::extenderUniqueId);
    ASSERT_FALSE(own.records.empty());
    EXPECT_EQ(own.records[0].type, sim::modListRecord);
    EXPECT_EQ(own.records[0].version, 0u);
    EXPECT_EQ(sim::decodeModList(own.records[0].data),
              (std::vector<std::string>{"Skyrim.esm", "Update.esm", "Dragonborn.esm"}));
    EXPECT_EQ(onDisk.file.blocks[1].uniqueId, tests::sigilwardUniqueId);
}

TEST_F(Saving, EntryBytesAreTheFiveFieldsLittleEndian) {
    run.world.addEnchantment({.formId = 0xFF000812});
    loadEntries({{0xFF000812, 0x00000005, 0x000004D2, 1, 0x00049BB7}});

    const sim::CosaveFile saved = run.extender.collectCosave();

    const sim::CosaveBlock* block = saved.block(tests::sigilwardUniqueId);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->records.size(), 1u);
    const std::vector<std::uint8_t> expected = {
        0x12, 0x08, 0x00, 0xFF,  // formId
        0x05, 0x00, 0x00, 0x00,  // costFlags
        0xD2, 0x04, 0x00, 0x00,  // cost 1234
        0x01, 0x00, 0x00, 0x00,  // conditionsCopied
        0xB7, 0x9B, 0x04, 0x00,  // baseFormId
    };
    EXPECT_EQ(block->records[0].data, expected);
}

// What a load kept, what was made at the crafting menu since, and nothing the load dropped.
TEST_F(Saving, AfterLoadWritesTheKeptRecordsAndThoseCapturedSince) {
    sim::EnchantmentItem* kept = run.world.addEnchantment({.formId = 0x0A000001});
    const Entry keptEntry{0x0A000001, 1, 300, 0, 0};
    const Entry droppedEntry{0x0A0000FF, 1, 999, 0, 0};  // no such form in this game
    loadEntries({droppedEntry, keptEntry});
    sim::EffectSetting* frost = run.world.addBaseEffect(0x0004605B, 1.2f);

    run.world.openMenu(sim::craftingMenu);
    const sim::EnchantmentItem* made = run.world.enchantItem(
        sim::Enchanted::wornItem, {{.baseEffect = frost, .magnitude = 15.0f, .duration = 3}});
    run.world.closeMenu(sim::craftingMenu);

    const Entry madeEntry{made->form.formId, 1, made->cost, 0, 0};
    std::vector<Entry> expected = {keptEntry, madeEntry};
    if (made < kept) std::swap(expected[0], expected[1]);
    std::vector<Entry> written;
    ASSERT_TRUE(session::savedEntries(run.extender.collectCosave(), written));
    EXPECT_EQ(written, expected);
}

}  // namespace
