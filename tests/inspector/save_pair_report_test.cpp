// sigilward-cosave on a save pair, the game's save (.ess) beside its co-save (.skse): given either
// file, or both, it finds the other; it opens with the verdict and names each enchantment the
// player made with what Sigilward does for it at a load, and Sigilward's entries that name none;
// it says when one file is not there and its exit status follows the files; several saves are
// reported one after the other. Games played in the simulator with the real plug-in, whose next
// load then shows that the answers were right; the two real save pairs; on Linux and, as
// sigilward-cosave.exe, under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "inspector/filebytes/hex.h"
#include "sim/extender/extender_block.h"
#include "sim/scenario.h"
#include "tests/support/cosave_test_files.h"
#include "tests/support/fire_enchantment_world.h"
#include "tests/support/inspector_output.h"
#include "tests/support/plugin_session.h"
#include "tests/support/program_run.h"
#include "tests/support/sigilward_entries.h"

namespace {

using filebytes::hex8;
using nlohmann::json;
using tests::linesOf;
using tests::runInspector;
using tests::startsWith;

using tests::jsonEnchantment;

// The text opens with the verdict, then one block per enchantment in the JSON's order: its
// title, Sigilward's answer, its effects and its items, as the JSON words them. Written out
// piece by piece: GCC 12 warns falsely about "text" + std::string (-Wrestrict).
::testing::AssertionResult opensWithTheVerdictAndTheEnchantments(const std::string& text,
                                                                 const json& document) {
    // The expected opening is built from the JSON report of the same save, so this checks that the
    // two forms agree and not that either is right. The JSON's own content is checked by
    // JsonNamesEveryEnchantmentWithSigilwardsAnswer.
    std::ostringstream expected;
    expected << document["verdict"]["text"].get<std::string>() << '\n';
    for (const json& enchantment : document["enchantments"]) {
        // The newline comes before each block, not after it, so a blank line parts the verdict
        // from the first enchantment and each enchantment from the next, and none is demanded
        // after the last.
        expected << '\n'
                 << enchantment["title"].get<std::string>() << " ("
                 << (enchantment["kind"] == "weapon" ? "on a weapon" : "on a worn item");
        // The form id joins the kind in the brackets only when the enchantment has a name: a named
        // one on a sword ends its title line with "(on a weapon, " and eight hex digits, a
        // nameless one with just "(on a weapon)".
        if (!enchantment["name"].is_null())
            expected << ", " << enchantment["formId"].get<std::string>();
        expected << ")\n  " << enchantment["sigilward"]["text"].get<std::string>() << "\n  "
                 << enchantment["effectsText"].get<std::string>() << '\n';
        for (const json& item : enchantment["items"])
            expected << "  " << item["text"].get<std::string>() << '\n';
        // An empty item list has two meanings, told apart by itemsRead: the items were searched
        // and none carries the enchantment, or they were not read at all. Any value but true, null
        // included, gives the second wording.
        if (enchantment["items"].empty())
            expected << (document["gameSave"]["itemsRead"] == true
                             ? "  no item found that carries it\n"
                             : "  the items that carry it were not read\n");
    }
    // Only as many characters as were expected are compared, so the report may go on with whatever
    // follows the enchantments. A text shorter than that compares unequal and fails.
    if (text.compare(0, expected.str().size(), expected.str()) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected the text to open with\n"
                                         << expected.str() << "found\n"
                                         << text;
}

// The order of the warnings is kept, so a test that compares the result with a list also fixes the
// order in which they are reported.
std::vector<std::string> warningKinds(const json& document) {
    std::vector<std::string> kinds;
    for (const json& warning : document["verdict"]["warnings"]) kinds.push_back(warning["kind"]);
    return kinds;
}

// --- The simulated game.

constexpr std::uint32_t shockDamageId = 0x0004605C;
// Of Dragonborn.esm, the fourth data file: the save names it through its form-id array.
constexpr std::uint32_t dragonbornEffectId = 0x0301A3B4;

// Says which base effect an enchanting uses. The enchant method turns it into the effect of the
// running world, and baseFacts into what the report should say of that effect.
enum class Base { fire, shock, dragonborn };

// The effects belong to the world that setUpGameData was given, so a GameData must not be used
// with another world: play() makes a new one for its second game.
struct GameData {
    sim::EffectSetting* fire;
    sim::EffectSetting* shock;
    sim::EffectSetting* dragonborn;
};

// Adds to fire_world's data the two effects that these tests need besides fire. Every game needs
// this call on its own world before an item is enchanted or a save loaded there, because each
// GameRun starts with its own world.
GameData setUpGameData(sim::GameWorld& world) {
    sim::EffectSetting* fire = fire_world::setUpGameData(world);
    return {fire, world.addBaseEffect(shockDamageId, 0.9f),
            world.addBaseEffect(dragonbornEffectId, 1.1f)};
}

// One item enchanted at the crafting table.
struct Enchanting {
    // Decides both the kind that the report gives, weapon or worn item, and the half of the list
    // in which the enchantment should appear.
    sim::Enchanted item;
    Base base;
    // Compared for equality with the number read from the JSON, so use values that binary floating
    // point holds exactly, as 10, 20, 12.5 and 0.25 are. A value such as 0.1f could differ from
    // the number parsed from the report.
    float magnitude;
    // Holds the magnitude but neither duration nor area, which the JSON gives as members of their
    // own.
    const char* effectText;  // as the report words the effect
    std::uint32_t duration;
    std::uint32_t area;  // the world leaves an effect's area unset: the test sets it
};

// What the inspector should say of it. A fire effect repeats the known fire enchantment's, whose
// conditions Sigilward copies.
enum class Fate { kept, notKept, orphan };

// What the enchant method recorded of one enchantment while the game ran, to be compared later
// with the inspector's answer and with the next load. The form id and the cost are known only once
// the game has made the enchantment.
struct Made {
    Enchanting how;
    std::uint32_t formId = 0;
    // Read after the crafting menu closes. It is the cost that a kept enchantment must have again
    // after the next load.
    std::uint32_t costAtTheTable = 0;
    Fate fate = Fate::kept;
};

// How the report should identify a base effect: by its whole form id, and by data file and local
// id.
struct BaseFacts {
    std::uint32_t formId;
    const char* dataFile;
    // The low six hex digits of the form id; the top two are the data file's place in the list,
    // counted from 0. So 0301A3B4 is 01A3B4 of the file at index 3, Dragonborn.esm.
    const char* localId;
    const char* name;  // as the effect table knows it, else none
};

BaseFacts baseFacts(Base base) {
    switch (base) {
        case Base::fire:
            return {fire_world::fireDamageId, "Skyrim.esm", "04605A", "Fire Damage"};
        case Base::shock:
            return {shockDamageId, "Skyrim.esm", "04605C", "Shock Damage"};
        // Leaves the switch for the return after it, so that the function ends in a return on
        // every path. An effect added to Base needs a case of its own here, or it would be
        // reported as the Dragonborn one.
        case Base::dragonborn:
            break;
    }
    return {dragonbornEffectId, "Dragonborn.esm", "01A3B4", nullptr};
}

// One history of a save: a first game that makes enchantments and saves, then perhaps a second one
// that loads the save, makes more and saves over it. The fates tell what the inspector should say
// at the end.
struct GamePlayed {
    const char* name;
    bool sigilwardInFirstGame;
    std::vector<Enchanting> madeInFirstGame;
    // The item of the first enchantment made is destroyed: the game takes the enchantment out of
    // its list and the save leaves it out, while Sigilward still holds its entry.
    bool firstOneFreed;
    // What happens to the first game's save before the inspector sees it. With saveOnly there is
    // no second game, and madeInSecondGame is not looked at.
    enum class Then { saveOnly, loadWithSigilward, loadWithoutSigilward } then;
    std::vector<Enchanting> madeInSecondGame;
    // Needs one fate for each entry of madeInFirstGame and then of madeInSecondGame, since enchant
    // indexes it without a check. In MadeBeforeSigilwardWasInstalled the ring takes fate 0,
    // notKept, and the sword of the second game takes fate 1, kept.
    std::vector<Fate> fates;  // of everything made, in the order made
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages instead of the bytes of the struct.
void PrintTo(const GamePlayed& c, std::ostream* out) { *out << c.name; }

using Then = GamePlayed::Then;
// Its 10 points for 5 seconds with no area reach the game through enchant and are looked for again
// in the JSON as they stand here.
const Enchanting fireRing{sim::Enchanted::wornItem, Base::fire, 10.0f,
                          "Fire Damage 10 points",  5,          0};
const Enchanting shockSword{sim::Enchanted::weapon,   Base::shock, 20.0f,
                            "Shock Damage 20 points", 1,           0};
// An effect the tables do not know keeps its data file and id.
const Enchanting dragonbornAmulet{sim::Enchanted::wornItem,
                                  Base::dragonborn,
                                  12.5f,
                                  "Dragonborn.esm 01A3B4, magnitude 12.5",
                                  30,
                                  15};
// A fraction below one and a duration of zero, in contrast to the amulet's 12.5 for 30 seconds
// with the same effect.
const Enchanting dragonbornAxe{
    sim::Enchanted::weapon, Base::dragonborn, 0.25f, "Dragonborn.esm 01A3B4, magnitude 0.25", 0, 5};

// The fates follow from the game that saved last. An enchantment made with Sigilward loses its
// entry once a game without it loads and saves, so the fourth case expects notKept for what the
// first expects kept. In the last case the amulet must stay first, because the play method
// destroys the item of the first one made.
const GamePlayed gamesPlayed[] = {
    {"MadeWithSigilward",
     true,
     {fireRing, shockSword, dragonbornAmulet},
     false,
     Then::saveOnly,
     {},
     {Fate::kept, Fate::kept, Fate::kept}},
    {"MadeWithoutSigilward",
     false,
     {fireRing, dragonbornAxe},
     false,
     Then::saveOnly,
     {},
     {Fate::notKept, Fate::notKept}},
    {"MadeBeforeSigilwardWasInstalled",
     false,
     {fireRing},
     false,
     Then::loadWithSigilward,
     {shockSword},
     {Fate::notKept, Fate::kept}},
    {"LoadedAndSavedInAGameWithoutSigilward",
     true,
     {shockSword, fireRing},
     false,
     Then::loadWithoutSigilward,
     {},
     {Fate::notKept, Fate::notKept}},
    {"ItsItemDestroyedAfterItWasKept",
     true,
     {dragonbornAmulet, fireRing, shockSword},
     true,
     Then::saveOnly,
     {},
     {Fate::orphan, Fate::kept, Fate::kept}},
};

// Each test plays its case's games anew in a folder of its own, and calls play() itself under
// ASSERT_NO_FATAL_FAILURE. Without that macro a failed ASSERT in play() would end only play(), and
// the test would go on with a save that may not be there.
class InspectorOnGamesPlayed : public ::testing::TestWithParam<GamePlayed> {
protected:
    // Plays the case's games; the last one saves as "Save 3.ess".
    void play() {
        const GamePlayed& c = GetParam();
        // Counts over both games, so that an enchantment of the second game takes the fate that
        // follows those of the first.
        std::size_t fate = 0;
        {
            // The inner block ends the first game before the second begins, so that what the
            // second knows of the first can come only through the files.
            session::GameRun first;
            const GameData data = setUpGameData(first.world);
            // Must be set before the drop below, which depends on it: the freed enchantment has to
            // leave the world's list for the save to leave it out.
            first.world.setFreedEnchantments(sim::FreedEnchantment::leavesList);
            // Without start() the plug-in does not run in this game, yet the extender still takes
            // part and writes a co-save, so the inspector finds both files in every case.
            if (c.sigilwardInFirstGame) {
                ASSERT_TRUE(first.start());
            }
            first.extender.newGame();
            for (const Enchanting& how : c.madeInFirstGame) enchant(first.world, data, how, fate++);
            // Done after everything is made and before the save. The enchantment was recorded in
            // made_ with its id and cost, which are needed afterwards to recognise the orphaned
            // entry.
            if (c.firstOneFreed)
                first.world.dropReference(first.world.findEnchantment(made_.front().formId));
            ASSERT_TRUE(sim::saveGame(first.world, first.extender, save_));
        }
        // The first game's save is then the one the tests inspect.
        if (c.then == Then::saveOnly) return;
        session::GameRun second;
        const GameData data = setUpGameData(second.world);
        // A case of loadWithoutSigilward passes by here: the second game loads and saves the same
        // way, but with no plug-in running to take over the entries.
        if (c.then == Then::loadWithSigilward) {
            ASSERT_TRUE(second.start());
        }
        // The world is loaded before the extender reads the co-save, so that the created
        // enchantments exist by the time Sigilward's entries for them are handed over.
        ASSERT_TRUE(second.world.loadGame(save_));
        second.extender.loadGame(save_);  // false when the co-save holds nothing of Sigilward's
        for (const Enchanting& how : c.madeInSecondGame) enchant(second.world, data, how, fate++);
        // Overwrites the first game's save and co-save under the same name. The inspector sees
        // only what the last game left.
        ASSERT_TRUE(sim::saveGame(second.world, second.extender, save_));
    }

    // Makes one item at the crafting table and appends what came of it to made_. The fate is an
    // index into the case's fates, not the fate itself.
    void enchant(sim::GameWorld& world, const GameData& data, const Enchanting& how,
                 std::size_t fate) {
        sim::EffectSetting* base = how.base == Base::fire    ? data.fire
                                   : how.base == Base::shock ? data.shock
                                                             : data.dragonborn;
        // The item is made while the crafting menu is open, and its cost is read after the menu
        // has closed, so what is recorded is the cost with which the player leaves the table.
        world.openMenu(sim::craftingMenu);
        sim::EnchantmentItem* enchantment = world.enchantItem(
            how.item, {{.baseEffect = base, .magnitude = how.magnitude, .duration = how.duration}});
        // Index 0 is the only effect, as each enchanting here gives exactly one. The area has to
        // be set before the game saves, because the report reads it from the save.
        sim::effectAt(*enchantment, 0)->area = how.area;
        world.closeMenu(sim::craftingMenu);
        made_.push_back({how, enchantment->form.formId, enchantment->cost, GetParam().fates[fate]});
    }

    // What Sigilward does with the save at the next load, in a game with it: the costs it
    // puts back, and what the next save keeps.
    void loadWithSigilwardAndSaveAgain(std::map<std::uint32_t, std::uint32_t>& costs,
                                       std::map<std::uint32_t, bool>& fixed,
                                       std::vector<tests::SigilwardEntry>& savedAgain) {
        // Sigilward runs in this game whatever the case did before, since the question is what a
        // game with it makes of the save. The results go out through references because
        // GoogleTest's ASSERT macros need a function that returns void.
        session::GameRun next;
        setUpGameData(next.world);
        ASSERT_TRUE(next.start());
        ASSERT_TRUE(next.world.loadGame(save_));
        next.extender.loadGame(save_);
        // Maps by form id, so that a test can tell an enchantment that did not come back, which
        // has no key, from one that came back with another cost.
        for (const sim::EnchantmentItem* enchantment : next.world.createdEnchantments()) {
            costs[enchantment->form.formId] = enchantment->cost;
            fixed[enchantment->form.formId] = (enchantment->costFlags & sim::costIsFixed) != 0;
        }
        // Another name than save_, so that the files which the inspector was asked about stay as
        // they were.
        const std::string again = home_.file("Save 4.ess");
        ASSERT_TRUE(sim::saveGame(next.world, next.extender, again));
        // Read from the new co-save and not from the plug-in's memory: it shows which entries
        // outlive a load and a save.
        savedAgain = session::savedEntriesOrNone(
            sim::decodeCosave(sim::readFileBytes(sim::ScriptExtender::cosavePathFor(again))).file);
    }

    sim::TempHome home_;
    // Initialised from home_, so home_ must stay declared before it: members are initialised in
    // the order of their declaration.
    const std::string save_ = home_.file("Save 3.ess");
    // In the order made, first game first. The play method takes the first as the one to free, and
    // the tests derive the expected order of the report from it.
    std::vector<Made> made_;
};

// Goes through everything made, checks each report entry against what was recorded at the table,
// and collects the expected lists on the way. The order and the totals are compared after the
// loop.
TEST_P(InspectorOnGamesPlayed, JsonNamesEveryEnchantmentWithSigilwardsAnswer) {
    ASSERT_NO_FATAL_FAILURE(play());

    const tests::ProgramRun run = runInspector({"--json", save_});

    EXPECT_EQ(run.status, 0) << run.err;
    const json document = tests::parsedJson(run.out);
    ASSERT_TRUE(document.is_object()) << run.out;
    EXPECT_EQ(document["schemaVersion"], 1);
    EXPECT_EQ(document["gameSave"]["state"], "sound");
    EXPECT_EQ(document["cosave"]["state"], "sound");
    EXPECT_EQ(document["gameSave"]["dataFilesAgree"], true);
    // Two lists, because the report puts weapons before worn items whatever the order of making.
    // In MadeWithSigilward the ring, the sword and the amulet are made in that order but listed as
    // sword, ring, amulet.
    std::vector<std::string> weapons, wornItems;
    std::size_t kept = 0, notKept = 0;
    json orphans = json::array();
    for (const Made& made : made_) {
        SCOPED_TRACE(hex8(made.formId));
        const json* enchantment = jsonEnchantment(document, hex8(made.formId));
        // An orphan must be missing from the enchantments and found among the orphan entries
        // instead. It is noted as id and cost in one string, the form in which the found ones are
        // collected below.
        if (made.fate == Fate::orphan) {
            EXPECT_EQ(enchantment, nullptr);
            orphans.push_back(hex8(made.formId) + " " + std::to_string(made.costAtTheTable));
            continue;
        }
        (made.how.item == sim::Enchanted::weapon ? weapons : wornItems)
            .push_back(hex8(made.formId));
        (made.fate == Fate::kept ? kept : notKept) += 1;
        // Stops the test here, since the checks that follow dereference the pointer.
        ASSERT_NE(enchantment, nullptr) << run.out;
        EXPECT_EQ((*enchantment)["kind"],
                  made.how.item == sim::Enchanted::weapon ? "weapon" : "wornItem");
        // One item was enchanted with it, and nothing else in these games uses it.
        EXPECT_EQ((*enchantment)["timesUsed"], 1);
        const BaseFacts base = baseFacts(made.how.base);
        ASSERT_EQ((*enchantment)["effects"].size(), 1u);
        const json& effect = (*enchantment)["effects"][0];
        EXPECT_EQ(effect["baseEffect"]["formId"], hex8(base.formId));
        EXPECT_EQ(effect["baseEffect"]["origin"], "dataFile");
        EXPECT_EQ(effect["baseEffect"]["dataFile"], base.dataFile);
        EXPECT_EQ(effect["baseEffect"]["localId"], base.localId);
        // An effect without a known name must give a JSON null, not a missing member or an empty
        // string.
        EXPECT_EQ(effect["name"], base.name ? json(base.name) : json(nullptr));
        // The enchantment takes its name from its single effect, so both are null for the
        // Dragonborn effect.
        EXPECT_EQ((*enchantment)["name"], base.name ? json(base.name) : json(nullptr));
        EXPECT_EQ(effect["magnitude"], made.how.magnitude);
        EXPECT_EQ(effect["duration"], made.how.duration);
        EXPECT_EQ(effect["area"], made.how.area);
        EXPECT_EQ(effect["text"], made.how.effectText);
        const json& answer = (*enchantment)["sigilward"];
        if (made.fate == Fate::kept) {
            EXPECT_EQ(answer["kept"], true);
            EXPECT_EQ(answer["text"],
                      "kept: cost " + std::to_string(made.costAtTheTable) + " at every load");
            // The entry is what Sigilward's block in the co-save holds, so its cost is compared
            // with the one recorded at the table and not with the answer's text.
            const json& entry = answer["entry"];
            EXPECT_EQ(entry["cost"], made.costAtTheTable);
            EXPECT_EQ(entry["costFlags"], "00000001");
            EXPECT_EQ(entry["conditionsCopied"], made.how.base == Base::fire);
            EXPECT_EQ(entry["baseFormId"],
                      made.how.base == Base::fire ? json("00049BB7") : json(nullptr));
            EXPECT_EQ(entry["flagged"], false);
        } else {
            // Compares the whole object, so a member added to the report's answer has to be added
            // here as well.
            EXPECT_EQ(answer, json({{"kept", false},
                                    {"text", "not kept"},
                                    {"entry", nullptr},
                                    {"flagged", false}}));
        }
    }
    std::vector<std::string> listed;
    for (const json& enchantment : document["enchantments"])
        listed.push_back(enchantment["formId"]);
    std::vector<std::string> weaponsThenWornItems = weapons;
    weaponsThenWornItems.insert(weaponsThenWornItems.end(), wornItems.begin(), wornItems.end());
    // This also shows that the report lists nothing beyond what was made, which looking up each id
    // would not.
    EXPECT_EQ(listed, weaponsThenWornItems) << "the weapons' first, each list in the save's order";
    json orphansFound = json::array();
    for (const json& orphan : document["orphanEntries"]) {
        EXPECT_EQ(orphan["costFlags"], "00000001");
        EXPECT_EQ(orphan["baseFormId"], nullptr);
        EXPECT_EQ(orphan["flagged"], false);
        orphansFound.push_back(orphan["formId"].get<std::string>() + " " +
                               std::to_string(orphan["cost"].get<std::uint32_t>()));
    }
    // Compares the arrays element by element, so an orphan too many fails as well as one that is
    // missing.
    EXPECT_EQ(orphansFound, orphans);
    EXPECT_EQ(document["potions"], json::array());
    EXPECT_EQ(document["poisons"], json::array());
    const json& verdict = document["verdict"];
    // Orphans do not count as enchantments of the save. In ItsItemDestroyedAfterItWasKept three
    // were made, but the verdict must count 2, with 2 kept and 0 not kept.
    EXPECT_EQ(verdict["enchantments"], kept + notKept);
    EXPECT_EQ(verdict["kept"], kept);
    EXPECT_EQ(verdict["notKept"], notKept);
    EXPECT_EQ(verdict["unknown"], 0);
    EXPECT_EQ(verdict["warnings"], json::array());
    const bool notKeptNote = std::any_of(
        verdict["notes"].begin(), verdict["notes"].end(),
        [](const json& note) { return tests::startsWith(note.get<std::string>(), "Not kept: "); });
    // The explanation must be there exactly when something is not kept. A save whose enchantments
    // are all kept must not carry it.
    EXPECT_EQ(notKeptNote, notKept != 0) << "what not kept means, said once";
}

// The inspector runs twice on the same save, and the text is held against the JSON, which spares
// the test from writing out each case's wording.
TEST_P(InspectorOnGamesPlayed, TextOpensWithTheVerdictThenEachEnchantment) {
    ASSERT_NO_FATAL_FAILURE(play());

    const tests::ProgramRun text = runInspector({save_});
    const tests::ProgramRun jsonRun = runInspector({"--json", save_});

    EXPECT_EQ(text.status, 0) << text.err;
    const json document = tests::parsedJson(jsonRun.out);
    ASSERT_TRUE(document.is_object()) << jsonRun.out;
    EXPECT_TRUE(opensWithTheVerdictAndTheEnchantments(text.out, document));
}

// The answers hold: what the inspector calls kept comes back from the next load at the cost
// of the crafting table, what it calls not kept does not, and an entry that names no
// enchantment of the save is gone from the save after it.
TEST_P(InspectorOnGamesPlayed, TheNextLoadDoesWhatTheAnswersSay) {
    ASSERT_NO_FATAL_FAILURE(play());
    const json document = tests::parsedJson(runInspector({"--json", save_}).out);
    ASSERT_TRUE(document.is_object());

    std::map<std::uint32_t, std::uint32_t> costs;
    std::map<std::uint32_t, bool> fixed;
    std::vector<tests::SigilwardEntry> savedAgain;
    // Fills the three results from a load of the very files that the inspector has just described.
    ASSERT_NO_FATAL_FAILURE(loadWithSigilwardAndSaveAgain(costs, fixed, savedAgain));

    for (const Made& made : made_) {
        SCOPED_TRACE(hex8(made.formId));
        // Whether Sigilward still holds an entry after a load and a save, which shows if it took
        // the enchantment over.
        const bool entrySavedAgain =
            std::any_of(savedAgain.begin(), savedAgain.end(),
                        [&](const tests::SigilwardEntry& e) { return e.formId == made.formId; });
        const json* enchantment = jsonEnchantment(document, hex8(made.formId));
        // No enchantment in the report means an orphan: the loaded game must not have it, and its
        // entry must not be written again.
        if (enchantment == nullptr) {
            EXPECT_EQ(costs.count(made.formId), 0u) << "the game brought back what it left out";
            EXPECT_FALSE(entrySavedAgain);
            continue;
        }
        // Must come before costs is indexed below: operator[] on a map inserts a zero for a
        // missing key, and the comparison that expects a different cost would then pass for an
        // enchantment that never came back.
        ASSERT_EQ(costs.count(made.formId), 1u);
        if ((*enchantment)["sigilward"]["kept"] == true) {
            EXPECT_EQ(costs[made.formId], made.costAtTheTable);
            EXPECT_TRUE(fixed[made.formId]);
            EXPECT_TRUE(entrySavedAgain);
        } else {
            // Works only if the cost that the game computes at a load differs from that of the
            // table. An enchanting added to the cases has to meet this too, or the check fails
            // although the answer was right.
            EXPECT_NE(costs[made.formId], made.costAtTheTable);
            EXPECT_FALSE(fixed[made.formId]);
            EXPECT_FALSE(entrySavedAgain);
        }
    }
}

// The case's name becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores only, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Games, InspectorOnGamesPlayed, ::testing::ValuesIn(gamesPlayed),
                         [](const auto& p) { return std::string(p.param.name); });

// --- One save pair of a game with Sigilward, written anew under the names a case wants.

struct PlayedPair {
    // Both files are held as bytes, so that a test can write them under any name, cut them or
    // change them without playing again.
    std::vector<std::uint8_t> save;
    std::vector<std::uint8_t> cosave;
    std::uint32_t ring = 0;   // a worn item's enchantment, kept
    std::uint32_t sword = 0;  // a weapon's, kept
};

// A ring and a sword enchanted with Sigilward running, then saved; the player may have left a
// data file unticked, which the game's list keeps and the co-save's leaves out.
PlayedPair playedPair(const char* untickedDataFile = nullptr) {
    // The home and its files last only as long as this function, which is why the pair is read
    // into memory before it returns.
    sim::TempHome home;
    const std::string save = home.file("Save 4.ess");
    PlayedPair pair;
    session::GameRun run;
    const GameData data = setUpGameData(run.world);
    // Set before the plug-in starts and before anything is saved, so that the whole game is played
    // with the file unticked.
    if (untickedDataFile != nullptr) run.world.setDataFileLoaded(untickedDataFile, false);
    // A function that returns a value cannot use ASSERT, so a failure gives a pair whose save is
    // empty. Callers have to check for that before they use it.
    if (!run.start()) return pair;
    run.extender.newGame();
    run.world.openMenu(sim::craftingMenu);
    pair.ring =
        run.world
            .enchantItem(sim::Enchanted::wornItem, {{.baseEffect = data.fire, .magnitude = 10.0f}})
            ->form.formId;
    pair.sword =
        run.world
            .enchantItem(sim::Enchanted::weapon, {{.baseEffect = data.shock, .magnitude = 20.0f}})
            ->form.formId;
    run.world.closeMenu(sim::craftingMenu);
    // The ids are already filled in at this point, so only the empty save tells the caller that
    // this failed.
    if (!sim::saveGame(run.world, run.extender, save)) return pair;
    pair.save = sim::readFileBytes(save);
    pair.cosave = sim::readFileBytes(sim::ScriptExtender::cosavePathFor(save));
    return pair;
}

// The names under which the two files of one pair are written, and which of them the inspector is
// given; it has to find the other by itself.
struct PairNames {
    const char* name;
    const char* gameSave;
    const char* cosave;
    bool givenTheGameSave;
};

void PrintTo(const PairNames& c, std::ostream* out) { *out << c.name; }

// DotsInTheName shows that only what follows the last dot is taken as the extension: "Vessa. Level
// 12.v2.skse" must lead to "Vessa. Level 12.v2.ess". In the last case there is no extension to
// replace, and "Save 4" must lead to "Save 4.ess".
const PairNames pairNames[] = {
    {"GivenTheGameSave", "Save 4.ess", "Save 4.skse", true},
    {"GivenTheCosave", "Save 4.ess", "Save 4.skse", false},
    {"GameSaveExtensionInCapitals", "Save 4.ESS", "Save 4.skse", true},
    {"DotsInTheName", "Vessa. Level 12.v2.ess", "Vessa. Level 12.v2.skse", false},
    {"CosaveWithoutAnExtension", "Save 4.ess", "Save 4", false},
};

class InspectorFindsThePair : public ::testing::TestWithParam<PairNames> {};

// The pair is alone in a new folder. The full paths are compared, so the file found must be this
// one and be named as it was written, capitals included.
TEST_P(InspectorFindsThePair, FromEitherFile) {
    const PairNames& c = GetParam();
    const PlayedPair played = playedPair();
    ASSERT_FALSE(played.save.empty());
    tests::TempFolder folder;
    const std::string save = folder.write(c.gameSave, played.save);
    const std::string cosave = folder.write(c.cosave, played.cosave);
    const std::string given = c.givenTheGameSave ? save : cosave;

    const tests::ProgramRun text = runInspector({given});
    const tests::ProgramRun jsonRun = runInspector({"--json", given});

    EXPECT_EQ(text.status, 0) << text.err;
    // Two of two shows that both files were read: the count of enchantments comes from the save
    // and the count of kept ones from the co-save.
    EXPECT_EQ(linesOf(text.out).front(),
              "Sigilward keeps the cost of 2 of the 2 enchantments you made.");
    const json document = tests::parsedJson(jsonRun.out);
    ASSERT_TRUE(document.is_object()) << jsonRun.out;
    EXPECT_EQ(document["cosave"]["file"], cosave);
    EXPECT_EQ(document["cosave"]["found"], true);
    EXPECT_EQ(document["gameSave"]["file"], save);
    EXPECT_EQ(document["gameSave"]["found"], true);
    EXPECT_EQ(document["verdict"]["kept"], 2);
}

INSTANTIATE_TEST_SUITE_P(Names, InspectorFindsThePair, ::testing::ValuesIn(pairNames),
                         [](const auto& p) { return std::string(p.param.name); });

// --- What a player drops onto the program: both files of a save, or several saves.

TEST(InspectorTakesWhatIsDropped, BothFilesOfASaveInEitherOrderMakeOneReport) {
    const PlayedPair played = playedPair();
    ASSERT_FALSE(played.save.empty());
    tests::TempFolder folder;
    const std::string save = folder.write("Save 4.ess", played.save);
    const std::string cosave = folder.write("Save 4.skse", played.cosave);

    // Which file is the save and which the co-save must not depend on the order in which they are
    // named.
    for (const std::vector<std::string>& dropped :
         {std::vector<std::string>{save, cosave}, std::vector<std::string>{cosave, save}}) {
        SCOPED_TRACE(dropped.front());
        const tests::ProgramRun text = runInspector(dropped);
        std::vector<std::string> withJson = {"--json"};
        withJson.insert(withJson.end(), dropped.begin(), dropped.end());
        const tests::ProgramRun jsonRun = runInspector(withJson);

        EXPECT_EQ(text.status, 0) << text.err;
        EXPECT_EQ(text.err, "");
        const std::vector<std::string> lines = linesOf(text.out);
        // Counts the verdict lines: two of them would mean that each file had been reported on its
        // own.
        EXPECT_EQ(std::count_if(
                      lines.begin(), lines.end(),
                      [](const std::string& line) { return startsWith(line, "Sigilward keeps"); }),
                  1)
            << text.out;
        EXPECT_EQ(text.out.find("== "), std::string::npos) << "one pair has no heading";
        // Two files named give an array, whatever they make.
        const json documents = tests::parsedJson(jsonRun.out);
        ASSERT_TRUE(documents.is_array() && documents.size() == 1) << jsonRun.out;
        const json& document = documents[0];
        // The same for both orders, so the roles come from the files and not from their place
        // among the arguments.
        EXPECT_EQ(document["gameSave"]["file"], save);
        EXPECT_EQ(document["cosave"]["file"], cosave);
    }
}

// Each save is reported in the order named, under its game save's path; the exit status is the
// highest of theirs: here 3, for the save whose co-save is not there.
TEST(InspectorTakesWhatIsDropped, SeveralSavesOneAfterTheOtherWithTheHighestStatus) {
    const PlayedPair played = playedPair();
    ASSERT_FALSE(played.save.empty());
    tests::TempFolder folder;
    const std::string first = folder.write("Save 4.ess", played.save);
    folder.write("Save 4.skse", played.cosave);
    // The same bytes as the first save but with no co-save beside it, so the two reports differ
    // only through the missing file.
    const std::string second = folder.write("Save 5.ess", played.save);

    const tests::ProgramRun text = runInspector({first, second});
    const tests::ProgramRun jsonRun = runInspector({"--json", first, second});

    // The first save alone gives 0 and the second 3. The program's status covers both, while each
    // document keeps its own.
    EXPECT_EQ(text.status, 3) << text.err;
    const std::vector<std::string> lines = linesOf(text.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "== " + first + " ==");
    EXPECT_EQ(lines[1], "Sigilward keeps the cost of 2 of the 2 enchantments you made.");
    // Searched for and not indexed, since the length of the first report is not fixed here.
    const auto secondHeading = std::find(lines.begin(), lines.end(), "== " + second + " ==");
    ASSERT_NE(secondHeading, lines.end()) << text.out;
    EXPECT_TRUE(secondHeading[-1].empty()) << "a blank line between the reports";
    EXPECT_EQ(secondHeading[1],
              "Whether Sigilward keeps the cost of the 2 enchantments you made cannot be told: "
              "there is no co-save beside the save.");
    EXPECT_EQ(jsonRun.status, 3);
    const json documents = tests::parsedJson(jsonRun.out);
    ASSERT_TRUE(documents.is_array()) << jsonRun.out;
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0]["gameSave"]["file"], first);
    EXPECT_EQ(documents[0]["verdict"]["status"], 0);
    EXPECT_EQ(documents[1]["gameSave"]["file"], second);
    EXPECT_EQ(documents[1]["verdict"]["status"], 3);
}

