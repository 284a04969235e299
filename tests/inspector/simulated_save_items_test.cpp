// The items the simulated game keeps in its saves' change forms, read back by the game save
// reader: a game played with the real plug-in, where the player enchants, names and wears a
// sword and a ring, puts a second sword of the same enchantment into a chest, gives a follower
// a ring, drops one, and makes an enchantment that then sits on no item. Each item must be found
// where the scenario put it, and the plug-in must still bring every cost back from that save.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "inspector/gamesave/code_pages.h"
#include "inspector/gamesave/reader.h"
#include "sim/scenario.h"
#include "tests/support/fire_enchantment_world.h"
#include "tests/support/inspector_output.h"
#include "tests/support/plugin_session.h"
#include "tests/support/program_run.h"

namespace {

constexpr std::uint32_t ironSword = 0x00012EB7;  // Skyrim.esm's, as ../shared/base-items.tsv
constexpr std::uint32_t goldRing = 0x0001CF2B;
constexpr std::uint32_t steelDagger = 0x00013986;
constexpr std::uint32_t chest = 0x000F82AC;
constexpr std::uint32_t follower = 0x0001A694;    // of Skyrim.esm
constexpr std::uint32_t updateCell = 0x0100A332;  // of Update.esm: through the form-id array
constexpr std::uint32_t whiterunCell = 0x0001A26F;

struct Played {
    std::vector<std::uint8_t> save;
    std::uint32_t sword = 0, ring = 0, unused = 0, dropped = 0;
    std::uint32_t costOf[3] = {};  // sword, ring, unused at the table
};

Played playTheGame(const sim::TempHome& home) {
    Played played;
    session::GameRun run;
    sim::EffectSetting* fire = fire_world::setUpGameData(run.world);
    if (!run.start()) return played;
    run.extender.newGame();
    run.world.openMenu(sim::craftingMenu);
    sim::EnchantmentItem* sword =
        run.world.enchantItem(sim::Enchanted::weapon, {{.baseEffect = fire, .magnitude = 20.0f}});
    sim::EnchantmentItem* ring = run.world.enchantItem(
        sim::Enchanted::wornItem, {{.baseEffect = fire, .magnitude = 5.0f, .duration = 60}});
    sim::EnchantmentItem* unused =
        run.world.enchantItem(sim::Enchanted::weapon, {{.baseEffect = fire, .magnitude = 7.0f}});
    run.world.closeMenu(sim::craftingMenu);

    run.world.giveToPlayer({.baseItem = ironSword,
                            .name = "Chaos Blade",
                            .enchantment = sword,
                            .maximumCharge = 1500,
                            .charged = true,
                            .charge = 1234.5f,
                            .worn = sim::WornIn::rightHand});
    run.world.giveToPlayer({.baseItem = goldRing,
                            .name = "Doth\xFBl's Band",  // the game's texts are Windows-1252
                            .enchantment = ring,
                            .worn = sim::WornIn::rightHand});
    run.world.giveToPlayer({.baseItem = steelDagger, .worn = sim::WornIn::leftHand});
    run.world.putInContainer(
        chest, {.baseItem = ironSword, .enchantment = sword, .maximumCharge = 1500, .count = 2});
    run.world.giveToActor(follower, {.baseItem = goldRing,
                                     .name = "Lydia's Ring",
                                     .enchantment = ring,
                                     .worn = sim::WornIn::rightHand});
    played.dropped = run.world.dropItem({.baseItem = goldRing, .enchantment = ring}, updateCell);
    // The unused enchantment's item was sold: the enchantment stays listed, on no item.
    played.sword = sword->form.formId;
    played.ring = ring->form.formId;
    played.unused = unused->form.formId;
    played.costOf[0] = sword->cost;
    played.costOf[1] = ring->cost;
    played.costOf[2] = unused->cost;

    const std::string path = home.file("Items.ess");
    if (!sim::saveGame(run.world, run.extender, path)) return played;
    played.save = sim::readFileBytes(path);
    return played;
}

struct Expected {
    std::uint32_t enchantment, baseItem;
    const char* name;  // null for none
    std::uint32_t count;
    gamesave::Worn worn;
    bool charged;
    float charge;
    std::uint16_t maximumCharge;
    gamesave::ItemPlace place;
    std::uint32_t holder, cell;  // form ids
};

TEST(SimulatedSaves, EveryItemFoundWhereTheGamePutIt) {
    sim::TempHome home;
    const Played played = playTheGame(home);
    ASSERT_FALSE(played.save.empty());

    const gamesave::Reading reading = gamesave::readGameSave(played.save);

    ASSERT_TRUE(reading.problems.empty());
    const gamesave::ChangeFormItems& items = reading.items;
    EXPECT_EQ(items.formsRead, 4u);  // the player, the chest, the follower, the dropped ring
    EXPECT_EQ(items.formsNotRead, 0u);
    EXPECT_EQ(items.formsInflated, 2u);  // the two actors
    EXPECT_TRUE(items.player.read);
    EXPECT_TRUE(items.player.compressed);
    EXPECT_EQ(items.player.inventoryEntries, 3u);
    using gamesave::ItemPlace;
    using gamesave::Worn;
    const Expected expected[] = {
        {played.sword, ironSword, "Chaos Blade", 1, Worn::yes, true, 1234.5f, 1500,
         ItemPlace::withPlayer, 0x14, 0},
        {played.ring, goldRing, "Doth\xC3\xBBl's Band", 1, Worn::yes, false, 0, 0,
         ItemPlace::withPlayer, 0x14, 0},
        {played.sword, ironSword, nullptr, 2, Worn::no, false, 0, 1500, ItemPlace::inContainer,
         chest, 0},
        {played.ring, goldRing, "Lydia's Ring", 1, Worn::yes, false, 0, 0, ItemPlace::withActor,
         follower, 0},
        {played.ring, goldRing, nullptr, 1, Worn::no, false, 0, 0, ItemPlace::inWorld,
         played.dropped, updateCell},
    };
    ASSERT_EQ(items.enchantedItems.size(), std::size(expected));
    const auto formIdOf = [&](gamesave::RefId id) { return gamesave::resolveRefId(reading, id); };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        const gamesave::EnchantedItem& item = items.enchantedItems[i];
        const Expected& e = expected[i];
        EXPECT_EQ(formIdOf(item.enchantment), e.enchantment);
        EXPECT_EQ(formIdOf(item.baseItem), e.baseItem);
        EXPECT_EQ(item.named, e.name != nullptr);
        // The name is the save's bytes; the scenario's is what the player typed.
        EXPECT_EQ(gamesave::utf8FromCodePage(item.name, reading.codePage),
                  e.name != nullptr ? e.name : "");
        EXPECT_EQ(item.count, e.count);
        EXPECT_EQ(item.worn, e.worn);
        EXPECT_EQ(item.charged, e.charged);
        EXPECT_EQ(item.charge, e.charge);
        EXPECT_EQ(item.maximumCharge, e.maximumCharge);
        EXPECT_EQ(item.location.place, e.place);
        EXPECT_EQ(formIdOf(item.location.holder), e.holder);
        EXPECT_EQ(formIdOf(item.location.cell), e.cell);
    }
    // The enchantment on no item is listed, and no item carries it.
    bool listed = false;
    for (const gamesave::CreatedObject& object : reading.createdObjects.weaponEnchantments)
        listed = listed || formIdOf(object.refId) == played.unused;
    EXPECT_TRUE(listed);
}

