// A save that loses Sigilward's records loses the player's fix for good: whatever the plug-in
// holds survives a save and a load, in a fresh plug-in as in the same one, and a thousand
// saves and loads in one game with items made between them lose nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "sim/game/enchanting_cost.h"
#include "tests/support/plugin_session.h"
#include "tests/support/sigilward_entries.h"

namespace {

using session::GameRun;

// The plug-in's block of a save, as bytes.
std::vector<std::uint8_t> ourBlockBytes(const sim::CosaveFile& file) {
    const sim::CosaveBlock* block = file.block(tests::sigilwardUniqueId);
    if (block == nullptr) return {};
    sim::CosaveFile alone;
    alone.blocks.push_back(*block);
    return sim::encodeCosave(alone);
}

class RandomTable : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(RandomTable, SurvivesSaveAndLoadInAFreshPluginByteForByte) {
    const std::uint32_t size = GetParam();
    std::mt19937 random(size);
    sim::TempHome home;
    GameRun run;
    ASSERT_TRUE(run.start());

    // Enchantments at addresses unrelated to their form ids, and an entry for each as the
    // plug-in writes them: the fixed-cost bit, any cost, conditions copied from a base or not.
    std::vector<std::uint32_t> formIds(size);
    for (std::uint32_t i = 0; i < size; ++i) formIds[i] = 0xFF000800 + 3 * i;
    std::shuffle(formIds.begin(), formIds.end(), random);
    std::vector<std::pair<const sim::EnchantmentItem*, tests::SigilwardEntry>> table;
    for (std::uint32_t formId : formIds) {
        const bool copied = random() % 2 == 0;
        const tests::SigilwardEntry entry{formId, sim::costIsFixed,
                                          static_cast<std::uint32_t>(random()), copied ? 1u : 0u,
                                          copied ? 0x00010000u + random() % 0x1000 : 0};
        table.emplace_back(run.world.addEnchantment({.formId = formId, .listed = false}), entry);
    }
    std::vector<tests::SigilwardEntry> shuffled;
    for (const auto& [enchantment, entry] : table) shuffled.push_back(entry);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    run.extender.loadCosave(session::cosaveOf({session::dataRecord(shuffled)}));

    const std::vector<std::uint8_t> first = ourBlockBytes(run.extender.collectCosave());
    run.extender.unloadPlugin();
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.extender.loadCosaveBytes(run.extender.lastSavedBytes()));
    const std::vector<std::uint8_t> second = ourBlockBytes(run.extender.collectCosave());

    std::sort(table.begin(), table.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<tests::SigilwardEntry> byAddress;
    for (const auto& [enchantment, entry] : table) {
        byAddress.push_back(entry);
        ASSERT_EQ(enchantment->cost, entry.cost);
    }
    std::vector<tests::SigilwardEntry> saved;
    ASSERT_TRUE(session::savedEntries(run.extender.lastSaved(), saved));
    EXPECT_EQ(saved, byAddress);
    EXPECT_EQ(second, first);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RandomTable, ::testing::Values(1u, 100u, 10000u),
                         [](const auto& p) { return "Entries" + std::to_string(p.param); });

// What the game does to a player-made enchantment when it loads a save by itself: a new
// cost, higher, and the fixed-cost bit gone.
void reloadAsTheGameDoes(sim::EnchantmentItem* enchantment) {
    enchantment->cost = sim::reloadedEnchantmentCost(*enchantment);
    enchantment->costFlags &= ~sim::costIsFixed;
}

TEST(SavesAndLoads, AThousandInOneGameWithItemsMadeBetweenLoseNothing) {
    sim::TempHome home;
    GameRun run;
    sim::EffectSetting* fire = run.world.addBaseEffect(0x0004605A, 0.7f);
    sim::EffectSetting* frost = run.world.addBaseEffect(0x0004605B, 1.2f);
    ASSERT_TRUE(run.start());
    run.extender.newGame();
    std::vector<std::pair<sim::EnchantmentItem*, std::uint32_t>>
        made;  // with its cost at the table

    for (int cycle = 0; cycle < 1000; ++cycle) {
        run.world.openMenu(sim::craftingMenu);
        sim::EnchantmentItem* item =
            cycle % 2 == 0
                ? run.world.enchantItem(sim::Enchanted::weapon,
                                        {{.baseEffect = fire,
                                          .magnitude = 1.0f + static_cast<float>(cycle % 50),
                                          .duration = 1}})
                : run.world.enchantItem(sim::Enchanted::wornItem,
                                        {{.baseEffect = frost,
                                          .magnitude = 2.0f + static_cast<float>(cycle % 30),
                                          .duration = 60}});
        run.world.closeMenu(sim::craftingMenu);
        made.emplace_back(item, item->cost);

        run.extender.collectCosave();
        for (const auto& [enchantment, cost] : made) reloadAsTheGameDoes(enchantment);
        ASSERT_TRUE(run.extender.loadCosaveBytes(run.extender.lastSavedBytes()));

        for (const auto& [enchantment, cost] : made) {
            ASSERT_EQ(enchantment->cost, cost) << "cycle " << cycle;
            ASSERT_NE(enchantment->costFlags & sim::costIsFixed, 0u) << "cycle " << cycle;
        }
    }
    std::vector<tests::SigilwardEntry> saved;
    ASSERT_TRUE(session::savedEntries(run.extender.collectCosave(), saved));
    EXPECT_EQ(saved.size(), 1000u);
    EXPECT_NE(home.readLog().find("  1000 Enchantment Records Successfully Patched.\n"),
              std::string::npos);
}

}  // namespace