// --- One file of the two there, or one damaged: the report says so, and the exit status
// follows the files.

enum class Present { sound, cut, missing };

// One state of the two files on the disk, the file that the inspector is given and what it should
// then say. The file given may be the one that is missing.
struct OneFileCase {
    const char* name;
    Present gameSave;
    Present cosave;
    bool givenTheGameSave;
    // 0 when only the game save is missing, 3 when the co-save is missing and the other file is
    // sound, and 1 as soon as either file is cut, even if the other is missing too.
    int status;
    std::vector<std::string> warnings;  // their kinds
    // Only the beginning is compared, so the verdict may go on after it.
    const char* verdictStart;
};

void PrintTo(const OneFileCase& c, std::ostream* out) { *out << c.name; }

const char* const noGameSaveVerdict =
    "The enchantments you made cannot be listed: there is no game save beside the co-save";
const char* const noCosaveVerdict =
    "Whether Sigilward keeps the cost of the 2 enchantments you made cannot be told: there is no "
    "co-save beside the save.";

// The cases with one missing file and a sound one come in pairs, once given the file that is there
// and once the one that is not: both must end in the same report. When both files are there, even
// damaged, no warning is expected.
const OneFileCase oneFileCases[] = {
    {"OnlyTheCosaveGivenTheCosave",
     Present::missing,
     Present::sound,
     false,
     0,
     {"noGameSave"},
     noGameSaveVerdict},
    {"OnlyTheCosaveGivenTheGameSave",
     Present::missing,
     Present::sound,
     true,
     0,
     {"noGameSave"},
     noGameSaveVerdict},
    {"OnlyTheGameSaveGivenTheGameSave",
     Present::sound,
     Present::missing,
     true,
     3,
     {"noCosave"},
     noCosaveVerdict},
    {"OnlyTheGameSaveGivenTheCosave",
     Present::sound,
     Present::missing,
     false,
     3,
     {"noCosave"},
     noCosaveVerdict},
    {"OnlyACutGameSave",
     Present::cut,
     Present::missing,
     true,
     1,
     {"noCosave"},
     "The enchantments you made could not be read: the game save is damaged."},
    {"OnlyACutCosave", Present::missing, Present::cut, true, 1, {"noGameSave"}, noGameSaveVerdict},
    {"ACutGameSaveBesideASoundCosave",
     Present::cut,
     Present::sound,
     false,
     1,
     {},
     "The enchantments you made could not be read: the game save is damaged."},
    {"ACutCosaveBesideASoundGameSave",
     Present::sound,
     Present::cut,
     true,
     1,
     {},
     "Sigilward keeps the cost of none of the 2 enchantments you made: no block of Sigilward's "
     "could be read in the damaged co-save."},
};

