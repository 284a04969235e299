// What the plug-in keeps of each enchantment the player makes once the crafting menu closes,
// and what it does to the enchantment: the base's condition lists taken over, once only.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "tests/support/capture_fixture.h"
#include "tests/support/sigilward_entries.h"

namespace capture_test {
namespace {

constexpr std::uint32_t baseId = 0x00049BB7;
// Tests that list created enchantments by hand number them from here, as madeId and madeId + 1.
constexpr std::uint32_t madeId = sim::firstCreatedFormId;

class Capture : public CaptureTest {
protected:
    void SetUp() override {
        CaptureTest::SetUp();
        for (std::uint32_t i = 0; i < 3; ++i)
            effects.push_back(world.addBaseEffect(0x00010000 + i, 1.0f));
    }

    // The effects A, B, C, each with the conditions given (null: none).
    std::vector<sim::EffectSpec> withConditions(const std::vector<void*>& conditions) {
        // The length of the list also sets the number of effects, and with it which bases can
        // match: {nullptr, own, nullptr} gives A, B and C, with conditions on B alone. At most
        // three entries are allowed, since each one indexes effects.
        std::vector<sim::EffectSpec> effectList;
        for (std::size_t i = 0; i < conditions.size(); ++i)
            effectList.push_back(
                {.baseEffect = effects[i], .magnitude = 1.0f, .conditions = conditions[i]});
        return effectList;
    }

    // Known enchantments of one effect each: A on contact (a weapon's), B and C on the wearer.
    struct KnownBases {
        sim::EnchantmentItem* weapon;
        sim::EnchantmentItem* ring;
        sim::EnchantmentItem* cuirass;
    };
    // Braced initializers are evaluated left to right, so the bases are listed as weapon, ring,
    // cuirass with consecutive form ids. Each has a different effect, so every enchantment made
    // from one of these effects has a single possible base.
    KnownBases addBasesForBothKinds() {
        return {addKnownBase(baseId, sim::deliveredOnContact, {effects[0]}),
                addKnownBase(baseId + 1, sim::deliveredToWearer, {effects[1]}),
                addKnownBase(baseId + 2, sim::deliveredToWearer, {effects[2]})};
    }

