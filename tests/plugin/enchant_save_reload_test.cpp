// The whole chain through the real plug-in library: start-up under the simulated extender, an
// enchantment made at the crafting menu, a save, and a load in a later run of the game.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "sim/scenario.h"
#include "tests/support/fire_enchantment_world.h"
#include "tests/support/plugin_session.h"
#include "tests/support/sigilward_entries.h"

namespace {

using fire_world::knownFireEnchantmentId;
using fire_world::setUpGameData;
using session::savedEntriesOrNone;

// Runs the built plug-in library against a simulated game and extender, and judges it by the calls
// it makes, the co-save it writes, the enchantment it patches and its log. The first test covers
// start-up alone; the second carries a crafted cost through a save into a second world. The log is
// compared whole, so this banner has to match to the byte and an extra line fails the test.
const std::string banner =
    "Sigilward SKSE Plugin\nby Vessmoor\n\n"
    "{ Fixes player-enchanted items having inflated gold value }\n"
    "{ and draining higher amounts of charge after game reload }\n\n";

TEST(EnchantSaveReload, AcceptedHostGetsBannerAndCosaveRegistration) {
    sim::TempHome home;
    sim::GameWorld world;
    // The handle is set here so that the loop at the end can tell whether each registration passes
    // on the one the extender gave out.
    sim::ScriptExtender extender({.pluginHandle = 7});

    ASSERT_TRUE(extender.loadPlugin(sim::pluginPath())) << extender.start().problem;

    EXPECT_EQ(home.readLog(), banner);
    EXPECT_STREQ(extender.start().descriptor.name, "Sigilward Plugin");
    const auto& calls = extender.cosaveCalls();
    // A different count stops the test here, before the indexed checks read out of range. Those
    // checks also fix the order, with the unique id first.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].op, sim::CosaveOp::setUniqueId);
    EXPECT_EQ(calls[0].uniqueId, tests::sigilwardUniqueId);
    EXPECT_EQ(calls[1].op, sim::CosaveOp::setRevertCallback);
    EXPECT_EQ(calls[2].op, sim::CosaveOp::setSaveCallback);
    EXPECT_EQ(calls[3].op, sim::CosaveOp::setLoadCallback);
    for (const sim::CosaveCall& call : calls) EXPECT_EQ(call.handle, 7u);
}

TEST(EnchantSaveReload, CapturedCostSurvivesReloadInALaterRun) {
    // Declared outside the first run's scope, so that the files written there outlive that run's
    // world and extender.
    sim::TempHome home;
    const std::string save = home.file("Save 1.ess");
    // Copied out as plain values, since the enchantment goes away with the first world.
    std::uint32_t formId = 0;
    std::uint32_t craftedCost = 0;

    {  // First run: make an item at the crafting menu and save.
        sim::GameWorld world;
        sim::EffectSetting* fire = setUpGameData(world);
        sim::ScriptExtender extender;
        ASSERT_TRUE(extender.loadPlugin(sim::pluginPath())) << extender.start().problem;
        extender.newGame();
        ASSERT_EQ(world.menuSinks().size(), 1u);

        world.openMenu(sim::craftingMenu);
        const sim::EnchantmentItem* made = world.enchantItem(
            sim::Enchanted::wornItem, {{.baseEffect = fire, .magnitude = 10.0f, .duration = 5}});
        world.closeMenu(sim::craftingMenu);
        formId = made->form.formId;
        craftedCost = made->cost;
        ASSERT_TRUE(sim::saveGame(world, extender, save));

        const std::vector<tests::SigilwardEntry> entries = savedEntriesOrNone(extender.lastSaved());
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].formId, formId);
        EXPECT_EQ(entries[0].costFlags, sim::costIsFixed);
        EXPECT_EQ(entries[0].cost, craftedCost);
        EXPECT_EQ(entries[0].conditionsCopied, 1u);
        EXPECT_EQ(entries[0].baseFormId, knownFireEnchantmentId);
        EXPECT_EQ(home.readLog(), banner + "Initializing...\nSaving...\n");
    }

    // Second run: a new world and a fresh plug-in read the files the first run wrote.
    sim::GameWorld world;
    setUpGameData(world);
    sim::ScriptExtender extender;
    ASSERT_TRUE(extender.loadPlugin(sim::pluginPath())) << extender.start().problem;
    // The game's load has to come first: it recreates the enchantment under its form id, which the
    // extender's load then patches.
    ASSERT_TRUE(world.loadGame(save));
    sim::EnchantmentItem* reloaded = world.findEnchantment(formId);
    ASSERT_NE(reloaded, nullptr);
    // This check and the next keep the test honest: had the game's load kept the cost and the
    // flag, the final checks would hold even if the plug-in did nothing.
    ASSERT_GT(reloaded->cost, craftedCost) << "the game's own reload should inflate the cost";
    ASSERT_EQ(reloaded->costFlags & sim::costIsFixed, 0u);

    ASSERT_TRUE(extender.loadGame(save));

    EXPECT_EQ(reloaded->cost, craftedCost);
    EXPECT_EQ(reloaded->costFlags & sim::costIsFixed, sim::costIsFixed);
    // The banner is expected once and no line of the first run with it, so the log has to start
    // over with each run.
    EXPECT_EQ(home.readLog(), banner +
                                  "Initializing...\nLoading...\n"
                                  "  1 Enchantment Records Successfully Patched.\n\n");
}

}  // namespace
