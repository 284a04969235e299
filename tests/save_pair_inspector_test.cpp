// sigilward-cosave on a save pair, the game's save (.ess) beside its co-save (.skse): given either
// file it finds the other; it names each enchantment the player made with what Sigilward does for
// it at a load, and Sigilward's entries that name none; it says when one file is not there and
// its exit status follows the file that is. Games played in the simulator with the real
// plug-in, whose next load then shows that the answers were right; the two real save pairs; on
// Linux and, as sigilward-cosave.exe, under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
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

// --- Reading the text report's parts back.

// The lines under a heading, up to the blank line that ends its part.
std::vector<std::string> partUnder(const std::string& out, const std::string& heading) {
    // Stays empty when the heading is missing.
    std::vector<std::string> part;
    bool inside = false;
    for (const std::string& line : linesOf(out)) {
        // The order of these three tests matters. The blank line ends the part before it can be
        // stored, and the heading is recognised last, so it is not stored itself. Blank lines
        // ahead of the heading are passed over.
        if (inside && line.empty()) break;
        if (inside) part.push_back(line);
        if (line == heading) inside = true;
    }
    return part;
}

// Compared with a whole line of the report, colon included.
const std::string enchantmentsHeading = "The player's enchantments (from the game save):";
const std::string orphansHeading = "Sigilward's entries with no enchantment in the game save:";

// Each enchantment's lines under its "    enchantment FF000800, times used 1", by form id.
std::map<std::string, std::vector<std::string>> textEnchantments(const std::string& out) {
    std::map<std::string, std::vector<std::string>> enchantments;
    // Points into the map. That holds while more enchantments are added, because inserting into a
    // std::map does not move its other elements.
    std::vector<std::string>* current = nullptr;
    for (const std::string& line : partUnder(out, enchantmentsHeading)) {
        if (startsWith(line, "    enchantment "))
            current = &enchantments[line.substr(16, 8)];
        else if (!startsWith(line, "      "))
            current = nullptr;
        // The enchantment's own line is stored first, since current was set just above. The id is
        // cut at 16 because four spaces, the word and one space take up 16 characters. A line
        // indented less, such as a list's count, ends the enchantment.
        if (current != nullptr) current->push_back(line);
    }
    return enchantments;
}

// "  weapons: 2" and "  worn items: 1".
std::vector<std::string> textListCounts(const std::string& out) {
    std::vector<std::string> counts;
    for (const std::string& line : partUnder(out, enchantmentsHeading))
        if (startsWith(line, "  ") && line[2] != ' ') counts.push_back(line);
    return counts;
}

// The form ids of an array of the JSON's "enchantments".
std::vector<std::string> jsonFormIds(const json& list) {
    // Keeps the order of the array, which the callers compare too.
    std::vector<std::string> ids;
    for (const json& enchantment : list) ids.push_back(enchantment["formId"]);
    return ids;
}

// Looks through both lists and returns null when neither has the id. The pointer refers to the
// document passed in, so that must outlive it. The document is const, so indexing adds no missing
// keys and the path to the lists must exist.
const json* jsonEnchantment(const json& document, const std::string& formId) {
    for (const char* list : {"weapons", "wornItems"})
        for (const json& enchantment : document["gameSave"]["enchantments"][list])
            if (enchantment["formId"] == formId) return &enchantment;
    return nullptr;
}

std::string lastLine(const std::string& out) {
    const std::vector<std::string> lines = linesOf(out);
    return lines.empty() ? "" : lines.back();
}

// --- The simulated game.

constexpr std::uint32_t shockDamageId = 0x0004605C;
// Of Dragonborn.esm, the fourth data file: the save names it through its form-id array.
constexpr std::uint32_t dragonbornEffectId = 0x0301A3B4;

// Picks the base effect by role, because the pointers themselves differ from one simulated world
// to the next.
enum class Base { fire, shock, dragonborn };

// These belong to the world they were made in; each game must fetch its own set.
struct GameData {
    sim::EffectSetting* fire;
    sim::EffectSetting* shock;
    sim::EffectSetting* dragonborn;
};

// Run for every game with the same form ids, so that a save made in one world finds its effects in
// the next.
GameData setUpGameData(sim::GameWorld& world) {
    sim::EffectSetting* fire = fire_world::setUpGameData(world);
    return {fire, world.addBaseEffect(shockDamageId, 0.9f),
            world.addBaseEffect(dragonbornEffectId, 1.1f)};
}

