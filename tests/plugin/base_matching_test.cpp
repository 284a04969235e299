// Which known enchantment a newly made one is matched with: the match decides whose effect
// conditions the new enchantment takes over and which base form id its saved entry names.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/support/capture_fixture.h"
#include "tests/support/sigilward_entries.h"

namespace capture_test {
namespace {

using capture_test::PrintTo;

// Negative so that it can't collide with a real index: the effects the cases name are 0, 1 and 2.
constexpr int noEffect = -1;  // an effect entry whose base effect is null
// The same 0 stands for "no match" in expectedBase, so no case may give a real enchantment the
// form id 0.
constexpr std::uint32_t nullSlot = 0;

// An enchantment of the game's data: effects by index into the test's three base effects.
struct BaseSpec {
    // The members after this one have defaults, so a row can stop early: {nullSlot} alone is a
    // whole entry, and {0x100, 0, {0}} is a known enchantment with no other flags.
    std::uint32_t formId;  // nullSlot: a null slot in the DataHandler's enchantments instead
    std::uint32_t deliveryKind = 0;
    std::vector<int> effects{};
    bool known = true;
    std::uint32_t otherFlags = 0;  // form flags besides the known-to-player bit
};

// Rows fill these members by position, so a member added or moved here shifts the meaning of every
// row below.
struct MatchCase {
    const char* name;
    std::vector<BaseSpec> bases;
    std::uint32_t newDeliveryKind;
    std::vector<int> newEffects;
    std::uint32_t expectedBase;  // 0: no match
};

// The order of the bases within a row is the order they are listed in, and several rows depend on
// it. Delivery kinds fall into two groups, kind one and the rest: a new enchantment of kind 0
// skips 0x100 of kind 1 and takes 0x101 of kind 2, while one of kind 1 finds nothing among kinds 0
// and 2. Effects must agree in number, order and base effect, and a null base effect rules a
// candidate out even where the new enchantment has a null in the same place.
const MatchCase matchCases[] = {
    {"SameEffectMatches", {{0x100, 0, {0}}}, 0, {0}, 0x100},
    {"UnknownEnchantmentIsNoBase", {{0x100, 0, {0}, false}}, 0, {0}, 0},
    {"UnknownWithEveryOtherFlagIsNoBase",
     {{0x100, 0, {0}, false, ~sim::formKnownToPlayer}},
     0,
     {0},
     0},
    {"KnownWithEveryOtherFlagIsABase",
     {{0x100, 0, {0}, true, ~sim::formKnownToPlayer}},
     0,
     {0},
     0x100},
    {"UnknownPassedOverForALaterKnownOne",
     {{0x100, 0, {0}, false}, {0x101, 0, {0}}},
     0,
     {0},
     0x101},
    {"NullSlotsPassedOver", {{nullSlot}, {0x100, 0, {0, 1}}, {nullSlot}}, 0, {0, 1}, 0x100},
    {"FirstInDataOrderWins", {{0x100, 0, {0, 1}}, {0x101, 0, {0, 1}}}, 0, {0, 1}, 0x100},
    {"KindOneMatchesOnlyKindOne", {{0x100, 0, {0}}, {0x101, 1, {0}}}, 1, {0}, 0x101},
    {"KindOneFindsNoOtherKind", {{0x100, 0, {0}}, {0x101, 2, {0}}}, 1, {0}, 0},
    {"KindZeroSkipsKindOneForKindTwo", {{0x100, 1, {0}}, {0x101, 2, {0}}}, 0, {0}, 0x101},
    {"KindTwoMatchesKindZero", {{0x100, 0, {2}}}, 2, {2}, 0x100},
    {"OtherOrderDoesNotMatch", {{0x100, 0, {1, 0}}}, 0, {0, 1}, 0},
    {"OneEffectMoreDoesNotMatch", {{0x100, 0, {0, 1, 2}}}, 0, {0, 1}, 0},
    {"OneEffectLessDoesNotMatch", {{0x100, 0, {0}}}, 0, {0, 1}, 0},
    {"SameCountOtherEffectDoesNotMatch", {{0x100, 0, {0, 2}}}, 0, {0, 1}, 0},
    {"OtherFirstEffectDoesNotMatch", {{0x100, 0, {2, 1}}}, 0, {0, 1}, 0},
    {"NullBaseEffectNeverMatches",
     {{0x100, 0, {0, noEffect}}, {0x101, 0, {noEffect, 1}}},
     0,
     {0, noEffect},
     0},
    {"NullBaseEffectInCandidateRejectsIt",
     {{0x100, 0, {0, noEffect, 2}}, {0x101, 0, {0, 1, 2}}},
     0,
     {0, 1, 2},
     0x101},
    {"NoEffectsNeverMatches", {{0x100, 0, {}}, {0x101, 1, {}}}, 0, {}, 0},
};

class BaseMatching : public CaptureTest, public ::testing::WithParamInterface<MatchCase> {
protected:
    // The fixture's own set-up runs first, before anything is added to its world. The three base
    // effects then get the form ids 0x00010000 to 0x00010002, in the order the case indices name
    // them.
    void SetUp() override {
        CaptureTest::SetUp();
        for (std::uint32_t i = 0; i < 3; ++i)
            effects.push_back(world.addBaseEffect(0x00010000 + i, 1.0f));
    }

