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
    std::vector<std::string> part;
    bool inside = false;
    for (const std::string& line : linesOf(out)) {
        if (inside && line.empty()) break;
        if (inside) part.push_back(line);
        if (line == heading) inside = true;
    }
    return part;
}

const std::string enchantmentsHeading = "The player's enchantments (from the game save):";
const std::string orphansHeading = "Sigilward's entries with no enchantment in the game save:";

// Each enchantment's lines under its "    enchantment FF000800, times used 1", by form id.
std::map<std::string, std::vector<std::string>> textEnchantments(const std::string& out) {
    std::map<std::string, std::vector<std::string>> enchantments;
    std::vector<std::string>* current = nullptr;
    for (const std::string& line : partUnder(out, enchantmentsHeading)) {
        if (startsWith(line, "    enchantment "))
            current = &enchantments[line.substr(16, 8)];
        else if (!startsWith(line, "      "))
            current = nullptr;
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
    std::vector<std::string> ids;
    for (const json& enchantment : list) ids.push_back(enchantment["formId"]);
    return ids;
}

const json* jsonEnchantment(const json& document, const std::string& formId) {
    for (const char* list : {"weapons", "wornItems"})
        for (const json& enchantment : document["gameSave"]["enchantments"][list])
            if (enchantment["formId"] == formId) return &enchantment;
    return nullptr;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string lastLine(const std::string& out) {
    const std::vector<std::string> lines = linesOf(out);
    return lines.empty() ? "" : lines.back();
}

// --- The simulated game.

constexpr std::uint32_t shockDamageId = 0x0004605C;
// Of Dragonborn.esm, the fourth data file: the save names it through its form-id array.
constexpr std::uint32_t dragonbornEffectId = 0x0301A3B4;

enum class Base { fire, shock, dragonborn };

struct GameData {
    sim::EffectSetting* fire;
    sim::EffectSetting* shock;
    sim::EffectSetting* dragonborn;
};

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

struct Made {
    Enchanting how;
    std::uint32_t formId = 0;
    std::uint32_t costAtTheTable = 0;
    Fate fate = Fate::kept;
};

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
    return {dragonbornEffectId, "Dragonborn.esm", "01A3B4"};
}

struct GamePlayed {
    const char* name;
    bool sigilwardInFirstGame;
    std::vector<Enchanting> madeInFirstGame;
    // The item of the first enchantment made is destroyed: the game takes the enchantment out of
    // its list and the save leaves it out, while Sigilward still holds its entry.
    bool firstOneFreed;
    enum class Then { saveOnly, loadWithSigilward, loadWithoutSigilward } then;
    std::vector<Enchanting> madeInSecondGame;
    std::vector<Fate> fates;  // of everything made, in the order made
};

void PrintTo(const GamePlayed& c, std::ostream* out) { *out << c.name; }

using Then = GamePlayed::Then;
const Enchanting fireRing{sim::Enchanted::wornItem, Base::fire, 10.0f, "10", 5, 0};
const Enchanting shockSword{sim::Enchanted::weapon, Base::shock, 20.0f, "20", 1, 0};
const Enchanting dragonbornAmulet{
    sim::Enchanted::wornItem, Base::dragonborn, 12.5f, "12.5", 30, 15};
const Enchanting dragonbornAxe{sim::Enchanted::weapon, Base::dragonborn, 0.25f, "0.25", 0, 5};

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

class InspectorOnGamesPlayed : public ::testing::TestWithParam<GamePlayed> {
protected:
    // Plays the case's games; the last one saves as "Save 3.ess".
    void play() {
        const GamePlayed& c = GetParam();
        std::size_t fate = 0;
        {
            session::GameRun first;
            const GameData data = setUpGameData(first.world);
            first.world.setFreedEnchantments(sim::FreedEnchantment::leavesList);
            if (c.sigilwardInFirstGame) {
                ASSERT_TRUE(first.start());
            }
            first.extender.newGame();
            for (const Enchanting& how : c.madeInFirstGame) enchant(first.world, data, how, fate++);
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
        ASSERT_TRUE(second.world.loadGame(save_));
        second.extender.loadGame(save_);  // false when the co-save holds nothing of Sigilward's
        for (const Enchanting& how : c.madeInSecondGame) enchant(second.world, data, how, fate++);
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
        sim::effectAt(*enchantment, 0)->area = how.area;
        world.closeMenu(sim::craftingMenu);
        made_.push_back({how, enchantment->form.formId, enchantment->cost, GetParam().fates[fate]});
    }

    // What Sigilward does with the save at the next load, in a game with it: the costs it
    // puts back, and what the next save keeps.
    void loadWithSigilwardAndSaveAgain(std::map<std::uint32_t, std::uint32_t>& costs,
                                       std::map<std::uint32_t, bool>& fixed,
                                       std::vector<tests::SigilwardEntry>& savedAgain) {
        session::GameRun next;
        setUpGameData(next.world);
        ASSERT_TRUE(next.start());
        ASSERT_TRUE(next.world.loadGame(save_));
        next.extender.loadGame(save_);
        for (const sim::EnchantmentItem* enchantment : next.world.createdEnchantments()) {
            costs[enchantment->form.formId] = enchantment->cost;
            fixed[enchantment->form.formId] = (enchantment->costFlags & sim::costIsFixed) != 0;
        }
        const std::string again = home_.file("Save 4.ess");
        ASSERT_TRUE(sim::saveGame(next.world, next.extender, again));
        savedAgain = session::savedEntriesOrNone(
            sim::decodeCosave(sim::readFileBytes(sim::ScriptExtender::cosavePathFor(again))).file);
    }

    sim::TempHome home_;
    const std::string save_ = home_.file("Save 3.ess");
    std::vector<Made> made_;
};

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
            orphans.push_back(std::string("  form id ") + hex8(made.formId) + ", cost " +
                              std::to_string(made.costAtTheTable) +
                              ": the next load finds no such enchantment and puts nothing back, "
                              "and the next save leaves the entry out");
            continue;
        }
        (made.how.item == sim::Enchanted::weapon ? weapons : wornItems) += 1;
        (made.fate == Fate::kept ? kept : notKept) += 1;
        const BaseFacts base = baseFacts(made.how.base);
        const std::vector<std::string> expected = {
            std::string("    enchantment ") + hex8(made.formId) + ", times used 1",
            "      effect " + std::string(base.dataFile) + " " + base.localId + ": magnitude " +
                made.how.magnitudeText + ", duration " + std::to_string(made.how.duration) +
                " s, area " + std::to_string(made.how.area) + " ft",
            made.fate == Fate::kept ? keptLine(made) : notKeptStart};
        const auto found = enchantments.find(hex8(made.formId));
        ASSERT_NE(found, enchantments.end()) << run.out;
        EXPECT_EQ(found->second, expected);
    }
    EXPECT_EQ(textListCounts(run.out),
              (std::vector<std::string>{"  weapons: " + std::to_string(weapons),
                                        "  worn items: " + std::to_string(wornItems)}));
    EXPECT_EQ(partUnder(run.out, orphansHeading), orphans) << run.out;
    EXPECT_NE(run.out.find("\nData files: the save's list and the co-save's 'MODS' list agree (4 "
                           "data files)\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\nPotions and poisons the player made: 0 potions, 0 poisons\n"),
              std::string::npos);
    const std::string summary = lastLine(run.out);
    const std::string saveSummary =
        "; sound game save, " + std::to_string(kept + notKept) +
        " enchantments the player made: " + std::to_string(kept) + " kept by Sigilward, " +
        std::to_string(notKept) + " not kept" +
        (orphans.empty() ? ""
                         : "; " + std::to_string(orphans.size()) +
                               " entry of Sigilward's with no enchantment in the save");
    EXPECT_EQ(summary.substr(summary.size() - std::min(summary.size(), saveSummary.size())),
              saveSummary);
}

