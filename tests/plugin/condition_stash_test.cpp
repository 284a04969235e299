// The effect conditions of the game's delivery-kind-1 enchantments are taken off while the
// crafting menu is open and put back when it closes: the ones they had when the plug-in hooked
// itself up to the game.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/capture_fixture.h"

namespace capture_test {
namespace {

// Each test builds enchantments in a simulated world, starts a new game so that the plug-in
// records their condition lists, then opens the crafting menu and checks the entries. The order
// matters: what is set before startNewGame is the state that has to come back, and what changes
// after it must not be recorded. The lists themselves are not looked into; the tests compare their
// addresses.
class ConditionStash : public CaptureTest {
protected:
    void SetUp() override {
        CaptureTest::SetUp();
        fire = world.addBaseEffect(0x00010000, 1.0f);
    }

    // Makes a new list on every call, so a list put back on the wrong entry shows up as a pointer
    // mismatch.
    sim::EffectSpec conditioned() {
        return {.baseEffect = fire, .magnitude = 1.0f, .conditions = world.newConditionList()};
    }
    sim::EffectItem* conditionedEntry() { return world.newEffectEntry(conditioned()); }

    sim::EffectSetting* fire = nullptr;
};

// One effect entry of the game's data, what it carries and whether the menu takes it off.
struct Watched {
    std::string what;
    sim::EffectItem* entry;
    // The pointer at the time watch ran, before the hook-up, and so the value expected again after
    // closing.
    void* conditions;
    bool takenOff;
};

TEST_F(ConditionStash, WhileTheMenuIsOpenOnlyKindOneConditionsAreOff) {
    std::vector<Watched> watched;
    // Null slots get no row. An entry without conditions is marked as not taken off, since null is
    // expected of it both while the menu is open and after.
    auto watch = [&](const std::string& what, const sim::EnchantmentItem* enchantment,
                     bool takenOff) {
        for (std::uint32_t i = 0; i < enchantment->effects.count; ++i)
            if (sim::EffectItem* entry = enchantment->effects[i]; entry != nullptr)
                watched.push_back({what + " effect " + std::to_string(i), entry, entry->conditions,
                                   takenOff && entry->conditions != nullptr});
    };
    // A null at the head of the game's list, and another at its end further down, make the plug-in
    // meet empty slots on both sides of the real enchantments.
    world.listEnchantment(nullptr);
    watch("kind 1",
          world.addEnchantment({.deliveryKind = 1, .effects = {conditioned(), conditioned()}}),
          true);
    watch("kind 1 unknown",
          world.addEnchantment(
              {.deliveryKind = 1, .effects = {conditioned()}, .knownToPlayer = false}),
          true);
    // The slots hold a list, null, an entry without conditions, and a list: rows come out for
    // effects 0, 2 and 3, and effect 3 shows that neither gap ends the walk early.
    watch(
        "kind 1 with gaps",
        world.addEnchantmentWithEntries(
            {.deliveryKind = 1}, {conditionedEntry(), nullptr,
                                  world.newEffectEntry({.baseEffect = fire}), conditionedEntry()}),
        true);
    watch("kind 0", world.addEnchantment({.deliveryKind = 0, .effects = {conditioned()}}), false);
    watch("kind 2", world.addEnchantment({.deliveryKind = 2, .effects = {conditioned()}}), false);
    watch("kind 1 not in the game's list",
          world.addEnchantment({.deliveryKind = 1, .effects = {conditioned()}, .listed = false}),
          false);
    // Two listed enchantments hold the same entry, so a walk can meet it twice. Reading its
    // pointer again once it was cleared would record null and lose the list on closing. One watch
    // covers both, as the entry is the same object.
    sim::EffectItem* shared = conditionedEntry();
    world.addEnchantmentWithEntries({.deliveryKind = 1}, {shared});
    watch("kind 1 sharing an entry", world.addEnchantmentWithEntries({.deliveryKind = 1}, {shared}),
          true);
    world.listEnchantment(nullptr);
    startNewGame();

    openCraftingMenu();
    for (const Watched& w : watched) {
        SCOPED_TRACE(w.what + " while open");
        EXPECT_EQ(w.entry->conditions, w.takenOff ? nullptr : w.conditions);
    }
    closeCraftingMenu();
    for (const Watched& w : watched) {
        SCOPED_TRACE(w.what + " after closing");
        EXPECT_EQ(w.entry->conditions, w.conditions);
    }
}

TEST_F(ConditionStash, ClosingPutsBackWhatTheEntryHadWhenThePluginHookedUp) {
    sim::EnchantmentItem* changedBefore =
        world.addEnchantment({.deliveryKind = 1, .effects = {conditioned()}});
    sim::EnchantmentItem* changedAfter =
        world.addEnchantment({.deliveryKind = 1, .effects = {conditioned()}});
    void* const atHookUpAfter = changedAfter->effects[0]->conditions;
    void* const atHookUpBefore = world.newConditionList();
    // Replaced before startNewGame, so this list is the one recorded, not the one the entry was
    // built with.
    changedBefore->effects[0]->conditions = atHookUpBefore;

    startNewGame();
    // Replaced after the hook-up: closing has to bring back the older pointer, and this newer list
    // is dropped.
    changedAfter->effects[0]->conditions = world.newConditionList();
    openCraftingMenu();
    EXPECT_EQ(changedBefore->effects[0]->conditions, nullptr);
    EXPECT_EQ(changedAfter->effects[0]->conditions, nullptr);
    closeCraftingMenu();

    EXPECT_EQ(changedBefore->effects[0]->conditions, atHookUpBefore);
    EXPECT_EQ(changedAfter->effects[0]->conditions, atHookUpAfter);
}

TEST_F(ConditionStash, WhatTheGameGainsAfterHookUpIsNotTakenOff) {
    sim::EnchantmentItem* stashed = world.addEnchantmentWithEntries(
        {.deliveryKind = 1}, {conditionedEntry(), world.newEffectEntry({.baseEffect = fire})});
    startNewGame();
    void* const gained = world.newConditionList();
    // This entry had no conditions at hook-up while its neighbour in the same enchantment did, so
    // the check shows that the choice is made per entry.
    stashed->effects[1]->conditions = gained;
    sim::EnchantmentItem* later =
        world.addEnchantment({.deliveryKind = 1, .effects = {conditioned()}});
    void* const laterConditions = later->effects[0]->conditions;
    startNewGame();  // a later callback does not look again

    openCraftingMenu();

    EXPECT_EQ(stashed->effects[0]->conditions, nullptr);
    EXPECT_EQ(stashed->effects[1]->conditions, gained);
    EXPECT_EQ(later->effects[0]->conditions, laterConditions);
}

}  // namespace
}  // namespace capture_test