// One item enchanted at the crafting table.
struct Enchanting {
    sim::Enchanted item;
    Base base;
    float magnitude;
    const char* magnitudeText;  // as the report writes it
    std::uint32_t duration;
    std::uint32_t area;  // the world leaves an effect's area unset: the test sets it
};

// What the inspector should say of it. A fire effect repeats the known fire enchantment's, whose
// conditions Sigilward copies.
enum class Fate { kept, notKept, orphan };

// One enchantment as it was made, with the values later checks compare against. enchant() fills it
// in before any reload can change the cost.
struct Made {
    Enchanting how;
    std::uint32_t formId = 0;
    std::uint32_t costAtTheTable = 0;
    Fate fate = Fate::kept;
};

// How the report should name a base effect: its full id in the running game, its file, and the id
// within that file.
struct BaseFacts {
    std::uint32_t formId;
    const char* dataFile;
    const char* localId;
};

BaseFacts baseFacts(Base base) {
    switch (base) {
        case Base::fire:
            return {fire_world::fireDamageId, "Skyrim.esm", "04605A"};
        case Base::shock:
            return {shockDamageId, "Skyrim.esm", "04605C"};
        case Base::dragonborn:
            break;
    }
    // The local id is the form id without its top byte: 0x0301A3B4 becomes 01A3B4, and the 03 is
    // the index of the fourth data file. Standing after the switch, this return gives every path a
    // result.
    return {dragonbornEffectId, "Dragonborn.esm", "01A3B4"};
}

// A script for play(): what to make in the first game, whether a second game follows and with or
// without the plug-in, and what should become of each enchantment.
struct GamePlayed {
    const char* name;
    bool sigilwardInFirstGame;
    std::vector<Enchanting> madeInFirstGame;
    // The item of the first enchantment made is destroyed: the game takes the enchantment out of
    // its list and the save leaves it out, while Sigilward still holds its entry.
    bool firstOneFreed;
    enum class Then { saveOnly, loadWithSigilward, loadWithoutSigilward } then;
    std::vector<Enchanting> madeInSecondGame;
    // Needs one element for each enchantment of both lists together, because enchant() indexes it
    // without a check.
    std::vector<Fate> fates;  // of everything made, in the order made
};

void PrintTo(const GamePlayed& c, std::ostream* out) { *out << c.name; }

using Then = GamePlayed::Then;
// The four magnitudes used here, 10, 20, 12.5 and 0.25, are exact as floats, so the JSON numbers
// can be compared for equality.
const Enchanting fireRing{sim::Enchanted::wornItem, Base::fire, 10.0f, "10", 5, 0};
const Enchanting shockSword{sim::Enchanted::weapon, Base::shock, 20.0f, "20", 1, 0};
const Enchanting dragonbornAmulet{
    sim::Enchanted::wornItem, Base::dragonborn, 12.5f, "12.5", 30, 15};
const Enchanting dragonbornAxe{sim::Enchanted::weapon, Base::dragonborn, 0.25f, "0.25", 0, 5};

// A fate describes the last save, not the making. In LoadedAndSavedInAGameWithoutSigilward both
// items were made with the plug-in, yet the second game saves without it and they end up as not
// kept. In MadeBeforeSigilwardWasInstalled the ring stays not kept although the plug-in runs in
// the second game, while the sword made there is kept.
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

// Plays the games and remembers in made_ what was enchanted. Each test calls play() first and then
// asks the inspector about save_.
class InspectorOnGamesPlayed : public ::testing::TestWithParam<GamePlayed> {
protected:
    // Plays the case's games; the last one saves as "Save 3.ess".
    void play() {
        const GamePlayed& c = GetParam();
        // Runs on through both games, so the second game's items take the fates that follow the
        // first game's.
        std::size_t fate = 0;
        {
            // Lives in a block of its own, so the first game with its plug-in is gone before the
            // second one starts.
            session::GameRun first;
            const GameData data = setUpGameData(first.world);
            // Makes the world drop a freed enchantment from its list, which the destroyed-item
            // case relies on.
            first.world.setFreedEnchantments(sim::FreedEnchantment::leavesList);
            if (c.sigilwardInFirstGame) {
                ASSERT_TRUE(first.start());
            }
            first.extender.newGame();
            for (const Enchanting& how : c.madeInFirstGame) enchant(first.world, data, how, fate++);
            // Takes the reference away only after all items are made, when the plug-in has already
            // recorded the enchantment.
            if (c.firstOneFreed)
                first.world.dropReference(first.world.findEnchantment(made_.front().formId));
            ASSERT_TRUE(sim::saveGame(first.world, first.extender, save_));
        }
        if (c.then == Then::saveOnly) return;
        session::GameRun second;
        const GameData data = setUpGameData(second.world);
        if (c.then == Then::loadWithSigilward) {
            ASSERT_TRUE(second.start());
        }
        // The world is loaded before the extender, so the enchantments are there when the plug-in
        // gets its co-save data.
        ASSERT_TRUE(second.world.loadGame(save_));
        second.extender.loadGame(save_);  // false when the co-save holds nothing of Sigilward's
        for (const Enchanting& how : c.madeInSecondGame) enchant(second.world, data, how, fate++);
        // Writes over the first game's save, so the inspector sees only the state after the second
        // game.
        ASSERT_TRUE(sim::saveGame(second.world, second.extender, save_));
    }