TEST_P(InspectorOnGamesPlayed, JsonSaysTheSame) {
    ASSERT_NO_FATAL_FAILURE(play());

    const tests::ProgramRun run = runInspector({"--json", save_});

    EXPECT_EQ(run.status, 0) << run.err;
    const json document = tests::parsedJson(run.out);
    ASSERT_TRUE(document.is_object()) << run.out;
    const json& gameSave = document["gameSave"];
    EXPECT_EQ(gameSave["found"], true);
    EXPECT_EQ(gameSave["sound"], true);
    EXPECT_EQ(gameSave["dataFilesAgree"], true);
    std::vector<std::string> weapons, wornItems;
    json orphans = json::array();
    for (const Made& made : made_) {
        SCOPED_TRACE(hex8(made.formId));
        const json* enchantment = jsonEnchantment(document, hex8(made.formId));
        if (made.fate == Fate::orphan) {
            EXPECT_EQ(enchantment, nullptr);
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
            EXPECT_EQ(answer,
                      json({{"kept", true},
                            {"cost", made.costAtTheTable},
                            {"costFlags", 1},
                            {"conditionsCopied", made.how.base == Base::fire ? 1 : 0},
                            {"baseFormId", made.how.base == Base::fire ? "00049BB7" : "00000000"},
                            {"flagged", false}}));
        } else {
            EXPECT_EQ(answer["kept"], false);
            EXPECT_TRUE(answer["cost"].is_null());
        }
    }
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
    const json document = tests::parsedJson(runInspector({"--json", save_}).out);
    ASSERT_TRUE(document.is_object());

    std::map<std::uint32_t, std::uint32_t> costs;
    std::map<std::uint32_t, bool> fixed;
    std::vector<tests::SigilwardEntry> savedAgain;
    ASSERT_NO_FATAL_FAILURE(loadWithSigilwardAndSaveAgain(costs, fixed, savedAgain));

    for (const Made& made : made_) {
        SCOPED_TRACE(hex8(made.formId));
        const bool entrySavedAgain =
            std::any_of(savedAgain.begin(), savedAgain.end(),
                        [&](const tests::SigilwardEntry& e) { return e.formId == made.formId; });
        const json* enchantment = jsonEnchantment(document, hex8(made.formId));
        if (enchantment == nullptr) {
            EXPECT_EQ(costs.count(made.formId), 0u) << "the game brought back what it left out";
            EXPECT_FALSE(entrySavedAgain);
            continue;
        }
        ASSERT_EQ(costs.count(made.formId), 1u);
        if ((*enchantment)["sigilward"]["kept"] == true) {
            EXPECT_EQ(costs[made.formId], made.costAtTheTable);
            EXPECT_TRUE(fixed[made.formId]);
            EXPECT_TRUE(entrySavedAgain);
        } else {
            EXPECT_NE(costs[made.formId], made.costAtTheTable);
            EXPECT_FALSE(fixed[made.formId]);
            EXPECT_FALSE(entrySavedAgain);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Games, InspectorOnGamesPlayed, ::testing::ValuesIn(gamesPlayed),
                         [](const auto& p) { return std::string(p.param.name); });

// --- One save pair of a game with Sigilward, written anew under the names a case wants.

struct PlayedPair {
    std::vector<std::uint8_t> save;
    std::vector<std::uint8_t> cosave;
    std::uint32_t ring = 0;   // a worn item's enchantment, kept
    std::uint32_t sword = 0;  // a weapon's, kept
};

// A ring and a sword enchanted with Sigilward running, then saved; the player may have left a
// data file unticked, which the game's list keeps and the co-save's leaves out.
PlayedPair playedPair(const char* untickedDataFile = nullptr) {
    sim::TempHome home;
    const std::string save = home.file("Save 4.ess");
    PlayedPair pair;
    session::GameRun run;
    const GameData data = setUpGameData(run.world);
    if (untickedDataFile != nullptr) run.world.setDataFileLoaded(untickedDataFile, false);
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
    if (!sim::saveGame(run.world, run.extender, save)) return pair;
    pair.save = sim::readFileBytes(save);
    pair.cosave = sim::readFileBytes(sim::ScriptExtender::cosavePathFor(save));
    return pair;
}

struct PairNames {
    const char* name;
    const char* gameSave;
    const char* cosave;
    bool givenTheGameSave;
};

void PrintTo(const PairNames& c, std::ostream* out) { *out << c.name; }

const PairNames pairNames[] = {
    {"GivenTheGameSave", "Save 4.ess", "Save 4.skse", true},
    {"GivenTheCosave", "Save 4.ess", "Save 4.skse", false},
    {"GameSaveExtensionInCapitals", "Save 4.ESS", "Save 4.skse", true},
    {"DotsInTheName", "Vessa. Level 12.v2.ess", "Vessa. Level 12.v2.skse", false},
    {"CosaveWithoutAnExtension", "Save 4.ess", "Save 4", false},
};

class InspectorFindsThePair : public ::testing::TestWithParam<PairNames> {};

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
    const std::vector<std::string> lines = linesOf(text.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), cosave) << "the co-save's report comes first";
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Game save: " + save), lines.end()) << text.out;
    EXPECT_EQ(textEnchantments(text.out).size(), 2u) << text.out;
    const json document = tests::parsedJson(jsonRun.out);
    ASSERT_TRUE(document.is_object()) << jsonRun.out;
    EXPECT_EQ(document["file"], cosave);
    EXPECT_EQ(document["cosave"]["found"], true);
    EXPECT_EQ(document["gameSave"]["file"], save);
    EXPECT_EQ(document["gameSave"]["found"], true);
    EXPECT_EQ(document["summary"]["kept"], 2);
}