class InspectorWithOneFile : public ::testing::TestWithParam<OneFileCase> {
protected:
    // If a fatal check fails here, GoogleTest does not run the test body, which can therefore rely
    // on all three paths.
    void SetUp() override {
        const OneFileCase& c = GetParam();
        const PlayedPair played = playedPair();
        ASSERT_FALSE(played.save.empty());
        // A missing file gets its path too, as the test compares the paths named in the report and
        // may hand that path to the inspector.
        save_ = place("Save 4.ess", played.save, c.gameSave);
        cosave_ = place("Save 4.skse", played.cosave, c.cosave);
        given_ = c.givenTheGameSave ? save_ : cosave_;
    }

    // Where the file lies, whether it is there or not; a cut file holds its first half.
    std::string place(const char* name, std::vector<std::uint8_t> bytes, Present present) {
        if (present == Present::missing) return folder_.pathOf(name);
        // Integer division, so a file of 1001 bytes keeps its first 500. The header of the save
        // lies in that half, and the test still expects to read it.
        if (present == Present::cut) bytes.resize(bytes.size() / 2);
        return folder_.write(name, bytes);
    }

    tests::TempFolder folder_;
    std::string save_, cosave_, given_;
};

// The word that the report uses for each state: a cut file is there and therefore "damaged", while
// "absent" is kept for one that is not there.
const char* stateOf(Present present) {
    switch (present) {
        case Present::sound:
            return "sound";
        case Present::cut:
            return "damaged";
        case Present::missing:
            break;
    }
    return "absent";
}

