// The plug-in's watch on the game's menus: hooked up once at the first co-save callback, it
// reacts to the menu the game names as the crafting menu and to nothing else.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/capture_fixture.h"
#include "tests/support/sigilward_entries.h"

namespace capture_test {
namespace {

using capture_test::PrintTo;

// What deliver returns when one sink is hooked up and answers 0. Comparing the whole vector checks
// both at once: an empty vector would mean nobody listens, two elements a sink added twice.
const std::vector<std::uint32_t> oneSinkAnsweredZero = {0};

// A kind-1 enchantment of the game's data whose conditions the open menu takes off, and an
// item made before the menu's first closing, which the capture would save.
class MenuWatcher : public CaptureTest {
protected:
    void SetUp() override {
        CaptureTest::SetUp();
        fire = world.addBaseEffect(0x00010000, 1.0f);
        base = addKnownBase(0x00049BB7, 1, {fire});
        // Remembered before any menu event, so later checks can tell that this very list came back
        // and not just some non-null one.
        baseConditions = base->effects[0]->conditions;
        // Made from a different effect than base carries, and before the watch is hooked up, so
        // what becomes of it depends on a later closing alone.
        pending = world.enchantItem(sim::Enchanted::wornItem,
                                    {{.baseEffect = world.addBaseEffect(0x00010001, 1.0f),
                                      .magnitude = 2.0f,
                                      .duration = 3}});
    }

    bool conditionsOff() const { return base->effects[0]->conditions == nullptr; }
    bool pendingCaptured() { return savedRecordOf(pending).has_value(); }

    // Sends an event straight to the registered sinks with the caller's own name pointer, which
    // openCraftingMenu does not allow. That is how null and near-miss names get through; the
    // sinks' answers come back in the vector.
    std::vector<std::uint32_t> deliver(const char* menuName, bool opening) {
        sim::MenuOpenCloseEvent event{menuName, static_cast<std::uint8_t>(opening ? 1 : 0), {}};
        return world.deliver(&event);
    }

