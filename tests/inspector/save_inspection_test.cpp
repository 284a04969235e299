// What the inspector makes of a save pair from the files' bytes alone, with no file system: the
// verdict, the exit status and the warnings for each kind of pair; texts in the save's code
// page; the items that carry each enchantment, where they are and what they are named; effects
// in the game's units; the times; which files dropped together make a pair. Saves written by
// the simulated game's save writer, co-saves by the simulated extender's; items are set into
// the reader's model by hand, as the walk of the change forms would find them. On Linux and
// under Wine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "inspector/filebytes/little_endian.h"
#include "inspector/gamesave/reader.h"
#include "inspector/inspection/pair_inspection.h"
#include "inspector/inspection/save_pair.h"
#include "inspector/inspection/save_times.h"
#include "inspector/inspection/verdict.h"
#include "inspector/json_report/json_report.h"
#include "inspector/names/known_names.h"
#include "inspector/text_report/text_report.h"
#include "inspector/wording/number_text.h"
#include "inspector/wording/time_text.h"
#include "inspector/wording/verdict_words.h"
#include "inspector/wording/wording.h"
#include "sim/extender/cosave_file.h"
#include "sim/extender/extender_block.h"
#include "sim/game/game_save_file.h"
#include "tests/support/inspector_output.h"
#include "tests/support/plugin_session.h"

