// A created enchantment no item carries any more, handed to the game's deferred deletion by the
// script extender, in each of the ways the game may then go: still listed at count 0, taken out
// of its list, or taken out with its address given to the next enchantment made. The player
// frees one of two enchantments, makes a third at the crafting menu, saves, and a later run of
// the game loads that save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/plugin_session.h"
#include "tests/support/sigilward_entries.h"

namespace {

using session::afterBanner;
using session::GameRun;

constexpr std::uint32_t frostDamageId = 0x0004605B;

struct FreedCase {
    const char* name;
    sim::FreedEnchantment freed;
    bool freedFormStays;
    bool thirdTakesTheFreedAddress;
    // Of the freed, the kept and the third enchantment, those whose entries the save holds.
    bool freedSaved;
    unsigned patchedAtLoad;
};

const FreedCase freedCases[] = {
    {"StaysListedAtCountZero", sim::FreedEnchantment::staysListed, true, false, true, 3},
    // Sigilward still saves the freed one's entry, whose form is gone; the load finds no form
    // for it and skips it without a word.
    {"LeavesItsList", sim::FreedEnchantment::leavesList, false, false, true, 2},
    // The third is captured as new at the freed one's address, its entry in place of the
    // freed one's.
    {"LeavesItsListAndItsAddressIsReused", sim::FreedEnchantment::addressReused, false, true, false,
     2},
};

void PrintTo(const FreedCase& c, std::ostream* out) { *out << c.name; }

struct Made {
    std::uint32_t formId;
    std::uint32_t cost;
};

sim::EnchantmentItem* craft(sim::GameWorld& world, sim::EffectSetting* frost, float magnitude) {
    world.openMenu(sim::craftingMenu);
    sim::EnchantmentItem* made = world.enchantItem(sim::Enchanted::wornItem,
                                                   {{.baseEffect = frost, .magnitude = magnitude}});
    world.closeMenu(sim::craftingMenu);
    return made;
}

std::vector<std::uint32_t> savedFormIds(const std::string& save) {
    std::vector<tests::SigilwardEntry> entries;
    const sim::CosaveReading onDisk =
        sim::decodeCosave(sim::readFileBytes(sim::ScriptExtender::cosavePathFor(save)));
    EXPECT_TRUE(session::savedEntries(onDisk.file, entries));
    std::vector<std::uint32_t> ids;
    for (const tests::SigilwardEntry& entry : entries) ids.push_back(entry.formId);
    std::sort(ids.begin(), ids.end());
    return ids;
}

class FreedEnchantment : public ::testing::TestWithParam<FreedCase> {};

TEST_P(FreedEnchantment, AcrossAMenuCloseASaveAndALoad) {
    const FreedCase& c = GetParam();
    sim::TempHome home;
    const std::string save = home.file("Save 9.ess");
    Made freed{}, kept{}, third{};
    {
        GameRun first;
        sim::EffectSetting* frost = first.world.addBaseEffect(frostDamageId, 1.2f);
        first.world.setFreedEnchantments(c.freed);
        ASSERT_TRUE(first.start());
        first.extender.newGame();
        sim::EnchantmentItem* freedOne = craft(first.world, frost, 10.0f);
        const sim::EnchantmentItem* keptOne = craft(first.world, frost, 20.0f);
        freed = {freedOne->form.formId, freedOne->cost};
        kept = {keptOne->form.formId, keptOne->cost};

        first.world.dropReference(freedOne);
        const sim::EnchantmentItem* thirdOne = craft(first.world, frost, 30.0f);
        third = {thirdOne->form.formId, thirdOne->cost};

        ASSERT_EQ(first.world.findForm(freed.formId) != nullptr, c.freedFormStays);
        ASSERT_EQ(thirdOne == freedOne, c.thirdTakesTheFreedAddress);
        ASSERT_TRUE(sim::saveGame(first.world, first.extender, save));
    }
    std::vector<std::uint32_t> expectedIds{kept.formId, third.formId};
    if (c.freedSaved) expectedIds.push_back(freed.formId);
    std::sort(expectedIds.begin(), expectedIds.end());
    EXPECT_EQ(savedFormIds(save), expectedIds);

    GameRun second;
    second.world.addBaseEffect(frostDamageId, 1.2f);
    ASSERT_TRUE(second.start());
    ASSERT_TRUE(second.world.loadGame(save));
    ASSERT_TRUE(second.extender.loadGame(save));

    EXPECT_EQ(afterBanner(home.readLog()), "Initializing...\nLoading...\n  " +
                                               std::to_string(c.patchedAtLoad) +
                                               " Enchantment Records Successfully Patched.\n\n");
    std::vector<Made> expectedBack{kept, third};
    if (c.freedFormStays) expectedBack.push_back(freed);
    ASSERT_EQ(second.world.createdEnchantments().size(), expectedBack.size());
    for (const Made& made : expectedBack) {
        SCOPED_TRACE(testing::Message() << std::hex << made.formId);
        const sim::EnchantmentItem* reloaded = second.world.findEnchantment(made.formId);
        ASSERT_NE(reloaded, nullptr);
        EXPECT_EQ(reloaded->cost, made.cost);
        EXPECT_EQ(reloaded->costFlags & sim::costIsFixed, sim::costIsFixed);
    }
}

INSTANTIATE_TEST_SUITE_P(Game, FreedEnchantment, ::testing::ValuesIn(freedCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