TEST_P(InspectorWithOneFile, SaysWhatIsNotThereAndReportsWhatIs) {
    const OneFileCase& c = GetParam();

    const tests::ProgramRun text = runInspector({given_});
    const tests::ProgramRun run = runInspector({"--json", given_});

    EXPECT_EQ(text.status, c.status) << text.out;
    EXPECT_EQ(text.err, "");
    EXPECT_TRUE(startsWith(text.out, c.verdictStart)) << text.out;
    EXPECT_EQ(run.status, c.status) << run.out;
    const json document = tests::parsedJson(run.out);
    ASSERT_TRUE(document.is_object()) << run.out;
    EXPECT_EQ(document["verdict"]["status"], c.status);
    EXPECT_TRUE(startsWith(document["verdict"]["text"], c.verdictStart));
    // An empty list is expected when both files are there: damage appears in the state and the
    // problems, not among the warnings.
    EXPECT_EQ(warningKinds(document), c.warnings);
    const json& cosave = document["cosave"];
    EXPECT_EQ(cosave["file"], cosave_);
    EXPECT_EQ(cosave["found"], c.cosave != Present::missing);
    EXPECT_EQ(cosave["state"], stateOf(c.cosave));
    // The error is only for a file that could not be opened. A damaged one has null here and lists
    // problems instead.
    EXPECT_EQ(cosave["error"].is_string(), c.cosave == Present::missing);
    if (c.cosave == Present::missing) {
        // What was not read must be left out, not given as empty: an empty list of blocks would
        // say that the co-save was read and held none.
        EXPECT_FALSE(cosave.contains("blocks"));
        EXPECT_FALSE(cosave.contains("header"));
    }
    const json& gameSave = document["gameSave"];
    EXPECT_EQ(gameSave["file"], save_);
    EXPECT_EQ(gameSave["found"], c.gameSave != Present::missing);
    EXPECT_EQ(gameSave["state"], stateOf(c.gameSave));
    EXPECT_EQ(gameSave["error"].is_string(), c.gameSave == Present::missing);
    // Problems are expected for a cut file only, so a missing one must list none either.
    EXPECT_EQ(tests::jsonProblems(document, "gameSave").empty(), c.gameSave != Present::cut);
    EXPECT_EQ(tests::jsonProblems(document, "cosave").empty(), c.cosave != Present::cut);
    if (c.gameSave == Present::missing) {
        EXPECT_FALSE(gameSave.contains("header"));
        // Null and not an empty array, which would say that the player made none.
        EXPECT_TRUE(document["enchantments"].is_null());
        // The checks below need a header, and there is none without a game save.
        return;
    }
    // Checked for a cut save as well: damage further on must not cost the player what could be
    // read before it.
    const json& header = gameSave["header"];
    EXPECT_EQ(header["saveNumber"], 1);
    EXPECT_EQ(header["playerName"], "Vessa");
    EXPECT_EQ(header["playerLevel"], 12);
    EXPECT_EQ(header["location"], "Whiterun");
    // 4 hours, 11 minutes and 32 seconds: 14400 + 660 + 32 = 15092.
    EXPECT_EQ(header["timePlayed"], json({{"text", "004.11.32"}, {"seconds", 15092}}));
    EXPECT_EQ(header["made"], "2026-12-25T12:00:00Z");
    if (c.gameSave != Present::sound) return;
    // With no co-save there is no second list to compare with, so the answer is null and not
    // false.
    EXPECT_EQ(gameSave["dataFilesAgree"].is_null(), c.cosave == Present::missing);
    ASSERT_EQ(document["enchantments"].size(), 2u);
    for (const json& enchantment : document["enchantments"]) {
        const json& kept = enchantment["sigilward"]["kept"];
        // Three answers are possible: null when there is no co-save to ask, true with a sound one,
        // and false with a cut one in which no entry could be read.
        if (c.cosave == Present::missing)
            EXPECT_TRUE(kept.is_null());
        else
            EXPECT_EQ(kept, c.cosave == Present::sound);
    }
    const bool damagedNote =
        std::any_of(document["verdict"]["notes"].begin(), document["verdict"]["notes"].end(),
                    [](const json& note) {
                        return note.get<std::string>().find(
                                   "The co-save is damaged: an entry of Sigilward's may be among "
                                   "what could not be read.") != std::string::npos;
                    });
    // The false answers from a cut co-save are not certain, and this note has to say so. It must
    // not appear when the co-save is sound or missing.
    EXPECT_EQ(damagedNote, c.cosave == Present::cut);
}

