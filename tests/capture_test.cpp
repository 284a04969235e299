// What the plug-in keeps of each enchantment the player makes once the crafting menu closes,
// and what it does to the enchantment: the base's condition lists taken over, once only.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "capture_fixture.h"

namespace capture_test {
namespace {

constexpr std::uint32_t baseId = 0x00049BB7;
constexpr std::uint32_t madeId = sim::firstCreatedFormId;

class Capture : public CaptureTest {
protected:
    void SetUp() override {
        // If this fails fatally, gtest skips the test body, but the loop below still runs.
        CaptureTest::SetUp();
        for (std::uint32_t i = 0; i < 3; ++i)
            effects.push_back(world.addBaseEffect(0x00010000 + i, 1.0f));
    }

    // The effects A, B, C, each with the conditions given (null: none).
    std::vector<sim::EffectSpec> withConditions(const std::vector<void*>& conditions) {
        // Effect i takes condition i, so a shorter list gives an enchantment of fewer effects:
        // {ownB} makes one of A alone. More than three would read past the end of `effects`.
        std::vector<sim::EffectSpec> effectList;
        for (std::size_t i = 0; i < conditions.size(); ++i)
            effectList.push_back(
                {.baseEffect = effects[i], .magnitude = 1.0f, .conditions = conditions[i]});
        return effectList;
    }

    std::vector<sim::EffectSetting*> effects;
};

// The base has lists on A and C, the made enchantment one of its own on B. A and C must come from
// the base while B stays, and the entry then says 1 for conditions copied: a flag, not the count
// of two lists.
TEST_F(Capture, EntryNamesTheBaseAndOnlyItsConditionedEffectsAreTakenOver) {
    sim::EnchantmentItem* base = world.addEnchantment(
        {.formId = baseId,
         .effects = withConditions({world.newConditionList(), nullptr, world.newConditionList()})});
    void* own = world.newConditionList();
    sim::EnchantmentItem* made = addCreated({.formId = madeId,
                                             .effects = withConditions({nullptr, own, nullptr}),
                                             .cost = 321,
                                             .costFlags = 0x0000000F});
    // The plug-in's sink is registered here, so this must come before the menu closes, or the
    // event would reach nobody.
    startNewGame();

    // The close event alone sets off the capture; no open event has to come first.
    closeCraftingMenu();

    const std::optional<sim::SigilwardEntry> record = savedRecordOf(made);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(*record, (sim::SigilwardEntry{madeId, sim::costIsFixed, 321, 1, baseId}))
        << "cost flags are saved as the fixed-cost bit alone";
    // Pointers are compared: the made enchantment shares the base's very list, not a copy of it.
    EXPECT_EQ(made->effects[0]->conditions, base->effects[0]->conditions);
    EXPECT_EQ(made->effects[1]->conditions, own) << "the base had none to give here";
    EXPECT_EQ(made->effects[2]->conditions, base->effects[2]->conditions);
    // Only the saved entry is cut down to the fixed-cost bit; the enchantment keeps all the flags
    // it had.
    EXPECT_EQ(made->costFlags, 0x0000000Fu);
}

// Both enchantments are still captured with their costs, but with 0 for conditions copied and 0
// for the base, even where a base with the same effects exists, because that base has no list to
// give.
TEST_F(Capture, NothingToTakeOverLeavesTheEntryWithoutABase) {
    world.addEnchantment({.formId = baseId, .effects = withConditions({nullptr, nullptr})});
    void* ownA = world.newConditionList();
    void* ownB = world.newConditionList();
    sim::EnchantmentItem* matchesBareBase = addCreated({.formId = madeId,
                                                        .effects = withConditions({ownA, nullptr}),
                                                        .cost = 40,
                                                        .costFlags = sim::costIsFixed});
    // One effect against the base's two. It needs a form ID of its own, since savedRecordOf tells
    // entries apart by that alone.
    sim::EnchantmentItem* matchesNothing = addCreated({.formId = madeId + 1,
                                                       .effects = withConditions({ownB}),
                                                       .cost = 50,
                                                       .costFlags = sim::costIsFixed});
    startNewGame();

    closeCraftingMenu();

    const std::optional<sim::SigilwardEntry> bare = savedRecordOf(matchesBareBase);
    const std::optional<sim::SigilwardEntry> none = savedRecordOf(matchesNothing);
    ASSERT_TRUE(bare.has_value());
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(*bare, (sim::SigilwardEntry{madeId, sim::costIsFixed, 40, 0, 0}));
    EXPECT_EQ(*none, (sim::SigilwardEntry{madeId + 1, sim::costIsFixed, 50, 0, 0}));
    EXPECT_EQ(matchesBareBase->effects[0]->conditions, ownA);
    EXPECT_EQ(matchesBareBase->effects[1]->conditions, nullptr);
    EXPECT_EQ(matchesNothing->effects[0]->conditions, ownB);
}

TEST_F(Capture, OnlyEnchantmentsWithAFixedCostAreCaptured) {
    sim::EnchantmentItem* base = world.addEnchantment(
        {.formId = baseId, .effects = withConditions({world.newConditionList()})});
    // Entries without an enchantment stand before and between the real ones, so the capture has to
    // step over them and go on to reach the last.
    world.addCreatedEntry(sim::Enchanted::wornItem, nullptr);
    // It has the same effect A as the base, so the null list checked at the end shows it was
    // passed over for its cost flags and not for want of a base.
    sim::EnchantmentItem* notFixed = addCreated(
        {.formId = madeId, .effects = withConditions({nullptr}), .costFlags = 0x00000002});
    world.addCreatedEntry(sim::Enchanted::wornItem, nullptr);
    sim::EnchantmentItem* fixed = addCreated({.formId = madeId + 1,
                                              .effects = withConditions({nullptr}),
                                              .cost = 12,
                                              .costFlags = sim::costIsFixed});
    startNewGame();

    closeCraftingMenu();

    const std::vector<sim::SigilwardEntry> saved = savedRecords();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], (sim::SigilwardEntry{madeId + 1, sim::costIsFixed, 12, 1, baseId}));
    EXPECT_EQ(fixed->effects[0]->conditions, base->effects[0]->conditions);
    EXPECT_EQ(notFixed->effects[0]->conditions, nullptr);
}

