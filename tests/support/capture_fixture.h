// A simulated game with a freshly loaded Sigilward, and the moves the capture tests make with
// it: start a game (the plug-in hooks itself up), use the crafting menu, and read back what a
// save keeps of the enchantments the plug-in captured.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sim/scenario.h"
#include "tests/support/plugin_session.h"
#include "tests/support/sigilward_entries.h"

namespace capture_test {

// Names a parameterised test after its case's `name`.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& param) const {
        return param.param.name;
    }
};

// Prints a case of a table by its name, not its bytes. A file whose cases live in an unnamed
// namespace brings it in there with a using-declaration, where the printer's lookup finds it.
template <typename Case>
requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.start()); }

    // The first co-save callback of the process: the plug-in hooks itself up to the game.
    void startNewGame() { extender.newGame(); }

    void openCraftingMenu() { world.openMenu(sim::craftingMenu); }
    void closeCraftingMenu() { world.closeMenu(sim::craftingMenu); }

    // One visit to the crafting menu in which the player enchants one item.
    sim::EnchantmentItem* craft(sim::Enchanted item, const std::vector<sim::EffectSpec>& effects) {
        openCraftingMenu();
        sim::EnchantmentItem* made = world.enchantItem(item, effects);
        closeCraftingMenu();
        return made;
    }
    // The same with the enchantment delivered as given, whatever the item.
    sim::EnchantmentItem* craft(sim::Enchanted item, const std::vector<sim::EffectSpec>& effects,
                                std::uint32_t deliveryKind) {
        openCraftingMenu();
        sim::EnchantmentItem* made = world.enchantItem(item, effects, deliveryKind);
        closeCraftingMenu();
        return made;
    }

    // A known enchantment of the game's data, each effect with a condition list of its own.
    sim::EnchantmentItem* addKnownBase(std::uint32_t formId, std::uint32_t deliveryKind,
                                       const std::vector<sim::EffectSetting*>& effects) {
        sim::EnchantmentSpec wanted{.formId = formId, .deliveryKind = deliveryKind};
        for (sim::EffectSetting* effect : effects)
            wanted.effects.push_back(
                {.baseEffect = effect, .magnitude = 1.0f, .conditions = world.newConditionList()});
        return world.addEnchantment(wanted);
    }

    // A player-made enchantment exactly as the wanted says (costs, flags, conditions), listed
    // among the created enchantments the way the game lists the ones it makes.
    sim::EnchantmentItem* addCreated(sim::EnchantmentSpec wanted,
                                     sim::Enchanted list = sim::Enchanted::wornItem) {
        wanted.knownToPlayer = false;
        wanted.listed = false;
        sim::EnchantmentItem* made = world.addEnchantment(wanted);
        world.addCreatedEntry(list, made);
        return made;
    }

    // The entries of the plug-in's 'DATA' record in a save made now; none without the record.
    std::vector<tests::SigilwardEntry> savedRecords() {
        const sim::CosaveFile cosave = extender.collectCosave();
        std::vector<tests::SigilwardEntry> entries;
        if (cosave.block(tests::sigilwardUniqueId) != nullptr) {
            EXPECT_TRUE(session::savedEntries(cosave, entries));
        }
        return entries;
    }

    // The saved entry of that enchantment, if the plug-in captured it.
    std::optional<tests::SigilwardEntry> savedRecordOf(const sim::EnchantmentItem* enchantment) {
        std::optional<tests::SigilwardEntry> found;
        for (const tests::SigilwardEntry& record : savedRecords()) {
            if (record.formId != enchantment->form.formId) continue;
            EXPECT_FALSE(found.has_value()) << "two entries for one enchantment";
            found = record;
        }
        return found;
    }

    sim::TempHome home;
    session::GameRun game;
    sim::GameWorld& world = game.world;
    sim::ScriptExtender& extender = game.extender;
};

}  // namespace capture_test