INSTANTIATE_TEST_SUITE_P(Files, InspectorWithOneFile, ::testing::ValuesIn(oneFileCases),
                         [](const auto& p) { return std::string(p.param.name); });

// --- The save's data-file list beside the co-save's 'MODS' list.

struct ListsCase {
    // A way in which the data-file lists of the two files agree or differ, and the difference that
    // the report should name.
    const char* name;
    const char* untickedDataFile;         // in the game that saved, else none
    // Empty means that the co-save stays as the game wrote it.
    std::vector<std::string> cosaveList;  // written anew in the co-save, else as saved
    // A JSON null stands for lists that agree, and the test derives the expected dataFilesAgree
    // from it.
    json difference;
};

void PrintTo(const ListsCase& c, std::ostream* out) { *out << c.name; }

// Only the first difference is named. With Dawnguard.esm unticked the co-save's list closes up, so
// index 2 has Dawnguard.esm in the save and Dragonborn.esm in the co-save. With one more in the
// co-save, index 4 is past the end of the save's four, so the save's name is null.
const ListsCase listsCases[] = {
    {"AgreeAsSaved", nullptr, {}, nullptr},
    {"ADataFileLeftUnticked",
     "Dawnguard.esm",
     {},
     {{"inSave", 4},
      {"inCosave", 3},
      {"index", 2},
      {"saveName", "Dawnguard.esm"},
      {"cosaveName", "Dragonborn.esm"}}},
    {"TheCosaveListsOneMore",
     nullptr,
     {"Skyrim.esm", "Update.esm", "Dawnguard.esm", "Dragonborn.esm", "Extra.esp"},
     {{"inSave", 4},
      {"inCosave", 5},
      {"index", 4},
      {"saveName", nullptr},
      {"cosaveName", "Extra.esp"}}},
};

