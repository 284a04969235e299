// A simulated game with a freshly loaded Sigilward, and the moves the capture tests make with
// it: start a game (the plug-in hooks itself up), use the crafting menu, and read back what a
// save keeps of the enchantments the plug-in captured.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "plugin/record_table.h"
#include "sim/scenario.h"

namespace capture_test {

// The five fields of a captured enchantment's entry, comparable and printable in one go.
using RecordFields =
    std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>;

inline RecordFields fieldsOf(const EnchantmentRecord& record) {
    return {record.formId, record.costFlags, record.cost, record.conditionsCopied,
            record.baseFormId};
}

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
    void SetUp() override {
        ASSERT_TRUE(extender.loadPlugin(sim::pluginPath())) << extender.start().problem;
    }

    // The first co-save callback of the process: the plug-in hooks itself up to the game.
    void startNewGame() { extender.newGame(); }

    void openCraftingMenu() { world.openMenu(sim::craftingMenu); }
    void closeCraftingMenu() { world.closeMenu(sim::craftingMenu); }

    // One visit to the crafting menu in which the player makes one item.
    GameEnchantment* craft(const std::vector<sim::EffectSpec>& effects,
                           std::uint32_t deliveryKind = 0) {
        openCraftingMenu();
        GameEnchantment* made = world.enchantItem(effects, deliveryKind);
        closeCraftingMenu();
        return made;
    }

    // A known enchantment of the game's data, each effect with a condition list of its own.
    GameEnchantment* addKnownBase(std::uint32_t formId, std::uint32_t deliveryKind,
                                  const std::vector<GameBaseEffect*>& effects) {
        sim::EnchantmentSpec wanted{.formId = formId, .deliveryKind = deliveryKind};
        for (GameBaseEffect* effect : effects)
            wanted.effects.push_back(
                {.baseEffect = effect, .magnitude = 1.0f, .conditions = world.newConditionList()});
        return world.addEnchantment(wanted);
    }

    // A player-made enchantment exactly as the wanted says (costs, flags, conditions), listed in
    // the registry of created enchantments the way the game lists the ones it makes.
    GameEnchantment* addCreated(sim::EnchantmentSpec wanted) {
        wanted.knownToPlayer = false;
        wanted.listed = false;
        GameEnchantment* made = world.addEnchantment(wanted);
        world.addCreatedEntry(made);
        return made;
    }

    // The entries of the plug-in's 'DATA' record in a save made now; none without the record.
    std::vector<EnchantmentRecord> savedRecords() {
        std::vector<EnchantmentRecord> entries;
        const sim::CosaveFile cosave = extender.collectCosave();
        const sim::CosaveBlock* block = cosave.block(sim::sigilwardUniqueId);
        if (block == nullptr) return entries;
        EXPECT_EQ(block->records.size(), 1u) << "one 'DATA' record per save";
        if (block->records.empty()) return entries;
        const sim::CosaveRecord& record = block->records.front();
        EXPECT_EQ(record.type, recordType);
        EXPECT_EQ(record.version, recordVersion);
        EXPECT_EQ(record.data.size() % sizeof(EnchantmentRecord), 0u);
        entries.resize(record.data.size() / sizeof(EnchantmentRecord));
        std::memcpy(entries.data(), record.data.data(), entries.size() * sizeof(EnchantmentRecord));
        return entries;
    }

    // The saved entry of that enchantment, if the plug-in captured it.
    std::optional<EnchantmentRecord> savedRecordOf(const GameEnchantment* enchantment) {
        std::optional<EnchantmentRecord> found;
        for (const EnchantmentRecord& record : savedRecords()) {
            if (record.formId != enchantment->form.formId) continue;
            EXPECT_FALSE(found.has_value()) << "two entries for one enchantment";
            found = record;
        }
        return found;
    }

    sim::TempHome home;
    sim::GameWorld world;
    sim::ScriptExtender extender;
};

}  // namespace capture_test
