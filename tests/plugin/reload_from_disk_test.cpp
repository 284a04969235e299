// The co-save as files on disk: what one run of the game saved, a later run (a new game process
// with a fresh plug-in) puts back; and a .skse file that is cut short or is not one at all
// gives what could be read of it, never a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/plugin_session.h"
#include "tests/support/sigilward_entries.h"

namespace {

using session::afterBanner;
using Entry = tests::SigilwardEntry;
using session::GameRun;

constexpr std::uint32_t shockDamageId = 0x0004605C;
constexpr std::uint32_t fireDamageId = 0x0004605A;

struct GameData {
    sim::EffectSetting* shock;
    sim::EffectSetting* fire;
};

// The same game data in every run.
GameData setUpGameData(sim::GameWorld& world) {
    return {world.addBaseEffect(shockDamageId, 0.9f), world.addBaseEffect(fireDamageId, 0.7f)};
}

std::vector<Entry> byFormId(std::vector<Entry> entries) {
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.formId < b.formId; });
    return entries;
}

TEST(CosaveFiles, LaterRunPutsBackWhatAnEarlierRunSaved) {
    sim::TempHome home;
    const std::string save = home.file("Save 4.ess");
    std::vector<Entry> savedInFirstRun;
    {
        GameRun first;
        const GameData data = setUpGameData(first.world);
        ASSERT_TRUE(first.start());
        first.extender.newGame();
        first.world.openMenu(sim::craftingMenu);
        first.world.enchantItem(sim::Enchanted::wornItem,
                                {{.baseEffect = data.shock, .magnitude = 20.0f, .duration = 1}});
        first.world.enchantItem(sim::Enchanted::wornItem,
                                {{.baseEffect = data.fire, .magnitude = 8.0f, .duration = 4}});
        first.world.closeMenu(sim::craftingMenu);
        ASSERT_TRUE(sim::saveGame(first.world, first.extender, save));

        const sim::CosaveReading onDisk =
            sim::decodeCosave(sim::readFileBytes(sim::ScriptExtender::cosavePathFor(save)));
        ASSERT_TRUE(onDisk.usable);
        ASSERT_TRUE(session::savedEntries(onDisk.file, savedInFirstRun));
        ASSERT_EQ(savedInFirstRun.size(), 2u);
    }

    GameRun second;
    setUpGameData(second.world);
    ASSERT_TRUE(second.start());
    ASSERT_TRUE(second.world.loadGame(save));
    ASSERT_TRUE(second.extender.loadGame(save));

    for (const Entry& entry : savedInFirstRun) {
        SCOPED_TRACE(testing::Message() << entry);
        const sim::EnchantmentItem* reloaded = second.world.findEnchantment(entry.formId);
        ASSERT_NE(reloaded, nullptr);
        EXPECT_EQ(reloaded->cost, entry.cost);
        EXPECT_EQ(reloaded->costFlags & sim::costIsFixed, sim::costIsFixed);
    }
    EXPECT_EQ(afterBanner(home.readLog()),
              "Initializing...\nLoading...\n  2 Enchantment Records Successfully Patched.\n\n");
    std::vector<Entry> savedAgain;
    ASSERT_TRUE(session::savedEntries(second.extender.collectCosave(), savedAgain));
    EXPECT_EQ(byFormId(savedAgain), byFormId(savedInFirstRun));
}

// Where a file is cut: counted from the start of the file, or from the start of the plug-in's
// block (12-byte block header, 12-byte record header, two 20-byte entries), which comes last.
enum class From { fileStart, ourBlock };

struct DamagedFile {
    const char* name;
    From from;
    std::size_t keptBytes;
    bool usable;
    std::string logAfterBanner;
    std::uint32_t firstCost;  // 5000 when left alone
};

const DamagedFile damagedFiles[] = {
    {"empty", From::fileStart, 0, false, "Initializing...\n", 5000},
    {"cutInFileHeaderSignature", From::fileStart, 6, false, "Initializing...\n", 5000},
    // The extender reads no more of the header than its signature and version, and finds no
    // block after them.
    {"cutInFileHeader", From::fileStart, 12, true, "Initializing...\nLoading...\n", 5000},
    // Then the plug-in has no block, and its load callback comes after the others.
    {"cutInBlockHeader", From::ourBlock, 6, true, "Initializing...\nLoading...\n", 5000},
    // The record's header is read over the last one read, which says nothing is left.
    {"cutInRecordHeader", From::ourBlock, 18, true, "Initializing...\nLoading...\n", 5000},
    {"cutInSecondEntry", From::ourBlock, 54, true,
     "Initializing...\nLoading...\n"
     "Error Reading From Cosave: INVALID CHUNK SIZE (10 Expected 20) -- Data Entry Will Be Skipped.\n"
     "  1 Enchantment Records Successfully Patched.\n\n",
     61},
};

void PrintTo(const DamagedFile& c, std::ostream* out) { *out << c.name; }

class DamagedCosaveFile : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedCosaveFile, GivesWhatCouldBeRead) {
    const DamagedFile& c = GetParam();
    sim::TempHome home;
    GameRun run;
    ASSERT_TRUE(run.start());
    const sim::EnchantmentItem* first =
        run.world.addEnchantment({.formId = 0xFF000860, .cost = 5000});
    const sim::EnchantmentItem* second =
        run.world.addEnchantment({.formId = 0xFF000861, .cost = 5000});
    const sim::CosaveFile whole = session::cosaveOf(
        {session::dataRecord({{0xFF000860, 1, 61, 0, 0}, {0xFF000861, 1, 62, 0, 0}})});
    std::vector<std::uint8_t> bytes = sim::encodeCosave(whole);
    const std::size_t ourBlock = bytes.size() - 64;
    bytes.resize(c.keptBytes + (c.from == From::ourBlock ? ourBlock : 0));
    const std::string save = home.file("Damaged.ess");
    ASSERT_TRUE(sim::writeFileBytes(sim::ScriptExtender::cosavePathFor(save), bytes));

    EXPECT_EQ(run.extender.loadGame(save), c.usable);

    EXPECT_EQ(afterBanner(home.readLog()), c.logAfterBanner);
    EXPECT_EQ(first->cost, c.firstCost);
    EXPECT_EQ(second->cost, 5000u);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedCosaveFile, ::testing::ValuesIn(damagedFiles),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(CosaveFiles, GarbageInPlaceOfACosaveLeavesTheGameAlone) {
    sim::TempHome home;
    GameRun run;
    ASSERT_TRUE(run.start());
    const sim::EnchantmentItem* made =
        run.world.addEnchantment({.formId = 0xFF000870, .cost = 5000});
    std::vector<std::uint8_t> garbage(4096);
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<std::uint8_t>(i * 131 + 7);
    const std::string save = home.file("Garbage.ess");
    ASSERT_TRUE(sim::writeFileBytes(sim::ScriptExtender::cosavePathFor(save), garbage));

    EXPECT_FALSE(run.extender.loadGame(save));

    EXPECT_EQ(afterBanner(home.readLog()), "Initializing...\n");
    EXPECT_EQ(made->cost, 5000u);
}

}  // namespace