class InspectorComparesTheDataFiles : public ::testing::TestWithParam<ListsCase> {};

TEST_P(InspectorComparesTheDataFiles, SaysWhetherTheListsAgreeAndWhereNot) {
    const ListsCase& c = GetParam();
    PlayedPair played = playedPair(c.untickedDataFile);
    ASSERT_FALSE(played.save.empty());
    if (!c.cosaveList.empty()) {
        // The co-save is decoded, changed and encoded again, so that Sigilward's own block stays
        // as the game wrote it.
        sim::CosaveFile file = sim::decodeCosave(played.cosave).file;
        ASSERT_FALSE(file.blocks.empty());
        // Replaces the whole first block, where the extender's list of data files lies. The check
        // before it is needed because front() on an empty list is undefined.
        file.blocks.front() = sim::extenderBlock(c.cosaveList);
        played.cosave = sim::encodeCosave(file);
    }
    tests::TempFolder folder;
    const std::string save = folder.write("Save 4.ess", played.save);
    folder.write("Save 4.skse", played.cosave);

    const tests::ProgramRun jsonRun = runInspector({"--json", save});

    // Lists that differ do not change the status: both files are still sound.
    EXPECT_EQ(jsonRun.status, 0) << jsonRun.err;
    const json document = tests::parsedJson(jsonRun.out);
    ASSERT_TRUE(document.is_object()) << jsonRun.out;
    EXPECT_EQ(document["gameSave"]["dataFilesAgree"], c.difference.is_null());
    EXPECT_EQ(document["gameSave"]["dataFileDifference"], c.difference);
    EXPECT_EQ(document["verdict"]["warnings"], json::array())
        << "files written together differ in nothing a player should be warned of";
}