namespace {

using nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

// The order gives each file its load index, which is the top byte of a form id: 0x0402C46B belongs
// to index 4, Dragonborn.esm, and 0x0007A0FF to index 0, Skyrim.esm. Moving or inserting a name
// before the end would make the demo's effects resolve to other files. The list is also the
// default for the co-saves below, so save and co-save agree on it unless a test passes another.
const std::vector<std::string> demoDataFiles = {"Skyrim.esm", "Update.esm", "Dawnguard.esm",
                                                "HearthFires.esm", "Dragonborn.esm"};

// The demo's two enchantments: Chaos Damage on a sword (Dragonborn's three effects, evened out
// to 40), Fortify One-handed on a ring; and one of an effect no table knows.
const sim::SavedCreatedObject chaosSword{
    0xFF000800,
    1,
    {{0x0402C46B, 40, 1, 0, 18}, {0x0402C46C, 40, 1, 0, 18}, {0x0402C46D, 40, 1, 0, 18}}};
// After the effect's form id come magnitude, duration and area: 15, 60 and 0 are reported as
// "Fortify One-Handed 15% for 60 s", and an area of 0 is left out of the text.
const sim::SavedCreatedObject fortifyRing{0xFF000801, 1, {{0x0007A0FF, 15, 60, 0, 85}}};
// The effect 0ABCDE has no name in the tables, so the reports fall back to data file and local id:
// "Skyrim.esm 0ABCDE, magnitude 12.5 in 15 ft for 30 s". One unnamed effect also leaves the
// enchantment itself without a name.
const sim::SavedCreatedObject unknownAmulet{0xFF000802, 1, {{0x000ABCDE, 12.5f, 30, 15, 59}}};

// Weapons and worn items go into separate lists, and the reports tell them apart as "on a weapon"
// and "on a worn item". Whatever is not set here keeps the simulated game's defaults; the
// character, level, place and time played that the header test expects come from those.
sim::GameSaveFile gameSaveOf(std::vector<sim::SavedCreatedObject> weapons,
                             std::vector<sim::SavedCreatedObject> wornItems) {
    sim::GameSaveFile save;
    save.fileTime = 134426736000000000;  // 2026-12-25 12:00 UTC
    save.dataFiles = demoDataFiles;
    save.weaponEnchantments = std::move(weapons);
    save.armourEnchantments = std::move(wornItems);
    return save;
}

// A co-save with the extender's block and, when there are entries, Sigilward's.
Bytes cosaveWith(const std::vector<tests::SigilwardEntry>& entries,
                 std::vector<std::string> dataFiles = demoDataFiles) {
    sim::CosaveFile file;
    file.blocks.push_back(sim::extenderBlock(dataFiles));
    // An empty entry list must leave the block out rather than write an empty one, since the cases
    // made with cosaveWith({}) expect the verdict that the co-save holds no block of Sigilward's.
    if (!entries.empty())
        file.blocks.push_back({tests::sigilwardUniqueId, {session::dataRecord(entries)}});
    return sim::encodeCosave(file);
}

// The form id ties an entry to its enchantment: 0xFF000800 is chaosSword's. The 40 is what the
// report gives as "cost 40 at every load", and it comes from this entry, not from the numbers in
// the save's own effects. If the ids here and in the save part ways, the entry counts as naming no
// enchantment.
const tests::SigilwardEntry swordEntry{0xFF000800, 1, 40, 1, 0x0402C46E};
const tests::SigilwardEntry ringEntry{0xFF000801, 1, 85, 0, 0};

// The save's version made another runtime's: 8 has the same header, the Special Edition's 12 a
// 16-bit compression type more after the screenshot's size, which its header size counts.
Bytes ofSaveVersion(Bytes save, std::uint32_t version) {
    // The header's size stands at byte 13, the version at byte 17, and the header's bytes are
    // counted from 17. The version is the header's first field, so it can be overwritten in place
    // for either runtime.
    filebytes::put32At(save, 17, version);
    if (version == 12) {
        // The old size is needed twice, to find the end of the header at 17 + headerSize and to
        // write the new size, so it is read before the insertion.
        const std::uint32_t headerSize = filebytes::get32(save, 13);
        const std::uint8_t compression[2] = {2, 0};
        // The two bytes are the little-endian value 2, which the JSON is expected to give as
        // compressionType. They go directly behind the last header field. Whatever follows moves
        // by two bytes while the offsets stored in the save stay as they were, so a version 12
        // save made here serves for tests of the header and the verdict, not of the contents.
        save.insert(save.begin() + 17 + headerSize, compression, compression + 2);
        // Without the larger size the new field would lie outside the header, and the bytes after
        // it would be taken for part of the next section.
        filebytes::put32At(save, 13, headerSize + 2);
    }
    return save;
}

// The pair as the program would read it, "Save.ess" and "Save.skse", each with its last change.
struct PairFiles {
    // No value means the file is not there, while empty Bytes mean a file of zero length. The two
    // lead to different verdicts: a missing co-save gives status 3 and the noCosave warning, an
    // empty one is cut short inside its header and gives status 1.
    std::optional<Bytes> save;
    std::optional<Bytes> cosave;
    // Times are milliseconds since 1970: 1'000'000 is 1000 s, reported as 1970-01-01T00:16:40Z. No
    // value means the time is not known, and then no warning of a stale co-save is expected.
    std::optional<std::int64_t> saveChanged = 1'000'000;
    // Equal defaults keep the staleness warning out of tests that are not about it. The limit is
    // ten seconds: a save at 1'010'000 against this 1'000'000 is accepted, one at 1'010'500 is
    // warned about.
    std::optional<std::int64_t> cosaveChanged = 1'000'000;
};

// Runs the inspection on bytes in memory. Without findItems the pair is what inspectPair returns;
// with it, the save's half is built a second time from a reading the callback has changed, so that
// a test can set items into the model without encoding change forms.
tools::PairInspection inspect(const PairFiles& files, const tools::InspectionOptions& options = {},
                              const std::function<void(gamesave::Reading&)>& findItems = {}) {
    tools::PairInspection pair = tools::inspectPair(
        "Save.ess", tools::readerOfWholeFiles([&](const std::string& path) {
            // Any path other than "Save.ess" is answered with the co-save's bytes, so the name the
            // inspection derives for the co-save is not checked here; the test of the missing
            // co-save sees it in the warning's text.
            const bool isSave = path == "Save.ess";
            const std::optional<Bytes>& bytes = isSave ? files.save : files.cosave;
            // An absent file is reported through its state, not as empty bytes, because the
            // inspection must tell "not there" from "cut short".
            if (!bytes)
                return tools::FileContents{tools::FileOnDisk::State::absent, "not there", {}, {}};
            return tools::FileContents{tools::FileOnDisk::State::read, "", *bytes,
                                       isSave ? files.saveChanged : files.cosaveChanged};
        }),
        options);
    // The callback is skipped when the inspection has no game save, as there is then no reading to
    // change. The dereference of files.save below relies on this check too.
    if (findItems && pair.gameSave) {
        gamesave::Reading reading = gamesave::readGameSave(*files.save);
        findItems(reading);
        // The reading is moved away here, so findItems has to run before this line. The code page
        // option is passed again, because this inspection replaces the one that inspectPair made
        // with it.
        pair.gameSave = tools::inspectReading("Save.ess", std::move(reading), options.codePage);
        // The cross-check held by the pair was made against the replaced inspection, so it is made
        // again, and after the assignment, since it takes the address of the new one. A null
        // pointer stands for a missing co-save.
        pair.crossCheck = tools::crossCheck(pair.cosave ? &*pair.cosave : nullptr, &*pair.gameSave);
    }
    return pair;
}

// Details are off by default, as they are for the block texts the item tests compare line by line;
// the code page tests turn them on to find the line that names the code page.
std::string textOf(const tools::PairInspection& pair, bool details = false) {
    std::ostringstream out;
    tools::printTextReport(out, pair, {.details = details});
    return out.str();
}

// The report is printed and parsed back rather than taken from a value in memory, so the tests
// look at the document a reader of the output would get.
json jsonOf(const tools::PairInspection& pair) {
    std::ostringstream out;
    tools::printJsonReport(out, pair);
    return tests::parsedJson(out.str());
}

// The verdict in words, as both reports give it.
tools::VerdictWords wordsOf(const tools::PairInspection& pair) {
    return tools::verdictWords(pair, tools::verdictOf(pair));
}

// The kinds of the warnings, by the names the JSON gives them.
std::vector<std::string> warningKinds(const tools::PairInspection& pair) {
    const json document = jsonOf(pair);
    std::vector<std::string> kinds;
    // The order of the JSON array is kept and duplicates are not dropped, so comparing with an
    // expected list also checks how many warnings there are and in which order.
    for (const json& warning : document["verdict"]["warnings"]) kinds.push_back(warning["kind"]);
    return kinds;
}

// ---- The verdict, the exit status and the warnings of each kind of pair ----

struct PairCase {
    // Becomes the last part of the test's name, so it must be unique within the table and made of
    // letters and digits; GoogleTest refuses names with spaces or punctuation such as hyphens.
    const char* name;
    PairFiles files;
    // The exit status as the cases have it: 0 when the question could be answered, also for a
    // co-save alone; 1 when a file that is needed cannot be read or is damaged; 3 when the co-save
    // is missing; 4 when either file is of another runtime. Warnings do not change it.
    int status;
    std::string verdict;
    std::vector<std::string> warnings;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PairCase. Without it a failing case would be printed as the raw bytes of the struct instead of
// by its name.
void PrintTo(const PairCase& c, std::ostream* out) { *out << c.name; }

// Built during start-up. Globals of one source file are initialised in the order they are defined,
// so this must stay below demoDataFiles, chaosSword and fortifyRing, which it reads, and above
// pairCases, which copies it.
const Bytes demoSave = sim::encodeGameSave(gameSaveOf({chaosSword}, {fortifyRing}));

// Sigilward's block is not needed here, as the runtime in the co-save's header decides the verdict
// before any entry counts: the case expects status 4 and no word about what is kept.
Bytes cosaveOfRuntime(std::uint32_t runtime) {
    sim::CosaveFile file;
    file.runtimeVersion = runtime;
    file.blocks.push_back(sim::extenderBlock(demoDataFiles));
    return sim::encodeCosave(file);
}

// Each row is save, co-save and, where staleness matters, the two change times, then status,
// verdict and warnings. Two rows show which finding wins: a save of another runtime gives status 4
// without a noCosave warning although no co-save is there, and an empty co-save that is also older
// gives status 1 and still the staleCosave warning. The last row's bytes start with the extender's
// signature followed by format version 2, so it fails on the format, where the row with 'P', 'K'
// fails on the signature.
const PairCase pairCases[] = {
    {"EveryEnchantmentKept",
     {demoSave, cosaveWith({swordEntry, ringEntry})},
     0,
     "Sigilward keeps the cost of 2 of the 2 enchantments you made.",
     {}},
    {"TheOneEnchantmentKept",
     {sim::encodeGameSave(gameSaveOf({chaosSword}, {})), cosaveWith({swordEntry})},
     0,
     "Sigilward keeps the cost of the enchantment you made.",
     {}},
    {"TheOneEnchantmentNotKept",
     {sim::encodeGameSave(gameSaveOf({chaosSword}, {})), cosaveWith({})},
     0,
     "Sigilward does not keep the cost of the enchantment you made: the co-save holds no block of "
     "Sigilward's.",
     {}},
    {"SomeKept",
     {sim::encodeGameSave(gameSaveOf({chaosSword}, {fortifyRing, unknownAmulet})),
      cosaveWith({ringEntry})},
     0,
     "Sigilward keeps the cost of 1 of the 3 enchantments you made.",
     {}},
    // Sigilward writes no block while it has kept nothing: the verdict does not say it was not
    // installed.
    {"NoneKeptAndNoBlockOfSigilwards",
     {sim::encodeGameSave(gameSaveOf({chaosSword}, {fortifyRing, unknownAmulet})), cosaveWith({})},
     0,
     "Sigilward keeps the cost of none of the 3 enchantments you made: the co-save holds no block "
     "of Sigilward's.",
     {}},
    {"NoneMade",
     {sim::encodeGameSave(gameSaveOf({}, {})), cosaveWith({})},
     0,
     "You made no enchantments in this save.",
     {}},
    {"NoCosave",
     {demoSave, std::nullopt},
     3,
     "Whether Sigilward keeps the cost of the 2 enchantments you made cannot be told: there is no "
     "co-save beside the save.",
     {"noCosave"}},
    {"NoGameSave",
     {std::nullopt, cosaveWith({swordEntry, ringEntry})},
     0,
     "The enchantments you made cannot be listed: there is no game save beside the co-save; "
     "Sigilward's block in the co-save holds 2 entries.",
     {"noGameSave"}},
    {"NeitherFile", {std::nullopt, std::nullopt}, 1, "Neither file of this save can be read.", {}},
    {"OlderRuntimesSave",
     {ofSaveVersion(demoSave, 8), std::nullopt},
     4,
     "This save was made by an older runtime of the game (save version 8): Sigilward and "
     "sigilward-cosave are for runtime 1.9.32.0 only.",
     {}},
    {"SpecialEditionSave",
     {ofSaveVersion(demoSave, 12), cosaveWith({swordEntry})},
     4,
     "This save was made by the Special Edition (save version 12): Sigilward and sigilward-cosave "
     "are for runtime 1.9.32.0 only.",
     {}},
    {"CosaveOfAnotherRuntime",
     {demoSave, cosaveOfRuntime(0x01050610)},
     4,
     "The co-save beside this save was written for another runtime of the game (runtime "
     "01050610): Sigilward and sigilward-cosave are for runtime 1.9.32.0 (09200000) only.",
     {}},
    {"CosaveNotTheExtenders",
     {demoSave, Bytes{'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
     1,
     "Whether Sigilward keeps the cost of the 2 enchantments you made cannot be told: the .skse "
     "file beside the save is no co-save.",
     {}},
    // A stale co-save is warned about; the status stays the files'.
    {"CosaveAMinuteOlder",
     {demoSave, cosaveWith({swordEntry, ringEntry}), 1'060'000, 1'000'000},
     0,
     "Sigilward keeps the cost of 2 of the 2 enchantments you made.",
     {"staleCosave"}},
    {"CosaveTenSecondsOlder",
     {demoSave, cosaveWith({swordEntry, ringEntry}), 1'010'000, 1'000'000},
     0,
     "Sigilward keeps the cost of 2 of the 2 enchantments you made.",
     {}},
    {"CosaveJustOverTenSecondsOlder",
     {demoSave, cosaveWith({swordEntry, ringEntry}), 1'010'500, 1'000'000},
     0,
     "Sigilward keeps the cost of 2 of the 2 enchantments you made.",
     {"staleCosave"}},
    {"ModifiedTimesNotKnown",
     {demoSave, cosaveWith({swordEntry, ringEntry}), std::nullopt, 1'000'000},
     0,
     "Sigilward keeps the cost of 2 of the 2 enchantments you made.",
     {}},
    {"AnEmptyCosaveAndStale",
     {demoSave, Bytes{}, 2'000'000, 1'000'000},
     1,
     "Whether Sigilward keeps the cost of the 2 enchantments you made cannot be told: the co-save "
     "beside it is cut short inside its header.",
     {"staleCosave"}},
    {"ACosaveOfAFormatTheExtenderRefuses",
     {demoSave, Bytes{'S', 'K', 'S', 'E', 2, 0, 0, 0, 0x30, 0, 7, 1, 0, 0, 0x20, 9, 0, 0, 0, 0}},
     1,
     "Whether Sigilward keeps the cost of the 2 enchantments you made cannot be told: the script "
     "extender ignores the co-save beside it (format version 2).",
     {}},
};

// Only the TEST_P below uses this fixture, and its cases run as "Pairs/PairVerdicts". The plain
// TESTs that share the name run in a suite "PairVerdicts" of their own, so a test filter needs a
// pattern that matches both to run them together.
class PairVerdicts : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairVerdicts, VerdictStatusAndWarnings) {
    const PairCase& c = GetParam();

    const tools::PairInspection pair = inspect(c.files);
    const tools::Verdict verdict = tools::verdictOf(pair);

    // The enumerators' numbers are the program's exit statuses, which callers see, so the test
    // compares the number and not the enumerator; renumbering the enum fails here.
    EXPECT_EQ(static_cast<int>(verdict.status), c.status);
    EXPECT_EQ(wordsOf(pair).text, c.verdict);
    EXPECT_EQ(warningKinds(pair), c.warnings);
    const std::string text = textOf(pair);
    // Everything up to the first line break must be the verdict, which also means that a verdict's
    // text may not contain a line break.
    EXPECT_EQ(text.substr(0, text.find('\n')), c.verdict) << "the verdict comes first";
    const json document = jsonOf(pair);
    // Status and text are checked in the JSON as well, so that the two reports cannot come to say
    // different things about one pair.
    EXPECT_EQ(document["verdict"]["status"], c.status);
    EXPECT_EQ(document["verdict"]["text"], c.verdict);
}

INSTANTIATE_TEST_SUITE_P(Pairs, PairVerdicts, ::testing::ValuesIn(pairCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A save of another runtime is named for what it is: its header is read, nothing is a problem,
// and its enchantments are not listed.
TEST(PairVerdicts, ASaveOfAnotherRuntimeIsNotCalledDamaged) {
    // Both kinds are needed because their headers differ: 8 is laid out like the runtime's own, 12
    // has the additional field, and a reader that overlooked it would misjudge where the header
    // ends.
    for (const std::uint32_t version : {8u, 12u}) {
        SCOPED_TRACE(version);
        const tools::PairInspection pair =
            inspect({ofSaveVersion(demoSave, version), std::nullopt});

        EXPECT_EQ(tools::gameSaveState(pair), tools::FileState::otherRuntime);
        const std::string text = textOf(pair);
        EXPECT_EQ(text.find("damaged"), std::string::npos) << text;
        EXPECT_EQ(text.find("Problems:"), std::string::npos) << text;
        EXPECT_NE(tools::gameSaveStateText(pair).find(
                      "sigilward-cosave reads saves of runtime 1.9.32.0 only"),
                  std::string::npos);
        EXPECT_NE(text.find("\nSave: Vessa, level 12, in Whiterun; 4 h 11 min played; made "
                            "2026-12-25 12:00 UTC\n"),
                  std::string::npos)
            << "its header is read: " << text;
        const json document = jsonOf(pair);
        EXPECT_EQ(document["gameSave"]["state"], "otherRuntime");
        EXPECT_EQ(document["gameSave"]["runtime"], version == 8 ? "older" : "specialEdition");
        // Null rather than 0 for version 8: its header has no such field, and 0 would claim that
        // one was read.
        EXPECT_EQ(document["gameSave"]["header"]["compressionType"],
                  version == 12 ? json(2) : json(nullptr));
        EXPECT_EQ(document["problems"], json::array());
        // Null says the enchantments were not listed; an empty array would say that the save has
        // none.
        EXPECT_TRUE(document["enchantments"].is_null());
    }
}

// The warning says what may have happened, and what the two files' contents say against each
// other beside it.
TEST(PairVerdicts, AStaleCosaveIsWarnedAboutWithWhatTheFilesDisagreeOn) {
    // Three disagreements are set up at once: the save is three hours newer, the co-save lists two
    // data files instead of five, and the entry 0xFF000900 matches no enchantment. The sword's and
    // the ring's entries do match, which is why the warning counts one entry and not three.
    const tools::PairInspection pair =
        inspect({demoSave,
                 cosaveWith({swordEntry, ringEntry, {0xFF000900, 1, 99, 0, 0}},
                            {"Skyrim.esm", "Update.esm"}),
                 1'000'000 + 3 * 3600 * 1000, 1'000'000});

    const tools::VerdictWords verdict = wordsOf(pair);

    ASSERT_EQ(verdict.warnings.size(), 1u);
    EXPECT_EQ(verdict.warnings[0].text,
              "The co-save and the game save were last changed 3 h apart: the co-save may belong "
              "to an older save of that name, and files copied or downloaded one at a time can "
              "differ so too. Their contents disagree too: their data-file lists differ, and 1 "
              "entry of Sigilward's name no enchantment of the save.");
    const json document = jsonOf(pair);
    // The difference is given in seconds though the files' times are in milliseconds: 10'800'000
    // ms become 10800.
    EXPECT_EQ(document["pair"],
              json({{"modifiedSecondsApart", 3 * 3600}, {"cosaveMayBeStale", true}}));
    // 1000 s and three hours make 11800 s after 1970 began, which is 03:16:40.
    EXPECT_EQ(document["gameSave"]["modified"], "1970-01-01T03:16:40Z");
    EXPECT_EQ(document["cosave"]["modified"], "1970-01-01T00:16:40Z");
}

// A save cut inside its created objects may hold more enchantments than could be read: none read
// is not "none made", and a count read is said to be no more than what could be read.
TEST(PairVerdicts, ASaveCutInsideItsEnchantmentsSaysWhatCouldNotBeRead) {
    // The undamaged save is read first only to learn where its objects lie. Taking the offsets
    // from the reader keeps the cuts in the right place when the simulated save's layout changes.
    const gamesave::Reading whole = gamesave::readGameSave(demoSave);
    ASSERT_EQ(whole.createdObjects.weaponEnchantments.size(), 1u);
    ASSERT_EQ(whole.createdObjects.armourEnchantments.size(), 1u);
    const auto cutAt = [](std::size_t size) {
        return Bytes(demoSave.begin(), demoSave.begin() + size);
    };
    // Five bytes into an object it has begun but is not complete, so it must not be counted. The
    // weapons come before the worn items in the save: cutting in the sword loses both
    // enchantments, cutting in the ring leaves the sword readable.
    const Bytes insideTheSword = cutAt(whole.createdObjects.weaponEnchantments[0].offset + 5);
    const Bytes insideTheRing = cutAt(whole.createdObjects.armourEnchantments[0].offset + 5);

    const tools::PairInspection none =
        inspect({insideTheSword, cosaveWith({swordEntry, ringEntry})});
    // The co-save still holds two entries here, but the verdict must not be "You made no
    // enchantments in this save", which an empty list alone would suggest.
    EXPECT_EQ(wordsOf(none).text,
              "The enchantments you made could not be read: the game save is damaged.");
    EXPECT_EQ(static_cast<int>(tools::verdictOf(none).status), 1);

    const tools::PairInspection some =
        inspect({insideTheRing, cosaveWith({swordEntry, ringEntry})});
    // One enchantment was read, so the sentence is in the singular although the co-save keeps two.
    // The cut also takes away the form ids that come later in the file, hence the last part about
    // names.
    EXPECT_EQ(wordsOf(some).text,
              "Sigilward keeps the cost of the enchantment you made; the damaged game save may "
              "hold more than could be read; some effects and items below are not named, as the "
              "game save is damaged where it names its forms.");
    EXPECT_EQ(static_cast<int>(tools::verdictOf(some).status), 1);
}

// A damaged game save is told as cut short where its bytes run out, else as lengths and counts
// that do not fit.
TEST(PairVerdicts, DamageIsToldAsCutShortOrAsLengthsThatDoNotFit) {
    const gamesave::Reading whole = gamesave::readGameSave(demoSave);
    // Ten bytes into the change forms the file simply ends, which is the "cut short" kind of
    // damage.
    const Bytes cut(demoSave.begin(), demoSave.begin() + whole.locations.changeFormsOffset + 10);
    Bytes miscounted = demoSave;
    const std::size_t table1Count = whole.locationTableOffset + 24;
    // Raising the count by one while every byte stays in place gives a file of full length whose
    // table announces one more form than is there. That is the second kind of damage: nothing is
    // missing at the end, yet the numbers do not add up.
    filebytes::put32At(miscounted, table1Count, filebytes::get32(miscounted, table1Count) + 1);

    for (const auto& [save, words] : {std::pair{cut, "it is cut short"},
                                      std::pair{miscounted, "its lengths or counts do not fit"}}) {
        const std::string text =
            tools::gameSaveStateText(inspect({save, cosaveWith({swordEntry, ringEntry})}));
        // Calling rfind with position 0 and expecting 0 tests that the text starts with these
        // words; what follows them is left open.
        EXPECT_EQ(text.rfind(std::string("The game save is damaged: ") + words, 0), 0u) << text;
    }
}

// A save cut before its form-id array cannot say which forms its effects are: the verdict says
// so once, and no reference id stands in for their names.
TEST(PairVerdicts, ASaveCutBeforeItsFormIdsSaysOnceThatItsFormsAreNotNamed) {
    const gamesave::Reading whole = gamesave::readGameSave(demoSave);
    // The created objects stand before the form-id array, so both enchantments and their numbers
    // are still read and the count of 2 of 2 holds. What is lost is the way from an effect's
    // reference to its form id.
    const Bytes cut(demoSave.begin(), demoSave.begin() + whole.locations.formIdArrayOffset - 5);

    const tools::PairInspection pair = inspect({cut, cosaveWith({swordEntry, ringEntry})});

    EXPECT_EQ(wordsOf(pair).text,
              "Sigilward keeps the cost of 2 of the 2 enchantments you made; some effects and "
              "items below are not named, as the game save is damaged where it names its forms.");
    const std::string text = textOf(pair);
    EXPECT_EQ(text.find("reference id"), std::string::npos) << text;
    // Magnitudes are given without a unit, as points or percent are known from the effect's name,
    // and that is not known here.
    EXPECT_NE(text.find("\n  an effect not named, magnitude 40, an effect not named, magnitude 40, "
                        "an effect not named, magnitude 40, for 1 s each\n"),
              std::string::npos)
        << text;
    // The origin "notRead" is distinct from "notUnderstood": the reference is of a known kind, but
    // the array it points into was not reached.
    EXPECT_EQ(jsonOf(pair)["enchantments"][0]["effects"][0]["baseEffect"]["origin"], "notRead");
}

// Without a co-save the likely causes are given.
TEST(PairVerdicts, AMissingCosaveIsExplained) {
    const tools::VerdictWords verdict = wordsOf(inspect({demoSave, std::nullopt}));

    ASSERT_EQ(verdict.warnings.size(), 1u);
    EXPECT_EQ(verdict.warnings[0].text,
              "There is no co-save beside the game save (Save.skse). Most likely the game was "
              "saved while the script extender was not running, or the .skse file was not copied "
              "along with the .ess: Sigilward keeps the costs in that file.");
}

// ---- Code pages ----

// "Драконий Предел" and "Лидия" in Windows-1251; a data file named "Русский.esp".
const std::string dragonsReach = "\xC4\xF0\xE0\xEA\xEE\xED\xE8\xE9 \xCF\xF0\xE5\xE4\xE5\xEB";
// One byte per letter, as the game stores it. A \x escape takes in every hexadecimal digit that
// follows, so text beginning with a digit or a letter from a to f would have to be set apart in a
// string literal of its own.
const std::string lydia = "\xCB\xE8\xE4\xE8\xFF";
const std::string russianEsp = "\xD0\xF3\xF1\xF1\xEA\xE8\xE9.esp";

Bytes russianSave() {
    sim::GameSaveFile save = gameSaveOf({chaosSword}, {});
    save.playerName = lydia;
    save.location = dragonsReach;
    // Added at the end, as index 5, so that Dragonborn.esm keeps index 4 and the sword's three
    // effects still resolve to it.
    save.dataFiles.push_back(russianEsp);
    return sim::encodeGameSave(save);
}

TEST(SaveCodePages, RussianTextsComeOutInCyrillic) {
    // The co-save gets the same raw bytes for the sixth name. The lists can agree only if both
    // files are read in one code page, which the check of dataFiles.agree relies on.
    std::vector<std::string> dataFiles = demoDataFiles;
    dataFiles.push_back(russianEsp);
    const tools::PairInspection pair =
        inspect({russianSave(), cosaveWith({swordEntry}, dataFiles)});

    ASSERT_TRUE(pair.gameSave);
    EXPECT_EQ(pair.gameSave->codePage, gamesave::CodePage::windows1251);
    EXPECT_EQ(pair.gameSave->texts.location, "Драконий Предел");
    EXPECT_EQ(pair.gameSave->texts.playerName, "Лидия");
    EXPECT_EQ(pair.gameSave->texts.dataFiles.back(), "Русский.esp");
    EXPECT_TRUE(pair.crossCheck.dataFiles.agree) << "the co-save's names are read alike";
    const std::string text = textOf(pair, true);
    EXPECT_NE(text.find("\nSave: Лидия, level 12, in Драконий Предел; "), std::string::npos)
        << text;
    EXPECT_NE(text.find("    texts read as Windows-1251, chosen from the save's texts\n"),
              std::string::npos)
        << text;
    const json document = jsonOf(pair);
    EXPECT_EQ(document["gameSave"]["header"]["location"], "Драконий Предел");
    // "chosen" is what the save's texts suggest, "used" is what they were read as, and "given"
    // tells whether the option decided. Here the first two are equal because no option was passed.
    EXPECT_EQ(document["gameSave"]["codePage"],
              json({{"used", 1251}, {"chosen", 1251}, {"given", false}}));
    EXPECT_EQ(document["cosave"]["codePage"], 1251);
    EXPECT_EQ(document["cosave"]["dataFiles"].back(), "Русский.esp");
}

TEST(SaveCodePages, ACodePageGivenOverridesTheChoice) {
    const tools::PairInspection pair =
        inspect({russianSave(), cosaveWith({swordEntry})}, {gamesave::CodePage::windows1252});

    ASSERT_TRUE(pair.gameSave);
    // These are the same bytes read by the other table: 0xC4 is "Д" in Windows-1251 and "Ä" in
    // Windows-1252. The reader's own choice is still worked out and reported beside the one given.
    EXPECT_EQ(pair.gameSave->texts.location, "Äðàêîíèé Ïðåäåë");
    EXPECT_TRUE(pair.gameSave->codePageGiven);
    // The option holds for the co-save as well; otherwise its data-file names would be compared in
    // another reading than the save's.
    EXPECT_EQ(pair.cosave->codePage, gamesave::CodePage::windows1252);
    EXPECT_NE(textOf(pair, true)
                  .find("    texts read as Windows-1252, as --codepage says; the "
                        "save's texts suggest Windows-1251\n"),
              std::string::npos);
    EXPECT_EQ(jsonOf(pair)["gameSave"]["codePage"],
              json({{"used", 1252}, {"chosen", 1251}, {"given", true}}));
}

// ---- The items that carry each enchantment ----

constexpr gamesave::RefId player = 0x400014;  // kind 1: the form id itself

// Reference ids are 24 bits, the top two giving the kind. Kind 0 is a position in the form-id
// array, counted from 1; kind 1 holds the form id itself, so 0x412EB7 is 00012EB7; kind 2 is a
// form created in play, so 0x800800 is FF000800. The callers below write their ids by this rule.
gamesave::EnchantedItem itemOf(gamesave::RefId enchantment, gamesave::RefId baseItem,
                               gamesave::ItemPlace place, gamesave::RefId holder) {
    gamesave::EnchantedItem item;
    item.offset = 1000;
    item.enchantment = enchantment;
    item.baseItem = baseItem;
    // A cell of 0 means that none is known, and the JSON gives it as null. Only an item lying in
    // the world gets one, set by the caller afterwards.
    item.location = {place, holder, 0};
    return item;
}

// As the walk of the change forms would find them: the sword enchantment on a named Iron Sword
// the player wields and on two unnamed daggers in a chest; the ring on a Gold Ring a follower
// wears; the amulet's on an item no table knows, lying in the world; one item carrying an
// enchantment the player did not make; a potion of the player's in the player's inventory.
void findItems(gamesave::Reading& reading) {
    using gamesave::ItemPlace;
    gamesave::ChangeFormItems& items = reading.items;
    // A count above 0 marks the change forms as walked. With 0 the reports would say that the
    // items were not read, whatever the lists hold.
    items.formsRead = 4;
    gamesave::EnchantedItem sword = itemOf(0x800800, 0x412EB7, ItemPlace::withPlayer, player);
    sword.named = true;
    sword.name = "Chaos Blade";
    sword.worn = gamesave::Worn::yes;
    // The charge counts only with this flag set: the daggers leave it unset and their charge comes
    // out as null, not as 0.
    sword.charged = true;
    sword.charge = 1500.5f;
    sword.maximumCharge = 2000;
    gamesave::EnchantedItem daggers = itemOf(0x800800, 0x41397E, ItemPlace::inContainer, 0x4F82AC);
    daggers.count = 2;
    gamesave::EnchantedItem ring = itemOf(0x800801, 0x41CF2B, ItemPlace::withActor, 0x41A66B);
    ring.worn = gamesave::Worn::yes;
    gamesave::EnchantedItem amulet = itemOf(0x800802, 0x4ABCDE, ItemPlace::inWorld, 0x7FF001);
    // Such an item has no holder to name, so the text places it by its cell: "in the world, cell
    // 0000003C".
    amulet.location.cell = 0x40003C;
    // Being of kind 1, 0x400123 is not an enchantment created in play. The item must therefore
    // appear under otherEnchantedItems and in no enchantment's block, even though the player
    // carries it.
    gamesave::EnchantedItem other = itemOf(0x400123, 0x412EB7, ItemPlace::withPlayer, player);
    items.enchantedItems = {sword, daggers, ring, amulet, other};
    gamesave::HeldCreatedItem potion;
    potion.offset = 2000;
    // Kind 2 again: 0x800803 stands for FF000803, the potion that savedWithAPotion puts into the
    // save. If the two ids differed, the potion would have no holder in the report.
    potion.item = 0x800803;
    potion.count = 3;
    potion.location = {ItemPlace::withPlayer, player, 0};
    items.createdItems = {potion};
}

sim::GameSaveFile savedWithAPotion() {
    sim::GameSaveFile save = gameSaveOf({chaosSword}, {fortifyRing, unknownAmulet});
    save.potions = {{0xFF000803, 1, {{0x0003EB15, 20, 0, 0, 10}}}};
    return save;
}

TEST(ItemsInTheReport, EachEnchantmentsBlockNamesItsItemsAndWhereTheyAre) {
    const tools::PairInspection pair =
        inspect({sim::encodeGameSave(savedWithAPotion()), cosaveWith({swordEntry, ringEntry})}, {},
                findItems);

    const std::string text = textOf(pair);

    // The text is cut before the "Not kept:" part, so the comparison covers the verdict and the
    // blocks alone. It fixes their order, weapons before worn items, and within a block name,
    // state, effects, then items. The sword's two items stay in the order findItems gave them.
    EXPECT_EQ(text.substr(0, text.find("\nNot kept:")),
              "Sigilward keeps the cost of 2 of the 3 enchantments you made.\n"
              "\n"
              "Chaos Damage (on a weapon, FF000800)\n"
              "  kept: cost 40 at every load\n"
              "  Fire Damage 40 points, Shock Damage 40 points, Frost Damage 40 points, for 1 s "
              "each\n"
              "  Chaos Blade (Iron Sword) with you, worn\n"
              "  Iron Dagger x2 in container 000F82AC\n"
              "\n"
              "Fortify One-Handed (on a worn item, FF000801)\n"
              "  kept: cost 85 at every load\n"
              "  Fortify One-Handed 15% for 60 s\n"
              "  Gold Ring with character 0001A66B, worn\n"
              "\n"
              "Enchantment FF000802 (on a worn item)\n"
              "  not kept\n"
              "  Skyrim.esm 0ABCDE, magnitude 12.5 in 15 ft for 30 s\n"
              "  Skyrim.esm 0ABCDE in the world, cell 0000003C\n");
}

// Where a form comes from, by its form id's top byte against the save's five data files: none,
// a data file, one past the list (index 5, the list's own length, and above), created in play,
// and a reference id of kind 3, which is not understood.
TEST(ItemsInTheReport, EachFormIsOfTheOriginItsIdGives) {
    const struct {
        std::uint32_t formId;  // put into the form-id array; none for a reference id of its own
        gamesave::RefId refId;
        const char* origin;
        const char* text;
    } cases[] = {
        {0, 0x000000, "none", "none"},
        {0x04012345, 0, "dataFile", "Dragonborn.esm 012345"},
        {0x05012345, 0, "pastTheList", "05012345 of data file 05, past the save's list"},
        {0x06012345, 0, "pastTheList", "06012345 of data file 06, past the save's list"},
        {0xFF000999, 0, "createdInPlay", "created in play FF000999"},
        {0, 0xC00001, "notUnderstood", "reference id C00001, not understood"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Read anew for each case, because the form id added to it must not carry over to the next
        // and because the reading is moved away further down.
        gamesave::Reading reading = gamesave::readGameSave(demoSave);
        gamesave::RefId refId = c.refId;
        // A form id of 0 marks the cases that bring their own reference id: 0 for "none" and
        // 0xC00001 for kind 3.
        if (c.formId != 0) {
            reading.formIds.push_back(c.formId);
            // The added id is the last of the array, and as positions count from 1 its reference
            // is the array's new size: with 7 ids before it, the reference would be 8.
            refId = static_cast<gamesave::RefId>(reading.formIds.size());  // kind 0, from 1
        }
        gamesave::EnchantedItem item =
            itemOf(0x800800, refId, gamesave::ItemPlace::withPlayer, player);
        reading.items.formsRead = 1;
        reading.items.enchantedItems = {item};
        const tools::GameSaveInspection save =
            tools::inspectReading("Save.ess", std::move(reading), std::nullopt);
        ASSERT_EQ(save.weapons.size(), 1u);
        ASSERT_EQ(save.weapons[0].items.size(), 1u);
        const tools::FormFacts& form = save.weapons[0].items[0].baseItem;
        EXPECT_EQ(tools::formText(form), c.text);
        // The enchantment's own form must keep its origin whatever the item's base form is.
        EXPECT_EQ(save.weapons[0].form.origin, tools::FormOrigin::createdInPlay);
    }
}

TEST(ItemsInTheReport, JsonHoldsEachItemWithItsFacts) {
    const tools::PairInspection pair =
        inspect({sim::encodeGameSave(savedWithAPotion()), cosaveWith({swordEntry, ringEntry})}, {},
                findItems);

    const json document = jsonOf(pair);

    EXPECT_EQ(document["gameSave"]["itemsRead"], true);
    // The lookup can come back null, so it is asserted before the result is dereferenced; the
    // pointer is used while document is still alive.
    const json* sword = tests::jsonEnchantment(document, "FF000800");
    ASSERT_NE(sword, nullptr);
    ASSERT_EQ((*sword)["items"].size(), 2u);
    const json& blade = (*sword)["items"][0];
    EXPECT_EQ(blade["name"], "Chaos Blade");
    EXPECT_EQ(blade["baseItem"]["formId"], "00012EB7");
    EXPECT_EQ(blade["baseItem"]["dataFile"], "Skyrim.esm");
    EXPECT_EQ(blade["baseItemName"], "Iron Sword");
    EXPECT_EQ(blade["count"], 1);
    EXPECT_EQ(blade["worn"], "yes");
    // 1500.5 can be held exactly as a float, so the value passes through the JSON without rounding
    // and can be compared for equality.
    EXPECT_EQ(blade["charge"], 1500.5);
    EXPECT_EQ(blade["maximumCharge"], 2000);
    EXPECT_EQ(blade["location"]["place"], "withPlayer");
    EXPECT_EQ(blade["location"]["holder"]["formId"], "00000014");
    EXPECT_EQ(blade["location"]["cell"], nullptr);
    EXPECT_EQ(blade["text"], "Chaos Blade (Iron Sword) with you, worn");
    const json& daggers = (*sword)["items"][1];
    // Absent facts are null: an item the player did not name has no name, which differs from an
    // empty one.
    EXPECT_EQ(daggers["name"], nullptr);
    EXPECT_EQ(daggers["charge"], nullptr);
    EXPECT_EQ(daggers["location"]["place"], "inContainer");
    const json* amulet = tests::jsonEnchantment(document, "FF000802");
    ASSERT_NE(amulet, nullptr);
    const json& lying = (*amulet)["items"][0];
    EXPECT_EQ(lying["baseItemName"], nullptr);
    EXPECT_EQ(lying["location"]["place"], "inWorld");
    EXPECT_EQ(lying["location"]["cell"]["formId"], "0000003C");
    ASSERT_EQ(document["otherEnchantedItems"].size(), 1u);
    EXPECT_EQ(document["otherEnchantedItems"][0]["enchantmentRefId"], "400123");
    ASSERT_EQ(document["potions"].size(), 1u);
    ASSERT_EQ(document["potions"][0]["holders"].size(), 1u);
    EXPECT_EQ(document["potions"][0]["holders"][0]["count"], 3);
    EXPECT_EQ(document["potions"][0]["holders"][0]["location"]["text"], "with you");
    EXPECT_EQ(document["changeForms"]["holdingItemsRead"], 4);
}

// An enchantment no item carries is said to have none once the change forms were read, and the
// items of a save whose change forms were not walked are said to be not read.
TEST(ItemsInTheReport, AnEnchantmentWithNoItemSaysSo) {
    const Bytes save = sim::encodeGameSave(gameSaveOf({chaosSword}, {}));
    // The two pairs have the same save and no items and differ in formsRead alone: 12 forms walked
    // gives "no item found", while a cleared model, with none walked, gives "not read".
    const tools::PairInspection walked =
        inspect({save, cosaveWith({swordEntry})}, {},
                [](gamesave::Reading& reading) { reading.items.formsRead = 12; });
    const tools::PairInspection notWalked =
        inspect({save, cosaveWith({swordEntry})}, {},
                [](gamesave::Reading& reading) { reading.items = {}; });

    EXPECT_NE(textOf(walked).find("  Fire Damage 40 points, Shock Damage 40 points, Frost Damage "
                                  "40 points, for 1 s each\n  no item found that carries it\n"),
              std::string::npos);
    EXPECT_NE(textOf(notWalked).find("\n  the items that carry it were not read\n"),
              std::string::npos);
    EXPECT_EQ(jsonOf(notWalked)["gameSave"]["itemsRead"], false);
}

// The name the player gave an item is a text of the save like any other: read in its code page.
TEST(ItemsInTheReport, AnItemsNameIsReadInTheSavesCodePage) {
    const tools::PairInspection pair =
        inspect({russianSave(), cosaveWith({swordEntry})}, {}, [](gamesave::Reading& reading) {
            gamesave::EnchantedItem sword =
                itemOf(0x800800, 0x412EB7, gamesave::ItemPlace::withPlayer, player);
            sword.named = true;
            // The name is put in as raw bytes, before the inspection decodes texts. No code page
            // is given, so it must follow the one chosen from the save's other texts.
            sword.name = "\xCA\xEB\xE8\xED\xEE\xEA \xF5\xE0\xEE\xF1\xE0";  // "Клинок хаоса"
            reading.items.enchantedItems = {sword};
            reading.items.formsRead = 1;
        });

    EXPECT_NE(textOf(pair).find("\n  Клинок хаоса (Iron Sword) with you\n"), std::string::npos);
    EXPECT_EQ((*tests::jsonEnchantment(jsonOf(pair), "FF000800"))["items"][0]["name"],
              "Клинок хаоса");
}

// ---- Effects in the game's units, enchantments named by their effects ----

tools::EffectFacts effectOf(std::string_view dataFile, std::uint32_t localId, float magnitude,
                            std::uint32_t duration = 0, std::uint32_t area = 0) {
    tools::EffectFacts facts;
    facts.effect.magnitude = magnitude;
    facts.effect.duration = duration;
    facts.effect.area = area;
    facts.baseEffect.origin = tools::FormOrigin::dataFile;
    facts.baseEffect.formId = localId;
    facts.baseEffect.dataFile = std::string(dataFile);
    const names::FormKey key{dataFile, localId};
    // Looked up by data file and local id, as for an effect from a real save. When the tables do
    // not know it, the result is empty and effectText falls back to file, id and plain magnitude.
    facts.named = tools::FormNames().effect(localId, &key);
    return facts;
}

TEST(EffectWording, MagnitudesInTheGamesUnit) {
    const struct {
        tools::EffectFacts effect;
        const char* text;
    } cases[] = {
        {effectOf("Skyrim.esm", 0x04605A, 30), "Fire Damage 30 points"},
        {effectOf("Skyrim.esm", 0x04605A, 1), "Fire Damage 1 point"},
        {effectOf("Skyrim.esm", 0x07A0FF, 15), "Fortify One-Handed 15%"},
        {effectOf("skyrim.esm", 0x07A0FF, 15), "Fortify One-Handed 15%"},  // as a save may spell it
        {effectOf("Skyrim.esm", 0x0ABCDE, 12.5f), "Skyrim.esm 0ABCDE, magnitude 12.5"},
    };
    // The rows cover one point in the singular, percent for effects that have it, a data file's
    // name in another case and an effect without a name.
    for (const auto& c : cases) EXPECT_EQ(tools::effectText(c.effect), c.text);
}

TEST(EffectWording, DurationsAndAreasOfAllEffects) {
    using tools::effectsText;
    // A duration shared by several effects is said once at the end with "each"; where durations or
    // areas differ, every effect carries its own, and a value of 0 is left out.
    EXPECT_EQ(effectsText({}), "no effects");
    EXPECT_EQ(effectsText({effectOf("Skyrim.esm", 0x07A0FF, 15, 60)}),
              "Fortify One-Handed 15% for 60 s");
    EXPECT_EQ(effectsText({effectOf("Skyrim.esm", 0x04605A, 30, 1),
                           effectOf("Skyrim.esm", 0x04605C, 20, 1)}),
              "Fire Damage 30 points, Shock Damage 20 points, for 1 s each");
    EXPECT_EQ(effectsText({effectOf("Skyrim.esm", 0x04605A, 30, 1, 5),
                           effectOf("Skyrim.esm", 0x04605C, 20, 0)}),
              "Fire Damage 30 points in 5 ft for 1 s, Shock Damage 20 points");
}

// The name the tables give an enchantment made of these effects.
std::optional<std::string> enchantmentName(const std::vector<names::FormKey>& effects) {
    std::vector<tools::FormNames::EffectForm> forms;
    for (const names::FormKey& key : effects) forms.push_back({key.localId, key});
    // No name is given when one of the effects is unknown or when there are none, since a name
    // made from part of the effects would mislead.
    const auto named = tools::FormNames().enchantment(forms);
    if (!named) return std::nullopt;
    return named->name;
}

TEST(EffectWording, EnchantmentsNamedByTheirEffectsWhereTheTableIsSure) {
    // Keys hold the id without the load index: 0x0402C46B in the demo save is 0x02C46B of
    // Dragonborn.esm here, so a name does not depend on the load order.
    const names::FormKey fire{"Dragonborn.esm", 0x02C46B}, shock{"Dragonborn.esm", 0x02C46C},
        frost{"Dragonborn.esm", 0x02C46D}, fortify{"Skyrim.esm", 0x07A0FF},
        fireContact{"Skyrim.esm", 0x04605A}, unknown{"Skyrim.esm", 0x0ABCDE};
    EXPECT_EQ(enchantmentName({fire, shock, frost}), "Chaos Damage");
    EXPECT_EQ(enchantmentName({frost, fire, shock}), "Chaos Damage") << "in any order";
    EXPECT_EQ(enchantmentName({fortify}), "Fortify One-Handed");
    EXPECT_EQ(enchantmentName({fireContact, fortify}), "Fire Damage and Fortify One-Handed");
    EXPECT_EQ(enchantmentName({fire, shock}), "Fire Damage and Shock Damage")
        << "two of Chaos Damage's three are no Chaos Damage";
    EXPECT_EQ(enchantmentName({fortify, unknown}), std::nullopt);
    EXPECT_EQ(enchantmentName({}), std::nullopt);
    EXPECT_EQ(*names::knownBaseItem({"Skyrim.esm", 0x012EB7}), "Iron Sword");
    EXPECT_EQ(names::knownBaseItem({"Skyrim.esm", 0x0ABCDE}), nullptr);
}

// An entry's conditions, as --details gives them, what Sigilward could not have written too.
TEST(EffectWording, AnEntrysConditionsAsTheMaintainerReadsThem) {
    // Two combinations have a plain reading: 1 with a base form, and 0 with none. The others are
    // printed with both numbers as they stand, so that an odd entry can be recognised instead of
    // being smoothed over.
    const struct {
        std::uint32_t copied;
        std::uint32_t base;
        const char* text;
    } cases[] = {
        {1, 0x0402C46E, "conditions copied from 0402C46E"},
        {0, 0, "conditions not copied"},
        {0, 0x0402C46E, "conditions copied 0, base 0402C46E"},
        {2, 0, "conditions copied 2, base 00000000"},
    };
    for (const auto& c : cases) {
        cosave::EnchantmentEntry entry;
        entry.conditionsCopied = c.copied;
        entry.baseFormId = c.base;
        EXPECT_EQ(tools::conditionsText(entry), c.text);
    }
}

// ---- Times and numbers ----

TEST(ReportTimes, TimePlayedFromTheHeadersText) {
    // The header's text is hours, minutes and seconds. Two units at most are shown, from the
    // largest that is not zero: 012.10.41 drops its 41 s, 000.03.17 keeps its 17. Sixty minutes, a
    // missing part and letters are all refused.
    const struct {
        const char* header;
        const char* text;  // none when the header's text is no time played
    } cases[] = {
        {"012.10.41", "12 h 10 min played"},
        {"000.03.17", "3 min 17 s played"},
        {"000.00.05", "5 s played"},
        {"004.11.32", "4 h 11 min played"},
        {"000.60.00", nullptr},
        {"12.10", nullptr},
        {"a.b.c", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<tools::TimePlayed> played = tools::parseTimePlayed(c.header);
        EXPECT_EQ(played.has_value(), c.text != nullptr) << c.header;
        // Both are checked because the expectation above does not stop the test: after a mismatch
        // either one could be missing.
        if (played && c.text) {
            EXPECT_EQ(tools::timePlayedText(*played), c.text);
        }
    }
    // 12 × 3600 + 10 × 60 + 41 = 43841, so the seconds left out of the text are still in the
    // value.
    EXPECT_EQ(tools::parseTimePlayed("012.10.41")->totalSeconds(), 43841u);
}

TEST(ReportTimes, FileTimesInUtc) {
    const std::int64_t made = tools::unixSecondsFromFileTime(0x01D596A6BE8CE560);
    EXPECT_EQ(tools::isoText(made), "2019-11-09T02:38:18Z");
    EXPECT_EQ(tools::utcText(made), "2019-11-09 02:38 UTC");
    // One second before 1970 must land on the day before; division that rounds toward zero would
    // put it on the wrong day.
    EXPECT_EQ(tools::isoText(-1), "1969-12-31T23:59:59Z");
    EXPECT_EQ(tools::spanText(41), "41 s");
    // A span is told by its size alone, so it does not matter which of two files is the newer one.
    EXPECT_EQ(tools::spanText(-180), "3 min");
    EXPECT_EQ(tools::spanText(2 * 3600 + 5 * 60), "2 h 5 min");
    EXPECT_EQ(tools::spanText(3 * 24 * 3600), "3 days");
}

TEST(ReportNumbers, FloatsAsTheShortestDigitsThatReadBack) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {10, "10"}, {12.5f, "12.5"},  {0.1f, "0.1"}, {0.25f, "0.25"}, {18.379173f, "18.379173"},
        {-3, "-3"}, {1e20f, "1e+20"}, {0, "0"}};
    // Digits are chosen for a float, not a double: 0.1f widened to double would print as
    // 0.10000000149, though "0.1" already reads back as the same float.
    for (const auto& c : cases) EXPECT_EQ(tools::floatText(c.value), c.text);
    EXPECT_EQ(tools::floatText(std::nanf("")), "nan");
}

// ---- Files dropped together ----

TEST(SavePairsDropped, FilesThatDifferOnlyInTheirExtensionAreOnePair) {
    const struct {
        std::vector<std::string> dropped;
        std::vector<std::string> pairs;  // "game save | co-save"
    } cases[] = {
        {{"a.ess"}, {"a.ess | a.skse"}},
        {{"a.skse"}, {"a.ess | a.skse"}},
        {{"a.ess", "a.skse"}, {"a.ess | a.skse"}},
        {{"a.skse", "a.ess"}, {"a.ess | a.skse"}},
        {{"A.ESS", "A.skse"}, {"A.ESS | A.skse"}},
        {{"a.ess", "a.ess"}, {"a.ess | a.skse"}},
        {{"a.ess", "b.ess", "a.skse"}, {"a.ess | a.skse", "b.ess | b.skse"}},
        {{"x/a.ess", "y/a.skse"}, {"x/a.ess | x/a.skse", "y/a.ess | y/a.skse"}},
        {{"Save 4"}, {"Save 4.ess | Save 4"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> pairs;
        // The missing half's path is derived from the half that was dropped, in the same folder.
        // Pairs come in the order their first file was dropped, a file dropped twice counts once,
        // and an extension matches in any case while its spelling is kept. Equal names in
        // different folders stay two pairs, and a name without an extension is taken for the
        // co-save.
        for (const tools::SavePairPaths& paths : tools::savePairsOf(c.dropped))
            pairs.push_back(paths.gameSave + " | " + paths.cosave);
        EXPECT_EQ(pairs, c.pairs) << c.dropped.front();
    }
}

}  // namespace