    // There is no range check: an index must be noEffect or 0 to 2.
    sim::EffectSetting* effectAt(int index) { return index == noEffect ? nullptr : effects[index]; }

    // Order, repeats and nulls are kept, so the result has one element per index. {0, noEffect}
    // becomes the first effect followed by a null pointer, which is what the null cases need.
    std::vector<sim::EffectSetting*> effectsOf(const std::vector<int>& indices) {
        std::vector<sim::EffectSetting*> chosen;
        for (int index : indices) chosen.push_back(effectAt(index));
        return chosen;
    }

    std::vector<sim::EffectSetting*> effects;
};

// The whole catalogue is listed before the new game starts, then one enchantment is crafted and
// judged twice: by the entry saved for it and by the condition pointers its effects end up with.
TEST_P(BaseMatching, NewEnchantmentTakesConditionsOfTheFirstMatchingKnownOne) {
    const MatchCase& c = GetParam();
    std::map<std::uint32_t, sim::EnchantmentItem*> bases;
    for (const BaseSpec& wanted : c.bases) {
        if (wanted.formId == nullSlot) {
            world.listEnchantment(nullptr);
            continue;
        }
        sim::EnchantmentItem* base =
            addKnownBase(wanted.formId, wanted.deliveryKind, effectsOf(wanted.effects));
        // The flags are assigned outright, replacing whatever addKnownBase left there. With every
        // other flag set, an unknown base gets all bits but the known one, and a known base gets
        // all 32, so the pair of cases shows that this single bit decides.
        base->form.flags = (wanted.known ? sim::formKnownToPlayer : 0) | wanted.otherFlags;
        bases[wanted.formId] = base;
    }
    startNewGame();

    std::vector<sim::EffectSpec> made;
    for (sim::EffectSetting* effect : effectsOf(c.newEffects))
        made.push_back({.baseEffect = effect, .magnitude = 2.0f, .duration = 5});
    const sim::EnchantmentItem* enchantment =
        craft(sim::Enchanted::wornItem, made, c.newDeliveryKind);

    const std::optional<tests::SigilwardEntry> record = savedRecordOf(enchantment);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->baseFormId, c.expectedBase);
    // This is 1 for a match however many effects have conditions: a base with effects {0, 1} still
    // gives 1, not 2.
    EXPECT_EQ(record->conditionsCopied, c.expectedBase != 0 ? 1u : 0u);
    // A lookup with at() throws when a row expects an id that it never listed, so a mistyped row
    // fails here instead of passing as "no match".
    const sim::EnchantmentItem* base = c.expectedBase != 0 ? bases.at(c.expectedBase) : nullptr;
    // Indexing the base by the same i stays in range because a match requires equally many
    // effects. Without a match each condition pointer must still be null. For the case without
    // effects the loop does not run, and the saved entry alone is checked.
    for (std::uint32_t i = 0; i < enchantment->effects.count; ++i) {
        SCOPED_TRACE("effect " + std::to_string(i));
        EXPECT_EQ(enchantment->effects[i]->conditions,
                  base != nullptr ? base->effects[i]->conditions : nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BaseMatching, ::testing::ValuesIn(matchCases), CaseName());

class CatalogueReading : public CaptureTest {
protected:
    // dynamicCast calls while the action runs: reading the catalogue casts every enchantment
    // of the DataHandler's enchantments once, and nothing else in a menu visit casts.
    template <typename Action>
    unsigned castsDuring(Action action) {
        // The world's counter keeps running, so only the difference across the action says
        // anything about it.
        const unsigned before = world.callCounts().dynamicCast;
        action();
        return world.callCounts().dynamicCast - before;
    }
};

// The list has four slots but three enchantments: the null one in the middle is passed over
// without a cast, so one reading costs exactly 3. Reading once per new enchantment would show as 9
// in the first visit.
TEST_F(CatalogueReading, ReadOncePerMenuVisitThatMadeSomethingNew) {
    sim::EffectSetting* fire = world.addBaseEffect(0x00010000, 1.0f);
    sim::EffectSetting* frost = world.addBaseEffect(0x00010001, 1.0f);
    addKnownBase(0x100, 0, {fire});
    world.listEnchantment(nullptr);
    addKnownBase(0x101, 1, {frost});
    addKnownBase(0x102, 0, {frost});
    startNewGame();
    const unsigned listedEnchantments = 3;

    EXPECT_EQ(
        castsDuring([&] {
            openCraftingMenu();
            world.enchantItem(sim::Enchanted::wornItem, {{.baseEffect = fire, .magnitude = 1.0f}});
            world.enchantItem(sim::Enchanted::weapon, {{.baseEffect = frost, .magnitude = 1.0f}});
            world.enchantItem(sim::Enchanted::wornItem, {{.baseEffect = frost, .magnitude = 2.0f}});
            closeCraftingMenu();
        }),
        listedEnchantments)
        << "three new enchantments, one reading";
    EXPECT_EQ(savedRecords().size(), 3u);

    EXPECT_EQ(castsDuring([&] {
                  openCraftingMenu();
                  closeCraftingMenu();
              }),
              0u)
        << "nothing new, nothing read";

    EXPECT_EQ(castsDuring([&] {
                  craft(sim::Enchanted::wornItem, {{.baseEffect = fire, .magnitude = 3.0f}});
              }),
              listedEnchantments)
        << "the next visit with something new reads it again";
}

// Both entries are read after the second visit. The first must still name no base although the
// enchantment is known by then: learning it later does not revise an entry already kept, and the
// second visit must not work from the catalogue read at the first.
TEST_F(CatalogueReading, EnchantmentLearnedAfterAVisitIsABaseAtTheNext) {
    sim::EffectSetting* fire = world.addBaseEffect(0x00010000, 1.0f);
    sim::EnchantmentItem* base = addKnownBase(0x100, 0, {fire});
    // The enchantment stays listed and only loses its known bit, so the flag alone separates the
    // two visits.
    base->form.flags &= ~sim::formKnownToPlayer;
    startNewGame();

    const sim::EnchantmentItem* before =
        craft(sim::Enchanted::wornItem, {{.baseEffect = fire, .magnitude = 1.0f}});
    base->form.flags |= sim::formKnownToPlayer;
    const sim::EnchantmentItem* after =
        craft(sim::Enchanted::wornItem, {{.baseEffect = fire, .magnitude = 2.0f}});

    const std::optional<tests::SigilwardEntry> first = savedRecordOf(before);
    const std::optional<tests::SigilwardEntry> second = savedRecordOf(after);
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(first->baseFormId, 0u);
    EXPECT_EQ(second->baseFormId, 0x100u);
    EXPECT_EQ(after->effects[0]->conditions, base->effects[0]->conditions);
}

}  // namespace
}  // namespace capture_test