// Covers two ways to capture twice: the same enchantment listed twice at one visit, and a second
// visit after it was captured.
TEST_F(Capture, EnchantmentIsCapturedOnceAndLeftAloneAtLaterVisits) {
    sim::EnchantmentItem* base = world.addEnchantment(
        {.formId = baseId, .effects = withConditions({world.newConditionList()})});
    sim::EnchantmentItem* made = addCreated({.formId = madeId,
                                             .effects = withConditions({nullptr}),
                                             .cost = 30,
                                             .costFlags = sim::costIsFixed});
    world.addCreatedEntry(sim::Enchanted::wornItem, made);  // the game lists it twice
    startNewGame();
    closeCraftingMenu();
    ASSERT_EQ(savedRecords().size(), 1u);

    // Everything a second capture would touch is changed: it would save cost 31, or fill the empty
    // list from the base's new one.
    made->cost = 31;
    made->effects[0]->conditions = nullptr;
    base->effects[0]->conditions = world.newConditionList();
    openCraftingMenu();
    closeCraftingMenu();

    const std::vector<sim::SigilwardEntry> saved = savedRecords();
    ASSERT_EQ(saved.size(), 1u);
    // Still 30, the cost at the time of capture: the entry is a copy of its own and is not read
    // again from the enchantment when a save is made.
    EXPECT_EQ(saved[0], (sim::SigilwardEntry{madeId, sim::costIsFixed, 30, 1, baseId}));
    EXPECT_EQ(made->effects[0]->conditions, nullptr);
}

TEST_F(Capture, EnchantmentRestoredFromASaveIsNotCapturedAgain) {
    sim::EnchantmentItem* base = world.addEnchantment(
        {.formId = baseId, .effects = withConditions({world.newConditionList()})});
    startNewGame();
    // The base is found by its effects, not their strength: magnitude 4 here against the base's 1,
    // and the entry still names baseId.
    sim::EnchantmentItem* made = craft(
        sim::Enchanted::wornItem, {{.baseEffect = effects[0], .magnitude = 4.0f, .duration = 5}});
    const std::uint32_t craftedCost = made->cost;
    const sim::CosaveFile save = extender.collectCosave();

    // The changes below must come after the load, because loading writes the entry's cost back to
    // the enchantment and would undo the new one.
    extender.loadCosave(save);
    made->cost = craftedCost + 100;
    made->effects[0]->conditions = nullptr;
    openCraftingMenu();
    closeCraftingMenu();

    const std::vector<sim::SigilwardEntry> saved = savedRecords();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0],
              (sim::SigilwardEntry{made->form.formId, sim::costIsFixed, craftedCost, 1, baseId}));
    EXPECT_EQ(made->effects[0]->conditions, nullptr);
    // The base still has a list to give, so the null above means that none was taken over again,
    // not that there was none to take.
    EXPECT_NE(base->effects[0]->conditions, nullptr);
}

}  // namespace
}  // namespace capture_test