INSTANTIATE_TEST_SUITE_P(Names, InspectorFindsThePair, ::testing::ValuesIn(pairNames),
                         [](const auto& p) { return std::string(p.param.name); });

// --- One file of the two there, or one damaged: the report says so, and the exit status
// follows the damaged file, or the one that is there.

enum class Present { sound, cut, missing };

struct OneFileCase {
    const char* name;
    Present gameSave;
    Present cosave;
    bool givenTheGameSave;
    int status;
    std::string summaryStart;
    std::string summaryEnd;
};

void PrintTo(const OneFileCase& c, std::ostream* out) { *out << c.name; }

const std::string soundCosave =
    "Summary: sound co-save, 2 blocks; Sigilward's block holds 2 entries";
const std::string saveWithoutCosave =
    "Summary: no co-save beside the game save; sound game save, 2 enchantments the player made, "
    "whether Sigilward kept them unknown without a co-save";
const std::string noSave = "; no game save beside the co-save";

const OneFileCase oneFileCases[] = {
    {"OnlyTheCosaveGivenTheCosave", Present::missing, Present::sound, false, 0, soundCosave,
     noSave},
    {"OnlyTheCosaveGivenTheGameSave", Present::missing, Present::sound, true, 0, soundCosave,
     noSave},
    {"OnlyTheGameSaveGivenTheGameSave", Present::sound, Present::missing, true, 0,
     saveWithoutCosave, saveWithoutCosave},
    {"OnlyTheGameSaveGivenTheCosave", Present::sound, Present::missing, false, 0, saveWithoutCosave,
     saveWithoutCosave},
    {"OnlyACutGameSave", Present::cut, Present::missing, true, 1,
     "Summary: no co-save beside the game save; damaged game save (", ""},
    {"OnlyACutCosave", Present::missing, Present::cut, true, 1, "Summary: damaged co-save (",
     noSave},
    {"ACutGameSaveBesideASoundCosave", Present::cut, Present::sound, false, 1, soundCosave, ""},
    {"ACutCosaveBesideASoundGameSave", Present::sound, Present::cut, true, 1,
     "Summary: damaged co-save (",
     "; sound game save, 2 enchantments the player made: 0 kept by Sigilward, 2 not kept"},
};

