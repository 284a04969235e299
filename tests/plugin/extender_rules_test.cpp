// What the script extender itself does around Sigilward's co-save: the list of data files at
// the head of its own block, and loads of a co-save it cannot use, which call no load callback
// but revert every plug-in first.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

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
    {"SignatureSKSF", [](std::vector<std::uint8_t>& b) { b[3] = 'F'; }, true},
    {"FormatVersion0", [](std::vector<std::uint8_t>& b) { put32(b, 4, 0); }, true},
    {"FormatVersion2", [](std::vector<std::uint8_t>& b) { put32(b, 4, 2); }, true},
};

void PrintTo(const UnusableCase& c, std::ostream* out) { *out << c.name; }

class UnusableCosave : public ::testing::TestWithParam<UnusableCase> {};

// Sigilward's revert forgets what the last load gave it, so the next save holds no block of
// its; its load callback never runs, and the enchantment keeps the cost the game gave it.
TEST_P(UnusableCosave, RevertsSigilwardAndCallsNoLoadCallback) {
    const UnusableCase& c = GetParam();
    sim::TempHome home;
    GameRun run;
    ASSERT_TRUE(run.start());
    sim::EnchantmentItem* made = run.world.addEnchantment({.formId = 0xFF000800, .cost = 5000});
    const sim::CosaveFile sound =
        session::cosaveOf({session::dataRecord({{0xFF000800, 1, 410, 0, 0}})});
    ASSERT_TRUE(run.extender.loadCosave(sound));
    made->cost = 5000;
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

}  // namespace