    std::vector<sim::EffectSetting*> effects;
};

// The base has conditions on A and C, the made enchantment its own on B, so a copy that ran over
// all effects would wipe out B's. The comparisons are of pointers: the made enchantment shares the
// base's lists and gets no duplicates.
TEST_F(Capture, EntryNamesTheBaseAndOnlyItsConditionedEffectsAreTakenOver) {
    sim::EnchantmentItem* base = world.addEnchantment(
        {.formId = baseId,
         .effects = withConditions({world.newConditionList(), nullptr, world.newConditionList()})});
    void* own = world.newConditionList();
    sim::EnchantmentItem* made = addCreated({.formId = madeId,
                                             .effects = withConditions({nullptr, own, nullptr}),
                                             .cost = 321,
                                             .costFlags = 0x0000000F});
    startNewGame();

    // Closing the menu is enough to start the capture. The enchantment was listed by hand
    // beforehand, so no menu has to be opened first.
    closeCraftingMenu();

    const std::optional<tests::SigilwardEntry> record = savedRecordOf(made);
    ASSERT_TRUE(record.has_value());
    // The fourth value is 1 although two lists are taken over: it tells that conditions were
    // copied, not how many. The flags 0x0000000F are cut down to the fixed-cost bit in the entry
    // only, and the enchantment itself keeps them, as checked below.
    EXPECT_EQ(*record, (tests::SigilwardEntry{madeId, sim::costIsFixed, 321, 1, baseId}))
        << "cost flags are saved as the fixed-cost bit alone";
    EXPECT_EQ(made->effects[0]->conditions, base->effects[0]->conditions);
    EXPECT_EQ(made->effects[1]->conditions, own) << "the base had none to give here";
    EXPECT_EQ(made->effects[2]->conditions, base->effects[2]->conditions);
    EXPECT_EQ(made->costFlags, 0x0000000Fu);
}

// Two ways to end up without a base. The first enchantment matches the listed one in A and B, but
// that one has no conditions to give, so its form id is not saved. The second has one effect
// against two and matches nothing. Both are still captured with their costs, and both keep their
// own conditions.
TEST_F(Capture, NothingToTakeOverLeavesTheEntryWithoutABase) {
    world.addEnchantment({.formId = baseId, .effects = withConditions({nullptr, nullptr})});
    void* ownA = world.newConditionList();
    void* ownB = world.newConditionList();
    sim::EnchantmentItem* matchesBareBase = addCreated({.formId = madeId,
                                                        .effects = withConditions({ownA, nullptr}),
                                                        .cost = 40,
                                                        .costFlags = sim::costIsFixed});
    sim::EnchantmentItem* matchesNothing = addCreated({.formId = madeId + 1,
                                                       .effects = withConditions({ownB}),
                                                       .cost = 50,
                                                       .costFlags = sim::costIsFixed});
    startNewGame();

    closeCraftingMenu();

    const std::optional<tests::SigilwardEntry> bare = savedRecordOf(matchesBareBase);
    const std::optional<tests::SigilwardEntry> none = savedRecordOf(matchesNothing);
    ASSERT_TRUE(bare.has_value());
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(*bare, (tests::SigilwardEntry{madeId, sim::costIsFixed, 40, 0, 0}));
    EXPECT_EQ(*none, (tests::SigilwardEntry{madeId + 1, sim::costIsFixed, 50, 0, 0}));
    EXPECT_EQ(matchesBareBase->effects[0]->conditions, ownA);
    EXPECT_EQ(matchesBareBase->effects[1]->conditions, nullptr);
    EXPECT_EQ(matchesNothing->effects[0]->conditions, ownB);
}

// Null entries stand before and between the two enchantments, so the pass has to step over them to
// reach the last one. Both enchantments match the base by effect, which leaves the cost flag as
// the only reason to treat them differently: without it there is neither an entry nor a change to
// the conditions.
TEST_F(Capture, OnlyEnchantmentsWithAFixedCostAreCaptured) {
    sim::EnchantmentItem* base = world.addEnchantment(
        {.formId = baseId, .effects = withConditions({world.newConditionList()})});
    world.addCreatedEntry(sim::Enchanted::wornItem, nullptr);
    sim::EnchantmentItem* notFixed = addCreated(
        {.formId = madeId, .effects = withConditions({nullptr}), .costFlags = 0x00000002});
    world.addCreatedEntry(sim::Enchanted::wornItem, nullptr);
    sim::EnchantmentItem* fixed = addCreated({.formId = madeId + 1,
                                              .effects = withConditions({nullptr}),
                                              .cost = 12,
                                              .costFlags = sim::costIsFixed});
    startNewGame();

    closeCraftingMenu();

    const std::vector<tests::SigilwardEntry> saved = savedRecords();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], (tests::SigilwardEntry{madeId + 1, sim::costIsFixed, 12, 1, baseId}));
    EXPECT_EQ(fixed->effects[0]->conditions, base->effects[0]->conditions);
    EXPECT_EQ(notFixed->effects[0]->conditions, nullptr);
}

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

    // Each of these changes would show a second capture: a new entry would say 31 instead of 30,
    // and another take-over would put the base's fresh list where the null is.
    made->cost = 31;
    made->effects[0]->conditions = nullptr;
    base->effects[0]->conditions = world.newConditionList();
    openCraftingMenu();
    closeCraftingMenu();

    const std::vector<tests::SigilwardEntry> saved = savedRecords();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], (tests::SigilwardEntry{madeId, sim::costIsFixed, 30, 1, baseId}));
    EXPECT_EQ(made->effects[0]->conditions, nullptr);
}

// Loading the save must mark the enchantment as already captured. What is altered afterwards is
// therefore left as it is at the next visit, and the entry still holds the cost from the crafting.
TEST_F(Capture, EnchantmentRestoredFromASaveIsNotCapturedAgain) {
    sim::EnchantmentItem* base = world.addEnchantment(
        {.formId = baseId, .effects = withConditions({world.newConditionList()})});
    startNewGame();
    sim::EnchantmentItem* made = craft(
        sim::Enchanted::wornItem, {{.baseEffect = effects[0], .magnitude = 4.0f, .duration = 5}});
    // Taken now because made->cost is changed after the load, while the entry is expected to keep
    // this value.
    const std::uint32_t craftedCost = made->cost;
    const sim::CosaveFile save = extender.collectCosave();

    extender.loadCosave(save);
    // This has to follow the load, so that restoring the save can't undo the change before the
    // menu visit is tested.
    made->cost = craftedCost + 100;
    made->effects[0]->conditions = nullptr;
    openCraftingMenu();
    closeCraftingMenu();

    const std::vector<tests::SigilwardEntry> saved = savedRecords();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0],
              (tests::SigilwardEntry{made->form.formId, sim::costIsFixed, craftedCost, 1, baseId}));
    EXPECT_EQ(made->effects[0]->conditions, nullptr);
    // The base still has a list to give, so the null above means that nothing was taken over, not
    // that nothing was there.
    EXPECT_NE(base->effects[0]->conditions, nullptr);
}