    void enchant(sim::GameWorld& world, const GameData& data, const Enchanting& how,
                 std::size_t fate) {
        sim::EffectSetting* base = how.base == Base::fire    ? data.fire
                                   : how.base == Base::shock ? data.shock
                                                             : data.dragonborn;
        world.openMenu(sim::craftingMenu);
        sim::EnchantmentItem* enchantment = world.enchantItem(
            how.item, {{.baseEffect = base, .magnitude = how.magnitude, .duration = how.duration}});
        // Set before the menu closes, so the enchantment is complete by the time the plug-in sees
        // it.
        sim::effectAt(*enchantment, 0)->area = how.area;
        world.closeMenu(sim::craftingMenu);
        // Reads the cost while the enchanting game is still running; this is the figure a kept
        // enchantment must come back with.
        made_.push_back({how, enchantment->form.formId, enchantment->cost, GetParam().fates[fate]});
    }

    // What Sigilward does with the save at the next load, in a game with it: the costs it
    // puts back, and what the next save keeps.
    void loadWithSigilwardAndSaveAgain(std::map<std::uint32_t, std::uint32_t>& costs,
                                       std::map<std::uint32_t, bool>& fixed,
                                       std::vector<tests::SigilwardEntry>& savedAgain) {
        // A third game in a fresh process state of the simulator, always with the plug-in. Results
        // go out through the parameters because googletest's fatal assertions need a function that
        // returns void.
        session::GameRun next;
        setUpGameData(next.world);
        ASSERT_TRUE(next.start());
        ASSERT_TRUE(next.world.loadGame(save_));
        next.extender.loadGame(save_);
        for (const sim::EnchantmentItem* enchantment : next.world.createdEnchantments()) {
            costs[enchantment->form.formId] = enchantment->cost;
            // Tests the one bit, as the flags may hold others.
            fixed[enchantment->form.formId] = (enchantment->costFlags & sim::costIsFixed) != 0;
        }
        // A new name, so that the save the inspector was asked about stays as it is.
        const std::string again = home_.file("Save 4.ess");
        ASSERT_TRUE(sim::saveGame(next.world, next.extender, again));
        // Reads the entries from the co-save on disk, not from the plug-in's memory.
        savedAgain = session::savedEntriesOrNone(
            sim::decodeCosave(sim::readFileBytes(sim::ScriptExtender::cosavePathFor(again))).file);
    }

    // Must be declared before save_, whose initialiser calls it: members are initialised in the
    // order of declaration.
    sim::TempHome home_;
    const std::string save_ = home_.file("Save 3.ess");
    // In the order made, the same order as the case's fates.
    std::vector<Made> made_;
};

// Only the fire effect matches the known enchantment, so only there does the line name a source of
// conditions.
std::string keptLine(const Made& made) {
    return "      kept by Sigilward: cost " + std::to_string(made.costAtTheTable) +
           " put back at every load, " +
           (made.how.base == Base::fire ? "conditions from 00049BB7" : "no conditions copied");
}

const std::string notKeptStart =
    "      not kept by Sigilward: its cost is worked out anew at every load, so the item's gold "
    "value and charge use go up after a reload; it was most likely made before Sigilward was "
    "installed, or in a game without it";