    sim::EffectSetting* fire = nullptr;
    sim::EnchantmentItem* base = nullptr;
    void* baseConditions = nullptr;
    sim::EnchantmentItem* pending = nullptr;
};

struct NameCase {
    const char* name;
    const char* menuName;
    // Whether both the opening and the closing under this name must be acted on.
    bool handled;
};

// The first row has the right text at another address, so comparing pointers would fail it. The
// others each catch a looser comparison: "Crafting" would pass one that stops at the event's
// shorter name, and "Crafting Menu " one that stops at the watched name's length.
const NameCase nameCases[] = {
    {"SameNameElsewhereInMemory", "Crafting Menu", true},
    {"OtherLetterCase", "crafting menu", false},
    {"TrailingBlank", "Crafting Menu ", false},
    {"StartOfTheName", "Crafting", false},
    {"OtherMenu", "InventoryMenu", false},
    {"EmptyName", "", false},
    {"NullName", nullptr, false},
};

class MenuNames : public MenuWatcher, public ::testing::WithParamInterface<NameCase> {};

TEST_P(MenuNames, OnlyTheCraftingMenuByItsExactNameIsWatched) {
    const NameCase& c = GetParam();
    startNewGame();
    // Compares the two addresses, not the text. If the literals shared storage, a plug-in
    // comparing pointers would pass the first row unnoticed.
    ASSERT_NE(c.menuName, world.watchedMenuName()) << "the event brings a name of its own";

    EXPECT_EQ(deliver(c.menuName, true), oneSinkAnsweredZero);
    EXPECT_EQ(conditionsOff(), c.handled);
    EXPECT_EQ(deliver(c.menuName, false), oneSinkAnsweredZero);
    // Holds in every row for two different reasons: a handled closing puts the list back, and an
    // ignored name never took it off.
    EXPECT_EQ(base->effects[0]->conditions, baseConditions);
    EXPECT_EQ(pendingCaptured(), c.handled);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuNames, ::testing::ValuesIn(nameCases), CaseName());

TEST_F(MenuWatcher, NullEventIsAnsweredZeroAndChangesNothing) {
    startNewGame();
    // With the menu open, a wrong reaction to the null event as a closing would show, since it
    // would restore the conditions and capture the pending item.
    openCraftingMenu();

    EXPECT_EQ(world.deliver(nullptr), oneSinkAnsweredZero);

    EXPECT_TRUE(conditionsOff());
    EXPECT_FALSE(pendingCaptured());
}

TEST_F(MenuWatcher, OpeningTakesConditionsOffAndCapturesNothing) {
    startNewGame();

    openCraftingMenu();
    EXPECT_TRUE(conditionsOff());
    EXPECT_FALSE(pendingCaptured());
    // By now base's conditions are already null. If this opening stashed them afresh, null would
    // replace the real list and the closing below would have nothing to restore.
    openCraftingMenu();
    EXPECT_TRUE(conditionsOff()) << "a second opening keeps them off";
    EXPECT_FALSE(pendingCaptured());

    closeCraftingMenu();
    EXPECT_EQ(base->effects[0]->conditions, baseConditions) << "and the stash still had them";
    EXPECT_TRUE(pendingCaptured());
}

TEST_F(MenuWatcher, ItemMadeWhileOpenTakesTheConditionsPutBackAtClosing) {
    startNewGame();
    openCraftingMenu();
    // Uses the effect base has, while base's conditions are off, so there is nothing on base to
    // copy until the menu closes.
    sim::EnchantmentItem* made = world.enchantItem(
        sim::Enchanted::weapon, {{.baseEffect = fire, .magnitude = 1.0f, .duration = 10}});
    ASSERT_TRUE(conditionsOff());

    closeCraftingMenu();

    // Depends on the order within the closing: base gets its list back first, then the capture
    // copies it to the new item. The other way round the copy would be null.
    EXPECT_EQ(made->effects[0]->conditions, baseConditions);
    const std::optional<tests::SigilwardEntry> record = savedRecordOf(made);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->conditionsCopied, 1u);
    EXPECT_EQ(record->baseFormId, base->form.formId);
}

TEST_F(MenuWatcher, ClosingWithoutOpeningPutsConditionsBackAndCaptures) {
    startNewGame();
    // Replaces the list after the new game began and with no opening since. The original still
    // comes back at closing, so it was already remembered by the first callback.
    base->effects[0]->conditions = world.newConditionList();

    closeCraftingMenu();

    EXPECT_EQ(base->effects[0]->conditions, baseConditions);
    EXPECT_TRUE(pendingCaptured());
}

TEST_F(MenuWatcher, WatchedMenuIsTheOneTheGameNamedAtHookUp) {
    // Must come before startNewGame, because the name is taken at hook-up. The change after it
    // must then have no effect.
    world.setWatchedMenuName("Enchanting Table");
    startNewGame();
    world.setWatchedMenuName("Later Name");

    openCraftingMenu();
    EXPECT_FALSE(conditionsOff());
    // Neither the usual name nor the game's present one works, which shows the name is not read
    // again at each event.
    deliver("Later Name", true);
    EXPECT_FALSE(conditionsOff());
    deliver("Enchanting Table", true);
    EXPECT_TRUE(conditionsOff());
}

enum class FirstCallback { newGame, save, load };

struct HookUpCase {
    const char* name;
    FirstCallback first;
};

const HookUpCase hookUpCases[] = {
    {"AtNewGame", FirstCallback::newGame},
    {"AtSave", FirstCallback::save},
    {"AtLoad", FirstCallback::load},
};

class HookUp : public MenuWatcher, public ::testing::WithParamInterface<HookUpCase> {
protected:
    void callBack(FirstCallback which) {
        switch (which) {
            case FirstCallback::newGame:
                extender.newGame();
                break;
            case FirstCallback::save:
                extender.collectCosave();
                break;
            case FirstCallback::load:  // the host reverts first at every load
                extender.loadCosave({});
                break;
        }
    }
};

TEST_P(HookUp, SinkIsAddedOnceAtTheFirstCoSaveCallback) {
    // The menu opens while no sink exists, so this event is lost and base keeps its conditions
    // until the opening after hook-up.
    openCraftingMenu();
    EXPECT_TRUE(world.sinkRegistrations().empty()) << "nothing before the first callback";
    EXPECT_FALSE(conditionsOff());

    callBack(GetParam().first);
    ASSERT_EQ(world.sinkRegistrations().size(), 1u);
    EXPECT_EQ(world.sinkRegistrations()[0].source, world.menuEventSource());
    EXPECT_NE(world.sinkRegistrations()[0].sink, nullptr);

    // Repeats the first callback's kind as well as the other two, so neither a repeat nor a
    // different callback may add a second sink.
    for (FirstCallback later : {FirstCallback::newGame, FirstCallback::save, FirstCallback::load})
        callBack(later);
    EXPECT_EQ(world.sinkRegistrations().size(), 1u);
    // Counts the calls themselves, beside the list of registrations checked above.
    EXPECT_EQ(world.callCounts().addEventSink, 1u);

    openCraftingMenu();
    EXPECT_TRUE(conditionsOff());
    closeCraftingMenu();
    EXPECT_EQ(base->effects[0]->conditions, baseConditions);
}

INSTANTIATE_TEST_SUITE_P(Cases, HookUp, ::testing::ValuesIn(hookUpCases), CaseName());

}  // namespace
}  // namespace capture_test