// The game keeps what the player enchants in two lists: weapons, and anything worn. Both are
// captured in one pass, which reads the known enchantments once.
TEST_F(Capture, WeaponsAndWornItemsAreCapturedInOnePass) {
    KnownBases bases = addBasesForBothKinds();
    startNewGame();
    openCraftingMenu();
    sim::EnchantmentItem* ring =
        world.enchantItem(sim::Enchanted::wornItem, {{.baseEffect = effects[1], .magnitude = 2}});
    sim::EnchantmentItem* sword =
        world.enchantItem(sim::Enchanted::weapon, {{.baseEffect = effects[0], .magnitude = 3}});
    sim::EnchantmentItem* cuirass =
        world.enchantItem(sim::Enchanted::wornItem, {{.baseEffect = effects[2], .magnitude = 4}});
    // Counted from just before the menu closes, so the three casts belong to the capture and not
    // to the enchanting. One reading per list would give 6.
    const unsigned castsBefore = world.callCounts().dynamicCast;

    closeCraftingMenu();

    EXPECT_EQ(world.callCounts().dynamicCast - castsBefore, 3u) << "one reading of three bases";
    const std::vector<tests::SigilwardEntry> saved = savedRecords();
    EXPECT_EQ(saved.size(), 3u);
    // Entries are looked up by the made enchantment, so the order in which the two lists are
    // walked doesn't matter here.
    for (const auto& [made, base] : {std::pair{sword, bases.weapon}, std::pair{ring, bases.ring},
                                     std::pair{cuirass, bases.cuirass}}) {
        SCOPED_TRACE(testing::Message() << std::hex << made->form.formId);
        const std::optional<tests::SigilwardEntry> entry = savedRecordOf(made);
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(*entry, (tests::SigilwardEntry{made->form.formId, sim::costIsFixed, made->cost, 1,
                                                 base->form.formId}));
        EXPECT_EQ(made->effects[0]->conditions, base->effects[0]->conditions);
    }
}

// The script extender's functions that change an item's enchantment free the old one when no
// item carries it any more, and the game gives its address to the next one it makes.
TEST_F(Capture, EnchantmentAtAFreedOnesAddressIsCapturedAsNew) {
    // The two enchantments use different effects, B and then C, so they have different bases.
    // Anything remembered for the address from the first would show as the wrong base or the wrong
    // conditions on the second.
    KnownBases bases = addBasesForBothKinds();
    startNewGame();
    sim::EnchantmentItem* first =
        craft(sim::Enchanted::wornItem, {{.baseEffect = effects[1], .magnitude = 2}});
    // The id is copied while the enchantment still exists. After dropReference the old pointer
    // serves only as an address to compare.
    const std::uint32_t firstId = first->form.formId;
    ASSERT_TRUE(savedRecordOf(first).has_value());
    world.dropReference(first);
    ASSERT_EQ(world.findForm(firstId), nullptr);

    sim::EnchantmentItem* second =
        craft(sim::Enchanted::wornItem, {{.baseEffect = effects[2], .magnitude = 7}});

    // The test means nothing unless the address is the same and the form id is not, so both are
    // asserted before any entry is looked at.
    ASSERT_EQ(second, first) << "the game should have handed the freed address on";
    ASSERT_NE(second->form.formId, firstId);
    // Comparing the whole list also shows that the freed enchantment's entry is gone: one entry
    // remains, under the new form id.
    EXPECT_EQ(savedRecords(),
              (std::vector<tests::SigilwardEntry>{{second->form.formId, sim::costIsFixed,
                                                   second->cost, 1, bases.cuirass->form.formId}}));
    EXPECT_EQ(second->effects[0]->conditions, bases.cuirass->effects[0]->conditions);
}

}  // namespace
}  // namespace capture_test