TEST_P(InspectorOnGamesPlayed, TextNamesEveryEnchantmentWithSigilwardsAnswer) {
    // A fatal failure inside play() ends only play(); this wrapper stops the test as well.
    ASSERT_NO_FATAL_FAILURE(play());

    const tests::ProgramRun run = runInspector({save_});

    EXPECT_EQ(run.status, 0) << run.err;
    const auto enchantments = textEnchantments(run.out);
    std::size_t weapons = 0, wornItems = 0, kept = 0, notKept = 0;
    std::vector<std::string> orphans;
    for (const Made& made : made_) {
        SCOPED_TRACE(hex8(made.formId));
        if (made.fate == Fate::orphan) {
            EXPECT_EQ(enchantments.count(hex8(made.formId)), 0u) << run.out;
            // An orphan is expected under its own heading, with the cost the entry still holds,
            // and not among the enchantments.
            orphans.push_back("  form id " + hex8(made.formId) + ", cost " +
                              std::to_string(made.costAtTheTable) +
                              ": the next load finds no such enchantment and puts nothing back, "
                              "and the next save leaves the entry out");
            // Skips the counting below: the save does not hold an orphan, so it must not add to
            // the totals.
            continue;
        }
        (made.how.item == sim::Enchanted::weapon ? weapons : wornItems) += 1;
        (made.fate == Fate::kept ? kept : notKept) += 1;
        const BaseFacts base = baseFacts(made.how.base);
        // The complete set of lines for one enchantment, so an extra line in the report fails too.
        const std::vector<std::string> expected = {
            "    enchantment " + hex8(made.formId) + ", times used 1",
            "      effect " + std::string(base.dataFile) + " " + base.localId + ": magnitude " +
                made.how.magnitudeText + ", duration " + std::to_string(made.how.duration) +
                " s, area " + std::to_string(made.how.area) + " ft",
            made.fate == Fate::kept ? keptLine(made) : notKeptStart};
        const auto found = enchantments.find(hex8(made.formId));
        // Fatal, because the next line follows the iterator.
        ASSERT_NE(found, enchantments.end()) << run.out;
        EXPECT_EQ(found->second, expected);
    }
    EXPECT_EQ(textListCounts(run.out),
              (std::vector<std::string>{"  weapons: " + std::to_string(weapons),
                                        "  worn items: " + std::to_string(wornItems)}));
    // With no orphans both sides are empty, since partUnder finds no lines when the heading is
    // absent.
    EXPECT_EQ(partUnder(run.out, orphansHeading), orphans) << run.out;
    EXPECT_NE(run.out.find("\nData files: the save's list and the co-save's 'MODS' list agree (4 "
                           "data files)\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\nPotions and poisons the player made: 0 potions, 0 poisons\n"),
              std::string::npos);
    // Only the end of the line is compared, as the part about the co-save comes before it.
    const std::string summary = lastLine(run.out);
    const std::string saveSummary =
        "; sound game save, " + std::to_string(kept + notKept) +
        " enchantments the player made: " + std::to_string(kept) + " kept by Sigilward, " +
        std::to_string(notKept) + " not kept" +
        (orphans.empty() ? ""
                         : "; " + std::to_string(orphans.size()) +
                               " entry of Sigilward's with no enchantment in the save");
    // Taking the smaller length keeps the subtraction from wrapping around when the summary is too
    // short. Then the start is 0 and the whole line is compared, which fails and shows it.
    EXPECT_EQ(summary.substr(summary.size() - std::min(summary.size(), saveSummary.size())),
              saveSummary);
}

