// The co-save as files on disk: what one run of the game saved, a later run (a new game process
// with a fresh plug-in) puts back; and a .skse file that is cut short or is not one at all
// gives what could be read of it, never a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "plugin_session.h"

namespace {

using session::afterBanner;
using session::Entry;
using session::GameRun;

constexpr std::uint32_t shockDamageId = 0x0004605C;
constexpr std::uint32_t fireDamageId = 0x0004605A;

struct GameData {
    GameBaseEffect* shock;
    GameBaseEffect* fire;
};

// The same game data in every run.
GameData setUpGameData(sim::GameWorld& world) {
    return {world.addBaseEffect(shockDamageId, 0.9f), world.addBaseEffect(fireDamageId, 0.7f)};
}

// Sorts a copy, so that two saves can be compared whatever order the plug-in writes its entries
// in.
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
        // This block ends the first run, plug-in and world included, before the second starts.
        // Only the files in `home`, declared outside, pass from one to the other.
        GameRun first;
        const GameData data = setUpGameData(first.world);
        ASSERT_TRUE(first.start());
        first.extender.newGame();
        first.world.openMenu(sim::craftingMenu);
        first.world.enchantItem({{.baseEffect = data.shock, .magnitude = 20.0f, .duration = 1}});
        first.world.enchantItem({{.baseEffect = data.fire, .magnitude = 8.0f, .duration = 4}});
        first.world.closeMenu(sim::craftingMenu);
        ASSERT_TRUE(sim::saveGame(first.world, first.extender, save));

        // Read from the file itself and not from the extender's memory, so the second run is
        // measured against what really reached the disk.
        const sim::CosaveReading onDisk =
            sim::decodeCosave(sim::readFileBytes(sim::ScriptExtender::cosavePathFor(save)));
        ASSERT_TRUE(onDisk.usable);
        ASSERT_TRUE(session::savedEntries(onDisk.file, savedInFirstRun));
        ASSERT_EQ(savedInFirstRun.size(), 2u);
    }

    GameRun second;
    setUpGameData(second.world);
    ASSERT_TRUE(second.start());
    // The game's save goes first: it brings back the made enchantments, which the co-save's
    // entries are then applied to.
    ASSERT_TRUE(second.world.loadGame(save));
    ASSERT_TRUE(second.extender.loadGame(save));

    for (const Entry& entry : savedInFirstRun) {
        SCOPED_TRACE(testing::Message() << entry);
        const GameEnchantment* reloaded = second.world.findEnchantment(entry.formId);
        ASSERT_NE(reloaded, nullptr);
        EXPECT_EQ(reloaded->cost, entry.cost);
        EXPECT_EQ(reloaded->costFlags & costFixed, costFixed);
    }
    EXPECT_EQ(afterBanner(home.readLog()),
              "Initializing...\nLoading...\n  2 Enchantment Records Successfully Patched.\n\n");
    std::vector<Entry> savedAgain;
    // No menu was used in this run, so these entries can only come from the load: loading and
    // saving again must lose none and add none.
    ASSERT_TRUE(session::savedEntries(second.extender.collectCosave(), savedAgain));
    EXPECT_EQ(byFormId(savedAgain), byFormId(savedInFirstRun));
}

struct DamagedFile {
    const char* name;
    std::size_t keptBytes;  // of the 84-byte file: header, block header, record header, 2 entries
    bool usable;
    std::string logAfterBanner;
    std::uint32_t firstCost;  // 5000 when left alone
};

// The three headers take 84 - 2 * 20 = 44 bytes. Keeping 38 therefore cuts into the record header:
// the plug-in's load runs but finds no record. Keeping 74 leaves 30 bytes of data, one whole entry
// and 10 bytes of the second, which gives the 10 in the log and the cost 61 for the first
// enchantment.
const DamagedFile damagedFiles[] = {
    {"empty", 0, false, "Initializing...\n", 5000},
    {"cutInFileHeader", 12, false, "Initializing...\n", 5000},
    {"cutInRecordHeader", 38, true, "Initializing...\nLoading...\n", 5000},
    {"cutInSecondEntry", 74, true,
     "Initializing...\nLoading...\n"
     "Error Reading From Cosave: INVALID CHUNK SIZE (10 Expected 20) -- Data Entry Will Be Skipped.\n"
     "  1 Enchantment Records Successfully Patched.\n\n",
     61},
};

// gtest finds this through the type's own namespace and prints the name in place of the raw bytes.
void PrintTo(const DamagedFile& c, std::ostream* out) { *out << c.name; }

class DamagedCosaveFile : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedCosaveFile, GivesWhatCouldBeRead) {
    const DamagedFile& c = GetParam();
    sim::TempHome home;
    GameRun run;
    ASSERT_TRUE(run.start());
    // Both form IDs match entries in the file, so a cost that stays 5000 means the entry was not
    // applied, not that its enchantment was missing.
    const GameEnchantment* first = run.world.addEnchantment({.formId = 0xFF000860, .cost = 5000});
    const GameEnchantment* second = run.world.addEnchantment({.formId = 0xFF000861, .cost = 5000});
    std::vector<std::uint8_t> bytes = sim::encodeCosave(session::cosaveOf(
        {session::dataRecord({{0xFF000860, 1, 61, 0, 0}, {0xFF000861, 1, 62, 0, 0}})}));
    // The table's cuts are counted from this size; with another layout they would fall in other
    // places than their names say.
    ASSERT_EQ(bytes.size(), 84u);
    bytes.resize(c.keptBytes);
    const std::string save = home.file("Damaged.ess");
    ASSERT_TRUE(sim::writeFileBytes(sim::ScriptExtender::cosavePathFor(save), bytes));

    EXPECT_EQ(run.extender.loadGame(save), c.usable);

    EXPECT_EQ(afterBanner(home.readLog()), c.logAfterBanner);
    EXPECT_EQ(first->cost, c.firstCost);
    // No case keeps the second entry whole, so its 62 must never arrive, not even from the half
    // that was read.
    EXPECT_EQ(second->cost, 5000u);
}

// gtest accepts only letters, digits and underscores in these names, and each must be unique.
INSTANTIATE_TEST_SUITE_P(Files, DamagedCosaveFile, ::testing::ValuesIn(damagedFiles),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(CosaveFiles, GarbageInPlaceOfACosaveLeavesTheGameAlone) {
    sim::TempHome home;
    GameRun run;
    ASSERT_TRUE(run.start());
    const GameEnchantment* made = run.world.addEnchantment({.formId = 0xFF000870, .cost = 5000});
    // The same bytes at every run: 7, 138, 13 (269 - 256) and so on. As 131 is odd, each stretch
    // of 256 holds every byte value once.
    std::vector<std::uint8_t> garbage(4096);
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<std::uint8_t>(i * 131 + 7);
    const std::string save = home.file("Garbage.ess");
    ASSERT_TRUE(sim::writeFileBytes(sim::ScriptExtender::cosavePathFor(save), garbage));

    EXPECT_FALSE(run.extender.loadGame(save));

    // Without "Loading..." in the log, the plug-in's load never ran: the file was turned down
    // before that.
    EXPECT_EQ(afterBanner(home.readLog()), "Initializing...\n");
    EXPECT_EQ(made->cost, 5000u);
}

}  // namespace
