// Dragonborn's three-part effect family on a newly made enchantment: when two of the three
// magnitudes agree, all three take the odd one's value, and the three entries are re-priced.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/capture_fixture.h"
#include "tests/support/sigilward_entries.h"

namespace capture_test {
namespace {

using capture_test::PrintTo;

// Puts enchantments with chosen effects into a simulated world, lets the plug-in handle them when
// the crafting menu closes, then reads magnitudes and costs back through the pointers it kept. An
// effect is special when its form id has low bits 0x02C46B to 0x02C46D under the top byte that
// Dragonborn.esm's place among the data files gives. The fixtures all derive from TripleEffect,
// and tables of cases feed them. Data files and enchantments must be set up before capture(),
// because the plug-in looks the place up once and keeps it.
constexpr std::uint32_t firstSpecialLowBits = 0x02C46B;
constexpr std::uint32_t dragonbornThird = 0x02;  // the files set up by useStandardDataFiles
constexpr float untouchedCost = 1000.0f;         // no entry could be priced at exactly this
// Differs from any sum of entry costs the tests expect to matter, so the family test can see that
// the enchantment's own cost stays put.
constexpr std::uint32_t enchantmentCost = 777;
const float nan = std::nanf("");

// Top byte 2 and k 1 give 0x0202C46C. Values of k from 0 to 2 are in the family; k 3 gives the
// first id above it.
std::uint32_t specialFormId(std::uint32_t topByte, std::uint32_t k) {
    return topByte << 24 | (firstSpecialLowBits + k);
}

// The re-priced cost, worked out here in double precision from the effect's three numbers.
float pricedCost(float baseCost, std::uint32_t duration, float magnitude) {
    // Ten seconds at magnitude 1 make size 1, which prices the effect at its base cost. Twenty
    // seconds at 5 make size 10, and 10 to the power 1.1 is about 12.59, so a base cost of 0.6
    // gives about 7.55.
    const double size = static_cast<double>(duration) * static_cast<double>(magnitude) / 10.0;
    // Rounded to float only once, at the end, since the tests compare costs exactly and allow no
    // tolerance. A negative size gives NaN, as pow has no real result for a negative base and a
    // fractional exponent.
    return static_cast<float>(static_cast<double>(baseCost) * std::pow(size, 1.1));
}

// A NaN is the same as another NaN here; +0 and -0 count as the same.
void expectSameFloat(float actual, float expected) {
    // A NaN compares unequal even to itself, so EXPECT_EQ would fail on two of them.
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << actual;
    else
        EXPECT_EQ(actual, expected);
}

// Shared set-up for the tests below. Every entry made through addMade starts at a marker cost, so
// a changed cost shows that the plug-in re-priced it.
class TripleEffect : public CaptureTest {
protected:
    void useStandardDataFiles() {
        // Dragonborn.esm is at index 2 counted from zero, which is where dragonbornThird gets its
        // value.
        world.setDataFiles({"Skyrim.esm", "Update.esm", "Dragonborn.esm"});
    }

    // A made enchantment with these entries, each priced at untouchedCost.
    sim::EnchantmentItem* addMade(const std::vector<sim::EffectSpec>& effects) {
        // Works on a copy because the caller's list is const; any cost the caller set is
        // overwritten.
        std::vector<sim::EffectSpec> priced = effects;
        for (sim::EffectSpec& effect : priced) effect.cost = untouchedCost;
        // nextMade moves on with each call, so several enchantments in one test get different form
        // ids.
        return addCreated({.formId = sim::firstCreatedFormId + nextMade++,
                           .effects = priced,
                           .cost = enchantmentCost,
                           .costFlags = sim::costIsFixed});
    }

