// A game whose pointer to one of its registries is still null when the plug-in needs it: the
// part that needs it does nothing, and nothing crashes.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "sim/game/game_image.h"
#include "tests/support/capture_fixture.h"
#include "tests/support/sigilward_entries.h"

namespace capture_test {
namespace {

using capture_test::PrintTo;

// A kind-1 enchantment of the game's data, and an item the player made with the same effect.
class MissingGameRecords : public CaptureTest {
protected:
    void SetUp() override {
        CaptureTest::SetUp();
        fire = world.addBaseEffect(0x00010000, 1.0f);
        base = addKnownBase(0x00049BB7, 1, {fire});
        baseConditions = base->effects[0]->conditions;
        // Shares base's effect and is made before hook-up, so a closing with every registry in
        // place would capture it.
        made = world.enchantItem(sim::Enchanted::weapon,
                                 {{.baseEffect = fire, .magnitude = 1.0f, .duration = 10}});
    }

    sim::EffectSetting* fire = nullptr;
    sim::EnchantmentItem* base = nullptr;
    void* baseConditions = nullptr;
    sim::EnchantmentItem* made = nullptr;
};

TEST_F(MissingGameRecords, NoPersistentFormManagerAtClosingCapturesNothing) {
    startNewGame();
    // Cleared after hook-up, so the closing is what meets the null pointer and not the
    // registration of the sink.
    sim::setSingleton(sim::Singleton::persistentFormManager, nullptr);
    openCraftingMenu();
    closeCraftingMenu();
    // Putting conditions back does not need this registry, so that half of the closing still
    // happens.
    EXPECT_EQ(base->effects[0]->conditions, baseConditions);
    // The pointer is back before the save is examined. An empty result therefore comes from the
    // closing having captured nothing, not from a save that lacked the registry.
    world.publishSingletons();
    EXPECT_TRUE(savedRecords().empty());
    EXPECT_EQ(made->effects[0]->conditions, nullptr);

    // No opening comes first: the closing alone triggers the capture, and the earlier failed one
    // must not have marked the item as done.
    closeCraftingMenu();
    EXPECT_TRUE(savedRecordOf(made).has_value()) << "the next closing finds it";
}

// What the game lacks at hook-up: the watch then never sees the crafting menu, even once the
// game has it.
enum class Lacking { interfaceStrings, watchedMenuName };

struct NoNameCase {
    const char* name;
    Lacking lacking;
};

const NoNameCase noNameCases[] = {
    {"NoUIStringHolder", Lacking::interfaceStrings},
    {"NoWatchedMenuName", Lacking::watchedMenuName},
};

class NoMenuName : public MissingGameRecords, public ::testing::WithParamInterface<NoNameCase> {};

TEST_P(NoMenuName, CraftingMenuIsNeverWatched) {
    // Either gap has to exist before startNewGame, since the menu name is fetched during that
    // first callback.
    if (GetParam().lacking == Lacking::interfaceStrings)
        sim::setSingleton(sim::Singleton::uiStringHolder, nullptr);
    else
        world.setWatchedMenuName(nullptr);
    startNewGame();
    world.publishSingletons();
    // With the line above, this restores whichever of the two was missing, so the events below
    // carry a name the game now has. They are still ignored because hook-up found none.
    world.setWatchedMenuName(sim::craftingMenu);

    // The sink is registered even without a name; it just matches no menu.
    EXPECT_EQ(world.sinkRegistrations().size(), 1u);
    openCraftingMenu();
    EXPECT_EQ(base->effects[0]->conditions, baseConditions);
    closeCraftingMenu();
    EXPECT_TRUE(savedRecords().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, NoMenuName, ::testing::ValuesIn(noNameCases), CaseName());

TEST_F(MissingGameRecords, NoMenuManagerAtHookUpAddsNoSink) {
    sim::setSingleton(sim::Singleton::menuManager, nullptr);
    startNewGame();
    world.publishSingletons();
    // The second callback finds the menu manager in place, yet no sink is added: hook-up is tried
    // once and not repeated.
    startNewGame();

    EXPECT_EQ(world.callCounts().addEventSink, 0u);
    EXPECT_TRUE(world.sinkRegistrations().empty());
}

TEST_F(MissingGameRecords, NoGameDataMeansNoStashNoBaseAndFormIdsZeroToTwoAreTheFamily) {
    std::vector<sim::EffectItem*> family;
    // Form IDs 0, 1 and 2 get magnitudes 5, 5 and 8 with equal durations, so the third entry alone
    // stands out.
    for (std::uint32_t formId = 0; formId < 3; ++formId)
        family.push_back(world.newEffectEntry({.baseEffect = world.addBaseEffect(formId, 1.0f),
                                               .magnitude = formId == 2 ? 8.0f : 5.0f,
                                               .duration = 10}));
    sim::EnchantmentItem* familyItem =
        world.addEnchantmentWithEntries({.formId = 0xFF000900,
                                         .knownToPlayer = false,
                                         .listed = false,
                                         .costFlags = sim::costIsFixed},
                                        family);
    world.addCreatedEntry(sim::Enchanted::wornItem, familyItem);
    // Cleared before the first callback, because the stash can already be filled there and would
    // then hold base's conditions.
    sim::setSingleton(sim::Singleton::dataHandler, nullptr);
    startNewGame();

    openCraftingMenu();
    EXPECT_EQ(base->effects[0]->conditions, baseConditions) << "nothing was stashed";
    closeCraftingMenu();

    const std::optional<tests::SigilwardEntry> record = savedRecordOf(made);
    // The item is still captured without game data. Only the search for a base comes up empty,
    // which leaves the record with 0 for both the flag and the base form ID.
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->conditionsCopied, 0u);
    EXPECT_EQ(record->baseFormId, 0u);
    EXPECT_EQ(made->effects[0]->conditions, nullptr);
    // The entries that began at 5 now read 8 like the third, so the family was levelled to its
    // highest magnitude.
    for (const sim::EffectItem* entry : family) EXPECT_EQ(entry->magnitude, 8.0f);
}

}  // namespace
}  // namespace capture_test