INSTANTIATE_TEST_SUITE_P(Lists, InspectorComparesTheDataFiles, ::testing::ValuesIn(listsCases),
                         [](const auto& p) { return std::string(p.param.name); });

// --- A co-save laid out by hand beside a simulated save: an entry the inspector flags for an
// enchantment of the save, one for a form the save does not hold, and one Sigilward could not
// have written for a form no enchantment of the save has.
TEST(InspectorOnALaidOutCosave, AnswersFlaggedEntriesAndEntriesWithNoEnchantment) {
    const PlayedPair played = playedPair();
    ASSERT_FALSE(played.save.empty());
    // Only the save of the played pair is used. This co-save starts empty, so it holds no entry
    // but those given here.
    sim::CosaveFile file;
    file.blocks.push_back(
        sim::extenderBlock({"Skyrim.esm", "Update.esm", "Dawnguard.esm", "Dragonborn.esm"}));
    // Each entry starts with form id, cost flags and cost. The ring's has flags of 2, where the
    // others have 1, and is flagged. The third is flagged too: besides its cost it differs from
    // the second, which is not, only in a form id that does not start with FF. The sword has no
    // entry.
    file.blocks.push_back({tests::sigilwardUniqueId,
                           {session::dataRecord({{played.ring, 2, 500, 0, 0},
                                                 {0xFF000900, 1, 99, 0, 0},
                                                 {0x0001ABCD, 1, 61, 0, 0}})}});
    tests::TempFolder folder;
    const std::string save = folder.write("Save 4.ess", played.save);
    folder.write("Save 4.skse", sim::encodeCosave(file));

    const tests::ProgramRun jsonRun = runInspector({"--json", save});

    EXPECT_EQ(jsonRun.status, 0) << jsonRun.err << "flagged entries leave the co-save sound";
    const json document = tests::parsedJson(jsonRun.out);
    ASSERT_TRUE(document.is_object()) << jsonRun.out;
    const json* ring = jsonEnchantment(document, hex8(played.ring));
    const json* sword = jsonEnchantment(document, hex8(played.sword));
    ASSERT_NE(ring, nullptr) << jsonRun.out;
    ASSERT_NE(sword, nullptr) << jsonRun.out;
    const json& ringAnswer = (*ring)["sigilward"];
    // Flagged does not mean not kept: the entry names an enchantment of the save, so it counts as
    // kept, and the text adds the doubt.
    EXPECT_EQ(ringAnswer["kept"], true);
    EXPECT_EQ(ringAnswer["flagged"], true);
    EXPECT_EQ(ringAnswer["text"],
              "kept: cost 500 at every load, but its entry is flagged and may not be put back");
    EXPECT_EQ(ringAnswer["entry"]["cost"], 500);
    EXPECT_EQ(ringAnswer["entry"]["costFlags"], "00000002");
    EXPECT_EQ(ringAnswer["entry"]["conditionsCopied"], false);
    EXPECT_EQ(ringAnswer["entry"]["baseFormId"], nullptr);
    // The co-save is sound and holds no entry for the sword, so the answer is a definite false and
    // not null.
    EXPECT_EQ((*sword)["sigilward"]["kept"], false);
    const json& orphans = document["orphanEntries"];
    // In the order of the co-save's entries. Being flagged does not keep an entry out of this
    // list.
    ASSERT_EQ(orphans.size(), 2u);
    EXPECT_EQ(orphans[0]["formId"], "FF000900");
    EXPECT_EQ(orphans[0]["cost"], 99);
    EXPECT_EQ(orphans[0]["flagged"], false);
    EXPECT_EQ(orphans[1]["formId"], "0001ABCD");
    EXPECT_EQ(orphans[1]["cost"], 61);
    EXPECT_EQ(orphans[1]["flagged"], true);
    // The ring's entry and that of 0001ABCD: flagged entries are counted whether or not the save
    // has their enchantment.
    EXPECT_EQ(document["cosave"]["sigilward"]["flaggedEntries"], 2);
    EXPECT_EQ(document["verdict"]["text"],
              "Sigilward keeps the cost of 1 of the 2 enchantments you made.");
    const json& notes = document["verdict"]["notes"];
    // The number and the order of the notes are both fixed: first what not kept means, for the
    // sword, then the flagged entries, then the entries without an enchantment.
    ASSERT_EQ(notes.size(), 3u) << notes.dump();
    EXPECT_TRUE(startsWith(notes[0], "Not kept: "));
    EXPECT_TRUE(startsWith(notes[1],
                           "A flagged entry holds what Sigilward could never have "
                           "written"));
    // Counts both orphans, so the entry of 0001ABCD is covered by this note and by the one on
    // flagged entries.
    EXPECT_TRUE(startsWith(notes[2],
                           "Sigilward also holds 2 entries for enchantments this save "
                           "no longer has"));
}