class InspectorWithOneFile : public ::testing::TestWithParam<OneFileCase> {
protected:
    void SetUp() override {
        const OneFileCase& c = GetParam();
        const PlayedPair played = playedPair();
        ASSERT_FALSE(played.save.empty());
        save_ = place("Save 4.ess", played.save, c.gameSave);
        cosave_ = place("Save 4.skse", played.cosave, c.cosave);
        given_ = c.givenTheGameSave ? save_ : cosave_;
    }

    // Where the file lies, whether it is there or not; a cut file holds its first half.
    std::string place(const char* name, std::vector<std::uint8_t> bytes, Present present) {
        if (present == Present::missing) return folder_.pathOf(name);
        if (present == Present::cut) bytes.resize(bytes.size() / 2);
        return folder_.write(name, bytes);
    }

    tests::TempFolder folder_;
    std::string save_, cosave_, given_;
};

TEST_P(InspectorWithOneFile, SaysWhatIsNotThereAndReportsWhatIs) {
    const OneFileCase& c = GetParam();

    const tests::ProgramRun run = runInspector({given_});

    EXPECT_EQ(run.status, c.status) << run.out;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = linesOf(run.out);
    ASSERT_GT(lines.size(), 2u) << run.out;
    EXPECT_EQ(lines[0], cosave_);
    EXPECT_EQ(startsWith(lines[1], "  no co-save there: "), c.cosave == Present::missing)
        << lines[1];
    const auto saveLine = std::find(lines.begin(), lines.end(), "Game save: " + save_);
    ASSERT_NE(saveLine, lines.end()) << run.out;
    ASSERT_NE(saveLine + 1, lines.end());
    if (c.gameSave == Present::missing)
        EXPECT_TRUE(startsWith(saveLine[1], "  no game save there: ")) << saveLine[1];
    else
        EXPECT_TRUE(startsWith(saveLine[1],
                               "  save 1, Vessa, level 12, in Whiterun, game date "
                               "004.11.32, made 2026-12-25 12:00 UTC"))
            << saveLine[1];
    EXPECT_EQ(run.out.find("\nProblems in the game save:\n") != std::string::npos,
              c.gameSave == Present::cut);
    const std::string unknown =
        "  what Sigilward does for them is unknown: there is no co-save to say";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), unknown),
              c.cosave == Present::missing && c.gameSave == Present::sound ? 1 : 0);
    if (c.gameSave == Present::sound) {
        const auto enchantments = textEnchantments(run.out);
        EXPECT_EQ(enchantments.size(), 2u) << run.out;
        for (const auto& [formId, part] : enchantments) {
            SCOPED_TRACE(formId);
            ASSERT_EQ(part.size(), c.cosave == Present::missing ? 2u : 3u);
            if (c.cosave == Present::sound) {
                EXPECT_TRUE(startsWith(part[2], "      kept by Sigilward: cost ")) << part[2];
            }
            if (c.cosave == Present::cut) {
                EXPECT_TRUE(startsWith(part[2], "      not kept by Sigilward: ") &&
                            endsWith(part[2],
                                     "no entry for it in what could be read of the "
                                     "damaged co-save"))
                    << part[2];
            }
        }
    }
    EXPECT_TRUE(startsWith(lines.back(), c.summaryStart)) << lines.back();
    EXPECT_TRUE(endsWith(lines.back(), c.summaryEnd)) << lines.back();
}