    // Three special effects of the given top byte with magnitudes 5, 5, 8.
    sim::EnchantmentItem* addFamilyOf(std::uint32_t topByte) {
        // If the plug-in takes these for the family, the first two magnitudes go from 5 to 8 and
        // each cost becomes 8 to the power 1.1, about 9.85. The third magnitude is 8 either way,
        // so only its cost can tell.
        std::vector<sim::EffectSpec> effects;
        for (std::uint32_t k = 0; k < 3; ++k)
            effects.push_back({.baseEffect = world.addBaseEffect(specialFormId(topByte, k), 1.0f),
                               .magnitude = k == 2 ? 8.0f : 5.0f,
                               .duration = 10});
        return addMade(effects);
    }

    // Call this after the enchantments are in the world. The close is the step at which the
    // plug-in handles them; opening the menu first follows the course of a real visit to the
    // table.
    void capture() {
        startNewGame();
        openCraftingMenu();
        closeCraftingMenu();
    }

    std::uint32_t nextMade = 0x100;
};

// Magnitudes by entry position, before and after the menu closes.
struct MagnitudeCase {
    const char* name;
    float before[3];
    float after[3];
};

// Agreement is plain float equality. Hence 0 and -0 form a pair and both become 3, while three
// NaNs hold no pair at all. A NaN can still be the odd one: with NaN, 5, 5 the two fives agree and
// take the NaN.
const MagnitudeCase magnitudeCases[] = {
    {"FirstTwoAgree", {5, 5, 8}, {8, 8, 8}},
    {"LastTwoAgree", {8, 5, 5}, {8, 8, 8}},
    {"OuterTwoAgree", {5, 8, 5}, {8, 8, 8}},
    {"AllDiffer", {4, 5, 6}, {4, 5, 6}},
    {"AllAgree", {3, 3, 3}, {3, 3, 3}},
    {"NanFirstLastTwoAgree", {nan, 5, 5}, {nan, nan, nan}},
    {"NanLastFirstTwoAgree", {5, 5, nan}, {nan, nan, nan}},
    {"NanAndTwoThatDiffer", {nan, 5, 6}, {nan, 5, 6}},
    {"ThreeNans", {nan, nan, nan}, {nan, nan, nan}},
    {"ZeroAndNegativeZeroAgree", {0.0f, -0.0f, 3}, {3, 3, 3}},
};

class TripleMagnitudes : public TripleEffect,
                         public ::testing::WithParamInterface<MagnitudeCase> {};

TEST_P(TripleMagnitudes, TwoThatAgreeTakeTheOddOnesValueAndAllThreeAreRepriced) {
    const MagnitudeCase& c = GetParam();
    useStandardDataFiles();
    // Base costs and durations differ from entry to entry, so a price worked out from a
    // neighbour's numbers would not match.
    const float baseCosts[3] = {0.5f, 1.3f, 2.25f};
    const std::uint32_t durations[3] = {10, 25, 7};
    std::vector<sim::EffectSpec> effects;
    for (std::uint32_t k = 0; k < 3; ++k)
        effects.push_back(
            {.baseEffect = world.addBaseEffect(specialFormId(dragonbornThird, k), baseCosts[k]),
             .magnitude = c.before[k],
             .duration = durations[k]});
    const sim::EnchantmentItem* made = addMade(effects);

    capture();

    for (std::uint32_t k = 0; k < 3; ++k) {
        SCOPED_TRACE("effect " + std::to_string(k));
        const sim::EffectItem& entry = *made->effects[k];
        expectSameFloat(entry.magnitude, c.after[k]);
        // Priced from the magnitude after the change. In FirstTwoAgree entry 0 has size 10 * 8 /
        // 10 = 8, and 0.5 times 8 to the power 1.1 is about 4.92. Rows whose magnitudes stay as
        // they were must be re-priced too.
        expectSameFloat(entry.cost, pricedCost(baseCosts[k], durations[k], c.after[k]));
        EXPECT_EQ(entry.duration, durations[k]);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TripleMagnitudes, ::testing::ValuesIn(magnitudeCases), CaseName());

// One set of numbers given to all three entries. Equal magnitudes are left alone, so the cost
// depends on the row's own figures.
struct CostCase {
    const char* name;
    std::uint32_t duration;
    float magnitude;
    float baseCost;
    float expected;
};

// The longest duration tells unsigned from signed: read as -1 it would give size -0.1 and a NaN
// cost instead of a large number. The negative magnitude gives size -2, which is NaN by the
// formula.
const CostCase costCases[] = {
    {"NoDurationCostsNothing", 0, 5.0f, 2.0f, 0.0f},
    {"TenSecondsAtOneCostsTheBaseCost", 10, 1.0f, 1.7f, 1.7f},
    {"TwentySecondsAtFive", 20, 5.0f, 0.6f, pricedCost(0.6f, 20, 5.0f)},
    {"LongestDurationIsUnsigned", 0xFFFFFFFF, 1.0f, 1.0f,
     static_cast<float>(std::pow(4294967295.0 / 10.0, 1.1))},
    {"NegativeMagnitudeGivesNan", 10, -2.0f, 1.0f, nan},
};

class TripleCosts : public TripleEffect, public ::testing::WithParamInterface<CostCase> {};

TEST_P(TripleCosts, EachOfTheThreeIsPricedFromDurationMagnitudeAndBaseCost) {
    const CostCase& c = GetParam();
    useStandardDataFiles();
    std::vector<sim::EffectSpec> effects;
    for (std::uint32_t k = 0; k < 3; ++k)
        effects.push_back(
            {.baseEffect = world.addBaseEffect(specialFormId(dragonbornThird, k), c.baseCost),
             .magnitude = c.magnitude,
             .duration = c.duration});
    const sim::EnchantmentItem* made = addMade(effects);

    capture();

    for (std::uint32_t k = 0; k < 3; ++k) {
        SCOPED_TRACE("effect " + std::to_string(k));
        expectSameFloat(made->effects[k]->cost, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TripleCosts, ::testing::ValuesIn(costCases), CaseName());

// Which entries of a made enchantment belong to the family decides whether anything changes.
enum class Kind { s0, s1, s2, other, belowRange, aboveRange, noBaseEffect, nullEntry };

// One enchantment's entries in order, and whether the plug-in should change the special ones among
// them.
struct FamilyCase {
    const char* name;
    std::vector<std::pair<Kind, float>> entries;  // kind and magnitude
    bool rebalanced;
};

// What counts is the number of special entries, not their places or whether they differ: exactly
// three are rebalanced, while two or four are left alone. Ordinary, null and out-of-range entries
// may stand between or around the three.
const FamilyCase familyCases[] = {
    {"ThreeAmongFiveNeedNotBeAdjacent",
     {{Kind::s0, 5}, {Kind::other, 5}, {Kind::s1, 5}, {Kind::other, 7}, {Kind::s2, 8}},
     true},
    {"SameSpecialEffectThriceCountsAsThree", {{Kind::s1, 5}, {Kind::s1, 5}, {Kind::s1, 8}}, true},
    {"NullEntryPassedOver",
     {{Kind::s0, 5}, {Kind::nullEntry, 0}, {Kind::s1, 5}, {Kind::s2, 8}},
     true},
    {"NeighboursOfTheRangeAreNotSpecial",
     {{Kind::belowRange, 5}, {Kind::s0, 5}, {Kind::s1, 5}, {Kind::s2, 8}, {Kind::aboveRange, 5}},
     true},
    {"TwoEffectsOnly", {{Kind::s0, 5}, {Kind::s1, 8}}, false},
    {"TwoSpecialOfThree", {{Kind::s0, 5}, {Kind::other, 5}, {Kind::s2, 8}}, false},
    {"EntryWithoutABaseEffectIsNotSpecial",
     {{Kind::s0, 5}, {Kind::s1, 5}, {Kind::noBaseEffect, 8}},
     false},
    {"FourSpecial", {{Kind::s0, 5}, {Kind::s1, 5}, {Kind::s2, 8}, {Kind::s0, 5}}, false},
};

class TripleFamily : public TripleEffect, public ::testing::WithParamInterface<FamilyCase> {
protected:
    // Called once per entry, so a row that repeats a kind asks for the same form id again.
    sim::EffectSetting* baseEffectFor(Kind kind) {
        switch (kind) {
            case Kind::s0:
                return world.addBaseEffect(specialFormId(dragonbornThird, 0), 1.0f);
            case Kind::s1:
                return world.addBaseEffect(specialFormId(dragonbornThird, 1), 1.0f);
            case Kind::s2:
                return world.addBaseEffect(specialFormId(dragonbornThird, 2), 1.0f);
            case Kind::belowRange:
                // Gives 0x0202C46A, one below the first special id; aboveRange gives 0x0202C46E,
                // one past the last.
                return world.addBaseEffect(specialFormId(2, 0) - 1, 1.0f);
            case Kind::aboveRange:
                return world.addBaseEffect(specialFormId(2, 3), 1.0f);
            case Kind::noBaseEffect:
                // The entry itself exists but has no base effect, unlike nullEntry, where the list
                // holds a null pointer.
                return nullptr;
            // Serves Kind::other. A nullEntry does not get here, because the test puts in a null
            // pointer without calling this method.
            default:
                return world.addBaseEffect(0x00012EB7, 1.0f);
        }
    }
};

bool isSpecial(Kind kind) { return kind == Kind::s0 || kind == Kind::s1 || kind == Kind::s2; }

TEST_P(TripleFamily, OnlyExactlyThreeFamilyEntriesAreRebalanced) {
    const FamilyCase& c = GetParam();
    useStandardDataFiles();
    // Keeps a pointer for each row entry, nulls included, so that index i means the same entry
    // here and in the case.
    std::vector<sim::EffectItem*> entries;
    for (const auto& [kind, magnitude] : c.entries)
        entries.push_back(kind == Kind::nullEntry
                              ? nullptr
                              : world.newEffectEntry({.baseEffect = baseEffectFor(kind),
                                                      .magnitude = magnitude,
                                                      .duration = 10,
                                                      .cost = untouchedCost}));
    // The entries are built by hand rather than through addMade, whose specs cannot express a null
    // entry.
    sim::EnchantmentItem* made = world.addEnchantmentWithEntries({.formId = sim::firstCreatedFormId,
                                                                  .knownToPlayer = false,
                                                                  .listed = false,
                                                                  .cost = enchantmentCost,
                                                                  .costFlags = sim::costIsFixed},
                                                                 entries);
    // Second step of the set-up: records the enchantment as one made for a worn item.
    world.addCreatedEntry(sim::Enchanted::wornItem, made);

    capture();

    for (std::size_t i = 0; i < c.entries.size(); ++i) {
        const auto& [kind, magnitude] = c.entries[i];
        if (kind == Kind::nullEntry) continue;
        SCOPED_TRACE("effect " + std::to_string(i));
        // Both must hold: the row is one that gets rebalanced and this entry is special. In
        // ThreeAmongFiveNeedNotBeAdjacent the entries at 1 and 3 keep 5 and 7 and their marker
        // cost.
        const bool changes = c.rebalanced && isSpecial(kind);
        // Exact comparison is enough, since no magnitude in this table is a NaN.
        EXPECT_EQ(entries[i]->magnitude, changes ? 8.0f : magnitude);
        EXPECT_EQ(entries[i]->cost, changes ? pricedCost(1.0f, 10, 8.0f) : untouchedCost);
    }
    EXPECT_EQ(made->cost, enchantmentCost) << "only the entries are re-priced";
    EXPECT_EQ(made->costFlags, sim::costIsFixed);
    // Re-pricing the entries must not reach the co-save either: the record has to hold the
    // enchantment's own cost.
    const std::optional<tests::SigilwardEntry> record = savedRecordOf(made);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->cost, enchantmentCost);
}

INSTANTIATE_TEST_SUITE_P(Cases, TripleFamily, ::testing::ValuesIn(familyCases), CaseName());

// Where Dragonborn.esm stands among the data files gives the family's top byte.
struct DataFileCase {
    // The data files in load order, the top byte their order gives the family, and another one to
    // serve as a counterexample.
    const char* name;
    std::vector<const char*> files;
    std::uint32_t topByte;
    std::uint32_t otherTopByte;  // a family with this top byte is not the special one
};

// A file that is not found gives 0xFF, and ids under that byte are then treated as the family. The
// .bak row has a name that merely begins with the right one at index 0, so a prefix match would
// answer 0x00 instead of 0x01. In the last row the null node stops the search before index 2.
const DataFileCase dataFileCases[] = {
    {"ThirdFile", {"Skyrim.esm", "Update.esm", "Dragonborn.esm"}, 0x02, 0xFF},
    {"FirstFile", {"Dragonborn.esm", "Skyrim.esm"}, 0x00, 0x01},
    {"NameCaseIgnored", {"Skyrim.esm", "DRAGONBORN.ESM"}, 0x01, 0xFF},
    {"LongerNameIsAnotherFile", {"Dragonborn.esm.bak", "Dragonborn.esm"}, 0x01, 0x00},
    {"MissingGivesFF", {"Skyrim.esm", "Dawnguard.esm"}, 0xFF, 0x00},
    {"NoDataFilesGivesFF", {}, 0xFF, 0x00},
    {"NodeWithoutFileEndsTheSearch", {"Skyrim.esm", nullptr, "Dragonborn.esm"}, 0xFF, 0x02},
};

class DragonbornPosition : public TripleEffect,
                           public ::testing::WithParamInterface<DataFileCase> {};

TEST_P(DragonbornPosition, GivesTheTopByteOfTheFamilysFormIds) {
    const DataFileCase& c = GetParam();
    world.setDataFiles(c.files);
    const sim::EnchantmentItem* family = addFamilyOf(c.topByte);
    // Same magnitudes and low bits as the family; only the top byte differs.
    const sim::EnchantmentItem* lookalike = addFamilyOf(c.otherTopByte);

    capture();

    for (std::uint32_t k = 0; k < 3; ++k) {
        SCOPED_TRACE("effect " + std::to_string(k));
        EXPECT_EQ(family->effects[k]->magnitude, 8.0f);
        // The third magnitude was 8 from the start, so the cost check below is what shows that
        // this entry was left alone.
        EXPECT_EQ(lookalike->effects[k]->magnitude, k == 2 ? 8.0f : 5.0f);
        EXPECT_EQ(lookalike->effects[k]->cost, untouchedCost);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DragonbornPosition, ::testing::ValuesIn(dataFileCases), CaseName());

// The game's data files do not change while it runs: where Dragonborn.esm stands is read at the
// first enchantment of three effects or more, and kept.
TEST_F(TripleEffect, DragonbornsPositionIsReadOnce) {
    world.setDataFiles({"Skyrim.esm", "Dragonborn.esm"});
    const sim::EnchantmentItem* first = addFamilyOf(0x01);
    capture();
    // Fatal, because the rest means something only if the position was really read as 1 by now.
    ASSERT_EQ(first->effects[0]->magnitude, 8.0f);

    // Moves Dragonborn.esm from index 1 to index 2 after the plug-in has looked it up.
    world.setDataFiles({"Skyrim.esm", "Update.esm", "Dragonborn.esm"});
    const sim::EnchantmentItem* atTheOldPosition = addFamilyOf(0x01);
    const sim::EnchantmentItem* atTheNewPosition = addFamilyOf(0x02);
    // No new game here: closing the menu is enough to have the two added enchantments handled in
    // the same run.
    closeCraftingMenu();

    EXPECT_EQ(atTheOldPosition->effects[0]->magnitude, 8.0f);
    // Still 5: the ids that fit the new order are not taken for the family.
    EXPECT_EQ(atTheNewPosition->effects[0]->magnitude, 5.0f);
}

}  // namespace
}  // namespace capture_test