// --- The two real save pairs, each read through either file.

struct RealPair {
    // One real pair, the file it is opened through and the facts expected of it. The stem is the
    // path of both files without the extension.
    const char* name;
    const char* stem;
    json header;  // the members checked
    std::string playerLine;
    std::size_t fileSize;
    std::size_t dataFiles;
    std::size_t potions, poisons;
    bool givenTheGameSave;
};

void PrintTo(const RealPair& c, std::ostream* out) { *out << c.name; }

// Must stay above realPairs, which copies it: objects of one source file are initialised in the
// order in which they are defined. The 3 minutes and 17 seconds are 180 + 17 = 197 seconds.
const json firstHeader = {{"saveNumber", 1},
                          {"saveVersion", 9},
                          {"playerName", "Me"},
                          {"playerLevel", 1},
                          {"location", "Home, Sweet Home"},
                          {"timePlayed", {{"text", "000.03.17"}, {"seconds", 197}}},
                          {"formVersion", 74}};
// 12 hours, 10 minutes and 41 seconds: 43200 + 600 + 41 = 43841.
const json secondHeader = {
    {"saveNumber", 50},        {"saveVersion", 9},
    {"playerName", "Aelya"},   {"playerLevel", 8},
    {"location", "Heartland"}, {"timePlayed", {{"text", "012.10.41"}, {"seconds", 43841}}},
    {"formVersion", 74}};
const std::string firstLine =
    "Save: Me, level 1, in Home, Sweet Home; 3 min 17 s played; made 2019-11-09 02:38 UTC";
// From an hour on, the time played is given in hours and minutes, so the 41 seconds are missing
// here, while the first pair's line shows its 17.
const std::string secondLine =
    "Save: Aelya, level 8, in Heartland; 12 h 10 min played; made 2019-11-10 17:17 UTC";

// Each pair stands here twice with the same expectations, since the report must not depend on the
// file through which it was opened.
const RealPair realPairs[] = {
    {"FirstGivenTheGameSave", "lightly_modded_enderal", firstHeader, firstLine, 1685085, 6, 0, 0,
     true},
    {"FirstGivenTheCosave", "lightly_modded_enderal", firstHeader, firstLine, 1685085, 6, 0, 0,
     false},
    {"SecondGivenTheGameSave", "lightly_modded_enderal_2", secondHeader, secondLine, 2620841, 12,
     23, 7, true},
    {"SecondGivenTheCosave", "lightly_modded_enderal_2", secondHeader, secondLine, 2620841, 12, 23,
     7, false},
};

class InspectorOnRealSavePairs : public ::testing::TestWithParam<RealPair> {};

TEST_P(InspectorOnRealSavePairs, ReadBothAsSound) {
    const RealPair& c = GetParam();
    // SIGILWARD_TEST_DATA has to be a string literal, because it is joined to the literal after it
    // by the compiler.
    const std::string stem = SIGILWARD_TEST_DATA "/real-saves/" + std::string(c.stem);
    const std::string given = stem + (c.givenTheGameSave ? ".ess" : ".skse");

    const tests::ProgramRun text = runInspector({given});
    const tests::ProgramRun jsonRun = runInspector({"--json", given});

    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.err, "");
    const std::vector<std::string> lines = linesOf(text.out);
    ASSERT_GT(lines.size(), 2u) << text.out;
    EXPECT_EQ(lines[0], "You made no enchantments in this save.");
    EXPECT_EQ(lines[2], c.playerLine);

    EXPECT_EQ(jsonRun.status, 0);
    const json document = tests::parsedJson(jsonRun.out);
    ASSERT_TRUE(document.is_object()) << jsonRun.out;
    EXPECT_EQ(document["verdict"]["status"], 0);
    const json& gameSave = document["gameSave"];
    EXPECT_EQ(gameSave["file"], stem + ".ess");
    EXPECT_EQ(gameSave["sound"], true);
    EXPECT_EQ(gameSave["runtime"], "1.9.32.0");
    EXPECT_EQ(gameSave["fileSize"], c.fileSize);
    // Only the members named in the case are compared, so the report's header may hold more than
    // these.
    for (const auto& [member, value] : c.header.items())
        EXPECT_EQ(gameSave["header"][member], value) << member;
    EXPECT_EQ(gameSave["codePage"], json({{"used", 1252}, {"chosen", 1252}, {"given", false}}));
    EXPECT_EQ(gameSave["dataFiles"].size(), c.dataFiles);
    EXPECT_EQ(gameSave["dataFilesAgree"], true);
    EXPECT_EQ(document["problems"], json::array());
    // An empty array and not null: the list was read and the player had made nothing, which is
    // also what the verdict says.
    EXPECT_EQ(document["enchantments"], json::array());
    EXPECT_EQ(document["orphanEntries"], json::array());
    EXPECT_EQ(document["potions"].size(), c.potions);
    EXPECT_EQ(document["poisons"].size(), c.poisons);
}

INSTANTIATE_TEST_SUITE_P(Files, InspectorOnRealSavePairs, ::testing::ValuesIn(realPairs),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