TEST_P(InspectorOnGamesPlayed, JsonSaysTheSame) {
    ASSERT_NO_FATAL_FAILURE(play());

    const tests::ProgramRun run = runInspector({"--json", save_});

    EXPECT_EQ(run.status, 0) << run.err;
    const json document = tests::parsedJson(run.out);
    // Fatal, because the checks after it index into the document.
    ASSERT_TRUE(document.is_object()) << run.out;
    const json& gameSave = document["gameSave"];
    EXPECT_EQ(gameSave["found"], true);
    EXPECT_EQ(gameSave["sound"], true);
    EXPECT_EQ(gameSave["dataFilesAgree"], true);
    std::vector<std::string> weapons, wornItems;
    json orphans = json::array();
    for (const Made& made : made_) {
        SCOPED_TRACE(hex8(made.formId));
        // Looked up ahead of the split by fate, since an orphan has to be missing from both lists.
        const json* enchantment = jsonEnchantment(document, hex8(made.formId));
        if (made.fate == Fate::orphan) {
            EXPECT_EQ(enchantment, nullptr);
            // The flags and the zero base id are written out because the table's only orphan is
            // the Dragonborn amulet, which copies no conditions. A fire orphan would need other
            // values.
            orphans.push_back({{"formId", hex8(made.formId)},
                               {"cost", made.costAtTheTable},
                               {"costFlags", 1},
                               {"baseFormId", "00000000"},
                               {"flagged", false}});
            continue;
        }
        (made.how.item == sim::Enchanted::weapon ? weapons : wornItems)
            .push_back(hex8(made.formId));
        ASSERT_NE(enchantment, nullptr) << run.out;
        EXPECT_EQ((*enchantment)["timesUsed"], 1);
        const BaseFacts base = baseFacts(made.how.base);
        // Fatal unless there is exactly one effect, as the next line takes element 0.
        ASSERT_EQ((*enchantment)["effects"].size(), 1u);
        const json& effect = (*enchantment)["effects"][0];
        EXPECT_EQ(effect["baseEffect"], hex8(base.formId));
        EXPECT_EQ(effect["dataFile"], base.dataFile);
        EXPECT_EQ(effect["localId"], base.localId);
        EXPECT_EQ(effect["magnitude"], made.how.magnitude);
        EXPECT_EQ(effect["duration"], made.how.duration);
        EXPECT_EQ(effect["area"], made.how.area);
        const json& answer = (*enchantment)["sigilward"];
        if (made.fate == Fate::kept) {
            // Compares the whole object, so a key too many or too few fails as well as a wrong
            // value.
            EXPECT_EQ(answer,
                      json({{"kept", true},
                            {"cost", made.costAtTheTable},
                            {"costFlags", 1},
                            {"conditionsCopied", made.how.base == Base::fire ? 1 : 0},
                            {"baseFormId", made.how.base == Base::fire ? "00049BB7" : "00000000"},
                            {"flagged", false}}));
        } else {
            EXPECT_EQ(answer["kept"], false);
            // The cost must be present as null for an enchantment that is not kept, not as zero.
            EXPECT_TRUE(answer["cost"].is_null());
        }
    }
    // The lists must hold these ids in the order the items were made, with nothing besides.
    EXPECT_EQ(jsonFormIds(gameSave["enchantments"]["weapons"]), weapons);
    EXPECT_EQ(jsonFormIds(gameSave["enchantments"]["wornItems"]), wornItems);
    EXPECT_EQ(gameSave["orphanEntries"], orphans);
    EXPECT_EQ(gameSave["potions"], 0);
    EXPECT_EQ(gameSave["poisons"], 0);
}

// The answers hold: what the inspector calls kept comes back from the next load at the cost
// of the crafting table, what it calls not kept does not, and an entry that names no
// enchantment of the save is gone from the save after it.
TEST_P(InspectorOnGamesPlayed, TheNextLoadDoesWhatTheAnswersSay) {
    ASSERT_NO_FATAL_FAILURE(play());
    // The inspector answers first; only then does the game load, so the answer is a real forecast.
    const json document = tests::parsedJson(runInspector({"--json", save_}).out);
    ASSERT_TRUE(document.is_object());

    std::map<std::uint32_t, std::uint32_t> costs;
    std::map<std::uint32_t, bool> fixed;
    std::vector<tests::SigilwardEntry> savedAgain;
    ASSERT_NO_FATAL_FAILURE(loadWithSigilwardAndSaveAgain(costs, fixed, savedAgain));

    for (const Made& made : made_) {
        SCOPED_TRACE(hex8(made.formId));
        // Looks for an entry with this id in the co-save written after the load.
        const bool entrySavedAgain =
            std::any_of(savedAgain.begin(), savedAgain.end(),
                        [&](const tests::SigilwardEntry& e) { return e.formId == made.formId; });
        const json* enchantment = jsonEnchantment(document, hex8(made.formId));
        // Branches on what the inspector said, not on the case's fate, so the game is checked
        // against the answer itself.
        if (enchantment == nullptr) {
            EXPECT_EQ(costs.count(made.formId), 0u) << "the game brought back what it left out";
            EXPECT_FALSE(entrySavedAgain);
            continue;
        }
        // Needed before costs and fixed are indexed, because operator[] on a map would quietly
        // insert a zero for a missing id.
        ASSERT_EQ(costs.count(made.formId), 1u);
        if ((*enchantment)["sigilward"]["kept"] == true) {
            EXPECT_EQ(costs[made.formId], made.costAtTheTable);
            EXPECT_TRUE(fixed[made.formId]);
            EXPECT_TRUE(entrySavedAgain);
        } else {
            // Without an entry the load works the cost out again, and the result has to differ
            // from the one at the table.
            EXPECT_NE(costs[made.formId], made.costAtTheTable);
            EXPECT_FALSE(fixed[made.formId]);
            // Loading alone must not make the plug-in take up an enchantment it had no entry for.
            EXPECT_FALSE(entrySavedAgain);
        }
    }
}

// Each game is played afresh for every one of the three tests, as play() runs inside the test
// body.
INSTANTIATE_TEST_SUITE_P(Games, InspectorOnGamesPlayed, ::testing::ValuesIn(gamesPlayed),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