// What a player reads of that save in sigilward-cosave: each enchantment with the items that carry
// it, by the name given, the base item's name and where it is; the one on no item says so.
TEST(SimulatedSaves, TheInspectorNamesEachEnchantmentsItems) {
    sim::TempHome home;
    const Played played = playTheGame(home);
    ASSERT_FALSE(played.save.empty());

    const tests::ProgramRun run = tests::runInspector({"--json", home.file("Items.ess")});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json document = tests::parsedJson(run.out);
    std::map<std::string, std::vector<std::string>> itemsOf;  // by form id, each item's text
    for (const nlohmann::json& enchantment : document["enchantments"]) {
        std::vector<std::string>& texts = itemsOf[enchantment["formId"].get<std::string>()];
        for (const nlohmann::json& item : enchantment["items"])
            texts.push_back(item["text"].get<std::string>());
    }
    const auto hex = [](std::uint32_t id) {
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(id));
        return std::string(digits);
    };
    EXPECT_EQ(itemsOf[hex(played.sword)],
              (std::vector<std::string>{"Chaos Blade (Iron Sword) with you, worn",
                                        "Iron Sword x2 in container 000F82AC"}));
    EXPECT_EQ(itemsOf[hex(played.ring)],
              (std::vector<std::string>{"Doth\xC3\xBBl's Band (Gold Ring) with you, worn",
                                        "Lydia's Ring (Gold Ring) with character 0001A694, worn",
                                        "Gold Ring in the world, cell 0100A332"}));
    EXPECT_EQ(itemsOf[hex(played.unused)], std::vector<std::string>{});
    EXPECT_EQ(document["changeForms"]["holdingItemsRead"], 4);
    EXPECT_EQ(document["changeForms"]["holdingItemsNotRead"], 0);

    const tests::ProgramRun text = tests::runInspector({home.file("Items.ess")});
    const std::vector<std::string> lines = tests::linesOf(text.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Sigilward keeps the cost of 3 of the 3 enchantments you made.");
    std::size_t noItemLines = 0;
    for (const std::string& line : lines) noItemLines += line == "  no item found that carries it";
    EXPECT_EQ(noItemLines, 1u);
}

// The save with its change forms is still a save the game and the plug-in load whole.
TEST(SimulatedSaves, ASaveWithItemsLoadsEveryCostBack) {
    sim::TempHome home;
    const Played played = playTheGame(home);
    ASSERT_FALSE(played.save.empty());

    session::GameRun next;
    fire_world::setUpGameData(next.world);
    ASSERT_TRUE(next.start());
    ASSERT_TRUE(sim::loadGame(next.world, next.extender, home.file("Items.ess")));
    const std::uint32_t ids[] = {played.sword, played.ring, played.unused};
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        const sim::EnchantmentItem* enchantment = next.world.findEnchantment(ids[i]);
        ASSERT_NE(enchantment, nullptr);
        EXPECT_EQ(enchantment->cost, played.costOf[i]);
    }
}

}  // namespace