TEST_P(InspectorWithOneFile, JsonSaysTheSame) {
    const OneFileCase& c = GetParam();

    const tests::ProgramRun run = runInspector({"--json", given_});

    EXPECT_EQ(run.status, c.status) << run.out;
    const json document = tests::parsedJson(run.out);
    ASSERT_TRUE(document.is_object()) << run.out;
    EXPECT_EQ(document["sound"], c.status == 0);
    EXPECT_EQ(document["file"], cosave_);
    EXPECT_EQ(document["cosave"]["file"], cosave_);
    EXPECT_EQ(document["cosave"]["found"], c.cosave != Present::missing);
    EXPECT_EQ(document["cosave"]["error"].is_string(), c.cosave == Present::missing);
    if (c.cosave == Present::missing) {
        EXPECT_EQ(document["isCosave"], false);
        EXPECT_EQ(document["fileSize"], 0);
        EXPECT_TRUE(document["header"].is_null());
        EXPECT_EQ(document["blocks"], json::array());
        EXPECT_EQ(document["problems"], json::array());
        EXPECT_EQ(document["summary"]["text"], "no co-save beside the game save");
    }
    const json& gameSave = document["gameSave"];
    EXPECT_EQ(gameSave["file"], save_);
    EXPECT_EQ(gameSave["found"], c.gameSave != Present::missing);
    EXPECT_EQ(gameSave["error"].is_string(), c.gameSave == Present::missing);
    if (c.gameSave == Present::missing) {
        EXPECT_FALSE(gameSave.contains("enchantments"));
        EXPECT_EQ(document["summary"]["gameSaveText"], "no game save beside the co-save");
        return;
    }
    EXPECT_EQ(gameSave["sound"], c.gameSave == Present::sound);
    EXPECT_EQ(gameSave["problems"].empty(), c.gameSave == Present::sound);
    if (c.gameSave != Present::sound) return;
    EXPECT_EQ(gameSave["dataFilesAgree"].is_null(), c.cosave == Present::missing);
    for (const char* list : {"weapons", "wornItems"}) {
        ASSERT_EQ(gameSave["enchantments"][list].size(), 1u);
        const json& answer = gameSave["enchantments"][list][0]["sigilward"];
        if (c.cosave == Present::missing)
            EXPECT_TRUE(answer["kept"].is_null());
        else
            EXPECT_EQ(answer["kept"], c.cosave == Present::sound);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, InspectorWithOneFile, ::testing::ValuesIn(oneFileCases),
                         [](const auto& p) { return std::string(p.param.name); });

// --- The save's data-file list beside the co-save's 'MODS' list.

struct ListsCase {
    const char* name;
    const char* untickedDataFile;         // in the game that saved, else none
    std::vector<std::string> cosaveList;  // written anew in the co-save, else as saved
    std::string line;
    json difference;
};

void PrintTo(const ListsCase& c, std::ostream* out) { *out << c.name; }

const ListsCase listsCases[] = {
    {"AgreeAsSaved",
     nullptr,
     {},
     "Data files: the save's list and the co-save's 'MODS' list agree (4 data files)",
     nullptr},
    {"ADataFileLeftUnticked",
     "Dawnguard.esm",
     {},
     "Data files: the save's list and the co-save's 'MODS' list differ: the save lists 4, the "
     "co-save 3; first at 02: Dawnguard.esm in the save, Dragonborn.esm in the co-save",
     {{"inSave", 4},
      {"inCosave", 3},
      {"index", 2},
      {"saveName", "Dawnguard.esm"},
      {"cosaveName", "Dragonborn.esm"}}},
    {"TheCosaveListsOneMore",
     nullptr,
     {"Skyrim.esm", "Update.esm", "Dawnguard.esm", "Dragonborn.esm", "Extra.esp"},
     "Data files: the save's list and the co-save's 'MODS' list differ: the save lists 4, the "
     "co-save 5; first at 04: none in the save, Extra.esp in the co-save",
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
        sim::CosaveFile file = sim::decodeCosave(played.cosave).file;
        ASSERT_FALSE(file.blocks.empty());
        file.blocks.front() = sim::extenderBlock(c.cosaveList);
        played.cosave = sim::encodeCosave(file);
    }
    tests::TempFolder folder;
    const std::string save = folder.write("Save 4.ess", played.save);
    folder.write("Save 4.skse", played.cosave);

    const tests::ProgramRun text = runInspector({save});
    const tests::ProgramRun jsonRun = runInspector({"--json", save});

    EXPECT_EQ(text.status, 0) << text.err;
    std::vector<std::string> dataFileLines;
    for (const std::string& line : linesOf(text.out))
        if (startsWith(line, "Data files: ")) dataFileLines.push_back(line);
    EXPECT_EQ(dataFileLines, std::vector<std::string>{c.line}) << text.out;
    const json document = tests::parsedJson(jsonRun.out);
    ASSERT_TRUE(document.is_object()) << jsonRun.out;
    EXPECT_EQ(document["gameSave"]["dataFilesAgree"], c.difference.is_null());
    EXPECT_EQ(document["gameSave"]["dataFileDifference"], c.difference);
}

INSTANTIATE_TEST_SUITE_P(Lists, InspectorComparesTheDataFiles, ::testing::ValuesIn(listsCases),
                         [](const auto& p) { return std::string(p.param.name); });

// --- A co-save laid out by hand beside a simulated save: an entry the inspector flags for an
// enchantment of the save, one for a form the save does not hold, and one Sigilward could not
// have written for a form no enchantment of the save has.
TEST(InspectorOnALaidOutCosave, AnswersFlaggedEntriesAndEntriesWithNoEnchantment) {
    const PlayedPair played = playedPair();
    ASSERT_FALSE(played.save.empty());
    sim::CosaveFile file;
    file.blocks.push_back(
        sim::extenderBlock({"Skyrim.esm", "Update.esm", "Dawnguard.esm", "Dragonborn.esm"}));
    file.blocks.push_back({tests::sigilwardUniqueId,
                           {session::dataRecord({{played.ring, 2, 500, 0, 0},
                                                 {0xFF000900, 1, 99, 0, 0},
                                                 {0x0001ABCD, 1, 61, 0, 0}})}});
    tests::TempFolder folder;
    const std::string save = folder.write("Save 4.ess", played.save);
    folder.write("Save 4.skse", sim::encodeCosave(file));

    const tests::ProgramRun text = runInspector({save});
    const tests::ProgramRun jsonRun = runInspector({"--json", save});

    EXPECT_EQ(text.status, 0) << text.err;
    const auto enchantments = textEnchantments(text.out);
    ASSERT_EQ(enchantments.count(hex8(played.ring)), 1u) << text.out;
    ASSERT_EQ(enchantments.count(hex8(played.sword)), 1u) << text.out;
    EXPECT_EQ(enchantments.at(hex8(played.ring)).back(),
              "      kept by Sigilward: cost 500 put back at every load, no conditions copied; but "
              "its entry is flagged above and may not be put back");
    EXPECT_EQ(enchantments.at(hex8(played.sword)).back(), notKeptStart);
    EXPECT_EQ(partUnder(text.out, orphansHeading),
              (std::vector<std::string>{
                  "  form id FF000900, cost 99: the next load finds no such enchantment and puts "
                  "nothing back, and the next save leaves the entry out",
                  "  form id 0001ABCD, cost 61: flagged above, Sigilward could not have written "
                  "it"}));
    EXPECT_TRUE(endsWith(lastLine(text.out),
                         "; sound game save, 2 enchantments the player made: 1 kept by Sigilward, "
                         "1 not kept; 2 entries of Sigilward's with no enchantment in the save"))
        << lastLine(text.out);

    const json document = tests::parsedJson(jsonRun.out);
    ASSERT_TRUE(document.is_object()) << jsonRun.out;
    const json* ring = jsonEnchantment(document, hex8(played.ring));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ((*ring)["sigilward"], json({{"kept", true},
                                          {"cost", 500},
                                          {"costFlags", 2},
                                          {"conditionsCopied", 0},
                                          {"baseFormId", "00000000"},
                                          {"flagged", true}}));
    EXPECT_EQ(document["gameSave"]["orphanEntries"], json::parse(R"([
        {"formId": "FF000900", "cost": 99, "costFlags": 1, "baseFormId": "00000000",
         "flagged": false},
        {"formId": "0001ABCD", "cost": 61, "costFlags": 1, "baseFormId": "00000000",
         "flagged": true}])"));
    EXPECT_EQ(document["summary"]["orphanEntries"], 2);
}

// --- The two real save pairs, each read through either file.

struct RealPair {
    const char* name;
    const char* stem;
    std::string headerLine;
    std::string sizeLine;
    std::size_t dataFiles;
    std::size_t potions, poisons;
    std::string potionsLine;
    bool givenTheGameSave;
};

void PrintTo(const RealPair& c, std::ostream* out) { *out << c.name; }

const std::string firstHeader =
    "  save 1, Me, level 1, in Home, Sweet Home, game date 000.03.17, made 2019-11-09 02:38 UTC";
const std::string secondHeader =
    "  save 50, Aelya, level 8, in Heartland, game date 012.10.41, made 2019-11-10 17:17 UTC";

const RealPair realPairs[] = {
    {"FirstGivenTheGameSave", "lightly_modded_enderal", firstHeader,
     "  save version 9, form version 74, 1685085 bytes", 6, 0, 0,
     "Potions and poisons the player made: 0 potions, 0 poisons", true},
    {"FirstGivenTheCosave", "lightly_modded_enderal", firstHeader,
     "  save version 9, form version 74, 1685085 bytes", 6, 0, 0,
     "Potions and poisons the player made: 0 potions, 0 poisons", false},
    {"SecondGivenTheGameSave", "lightly_modded_enderal_2", secondHeader,
     "  save version 9, form version 74, 2620841 bytes", 12, 23, 7,
     "Potions and poisons the player made: 23 potions, 7 poisons", true},
    {"SecondGivenTheCosave", "lightly_modded_enderal_2", secondHeader,
     "  save version 9, form version 74, 2620841 bytes", 12, 23, 7,
     "Potions and poisons the player made: 23 potions, 7 poisons", false},
};

class InspectorOnRealSavePairs : public ::testing::TestWithParam<RealPair> {};

TEST_P(InspectorOnRealSavePairs, ReadBothAsSound) {
    const RealPair& c = GetParam();
    const std::string stem = SIGILWARD_TEST_DATA "/real-saves/" + std::string(c.stem);
    const std::string given = stem + (c.givenTheGameSave ? ".ess" : ".skse");

    const tests::ProgramRun text = runInspector({given});
    const tests::ProgramRun jsonRun = runInspector({"--json", given});

    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.err, "");
    const std::vector<std::string> lines = linesOf(text.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), stem + ".skse");
    const auto saveLine = std::find(lines.begin(), lines.end(), "Game save: " + stem + ".ess");
    ASSERT_GT(lines.end() - saveLine, 2) << text.out;
    EXPECT_EQ(saveLine[1], c.headerLine);
    EXPECT_EQ(saveLine[2], c.sizeLine);
    EXPECT_EQ(text.out.find("\nProblems in the game save:\n"), std::string::npos);
    EXPECT_NE(text.out.find("\nData files: the save's list and the co-save's 'MODS' list agree (" +
                            std::to_string(c.dataFiles) + " data files)\n"),
              std::string::npos);
    EXPECT_EQ(partUnder(text.out, enchantmentsHeading),
              (std::vector<std::string>{"  weapons: 0", "  worn items: 0"}));
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.potionsLine), lines.end()) << text.out;
    EXPECT_TRUE(endsWith(lines.back(), "; sound game save, no enchantments the player made"))
        << lines.back();

    EXPECT_EQ(jsonRun.status, 0);
    const json document = tests::parsedJson(jsonRun.out);
    ASSERT_TRUE(document.is_object()) << jsonRun.out;
    EXPECT_EQ(document["sound"], true);
    const json& gameSave = document["gameSave"];
    EXPECT_EQ(gameSave["sound"], true);
    EXPECT_EQ(gameSave["header"]["formVersion"], 74);
    EXPECT_EQ(gameSave["dataFiles"].size(), c.dataFiles);
    EXPECT_EQ(gameSave["dataFilesAgree"], true);
    EXPECT_EQ(gameSave["enchantments"],
              json({{"weapons", json::array()}, {"wornItems", json::array()}}));
    EXPECT_EQ(gameSave["orphanEntries"], json::array());
    EXPECT_EQ(gameSave["potions"], c.potions);
    EXPECT_EQ(gameSave["poisons"], c.poisons);
}

INSTANTIATE_TEST_SUITE_P(Files, InspectorOnRealSavePairs, ::testing::ValuesIn(realPairs),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
