// The names of effects, enchantments and items as a player's Data folder gives them, in the
// save's load order: the demo's masters laid out by the simulated game, localized or not, in
// three languages and code pages, with overrides, missing masters and the archives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inspector/datafiles/disk_folder.h"
#include "inspector/datafiles/game_names.h"
#include "sim/base/platform.h"
#include "sim/game/demo_data_folder.h"
#include "sim/game/game_archive.h"
#include "tests/inspector/datafiles/data_folder.h"

namespace {

using datafiles::FormKind;
using datafiles::GameForm;
using datafiles::GameNames;
using datafiles::LanguageFrom;
using datafiles_test::memoryFolder;

// The demo's load order: Skyrim.esm 00, Update 01, Dawnguard 02, HearthFires 03, Dragonborn 04.
constexpr std::uint32_t fireDamage = 0x0004605A, frostDamage = 0x0004605B, shockDamage = 0x0004605C,
                        fortifyOneHanded = 0x0007A0FF;
constexpr std::uint32_t fortifyOneHandedEnchantment = 0x0007A0F5;
constexpr std::uint32_t ironSword = 0x00012EB7, goldRing = 0x0001CF2B;
constexpr std::uint32_t chaosFire = 0x0402C46B, chaosShock = 0x0402C46C, chaosFrost = 0x0402C46D,
                        chaosDamage = 0x0402C46E;

// A shared empty form stands in when the id was not read: the expectation fails, and the caller's
// further checks run on empty fields. It is not an ASSERT because that needs a function returning
// void. The result refers into `names`, which must outlive it.
const GameForm& formOf(const GameNames& names, std::uint32_t id) {
    static const GameForm none{};
    const auto found = names.forms.find(id);
    EXPECT_NE(found, names.forms.end()) << datafiles_test::hex8(id) << " not read";
    return found == names.forms.end() ? none : found->second;
}

// The language in `options` shapes the folder and is not passed on to the reader. Without `given`,
// the reader has to find the language from the string tables or assume one.
GameNames readDemo(const sim::DemoDataFolderOptions& options, datafiles::Options given = {}) {
    datafiles::MemoryFolder folder = memoryFolder(sim::demoDataFolder(options));
    return datafiles::readGameNames(folder, sim::demoLoadOrder(options), given);
}

// One layout of the demo and the words it must give. `table` also decides what source of the
// language is expected: assumed when it is empty, otherwise the string tables.
struct Language {
    sim::DemoTexts texts;
    std::string language;
    std::string fire, shock, frost, fortify, chaos, sword, ring;
    std::string pointsWord;  // how the effects' descriptions count points
    std::string table;       // the string table read for Skyrim.esm; "" when not localized
};

TEST(GameNames, DemoFolderNamesEveryFormItsSavesNameInItsLanguage) {
    // The rows cover texts in the plug-ins, in loose tables and in archived ones. A loose table is
    // named by its path, an archived one by its archive, a colon and its path inside with
    // backslashes.
    const std::vector<Language> languages = {
        {sim::DemoTexts::inPlugins, "English", "Fire Damage", "Shock Damage", "Frost Damage",
         "Fortify One-Handed", "Chaos Damage", "Iron Sword", "Gold Ring", "<mag> points", ""},
        {sim::DemoTexts::looseTables, "German", "Feuerschaden", "Schockschaden", "Frostschaden",
         "Einhändig verstärken", "Chaosschaden", "Eisenschwert", "Goldring", "für <mag> Punkte",
         "Strings/Skyrim_German.STRINGS"},
        {sim::DemoTexts::inArchives, "Russian", "Урон огнём", "Урон электричеством", "Урон холодом",
         "Усиление: одноручное", "Урон хаосом", "Железный меч", "Золотое кольцо", "<mag> ед. урона",
         "Skyrim - Interface.bsa: strings\\skyrim_russian.strings"},
        {sim::DemoTexts::inArchives, "English", "Fire Damage", "Shock Damage", "Frost Damage",
         "Fortify One-Handed", "Chaos Damage", "Iron Sword", "Gold Ring", "<mag> points",
         "Skyrim - Interface.bsa: strings\\skyrim_english.strings"},
    };
    for (const Language& l : languages) {
        SCOPED_TRACE(l.language + (l.table.empty() ? " in the plug-ins" : " from " + l.table));
        const GameNames names = readDemo({.texts = l.texts, .language = l.language});
        ASSERT_TRUE(names.complete);
        EXPECT_TRUE(names.problems.empty()) << datafiles_test::wholeText(names);
        EXPECT_TRUE(names.missingFiles.empty());
        EXPECT_EQ(names.filesRead, sim::demoLoadOrder({}));
        EXPECT_EQ(names.language, l.language);
        EXPECT_EQ(names.languageFrom,
                  l.table.empty() ? LanguageFrom::assumed : LanguageFrom::stringTables);
        if (!l.table.empty()) {
            // Asserted first, as front() on an empty list is undefined.
            ASSERT_FALSE(names.stringTablesRead.empty());
            EXPECT_EQ(names.stringTablesRead.front(), l.table);
        }

        struct Expected {
            std::uint32_t id;
            FormKind kind;
            std::string name;
            std::string from;
        };
        // Dragonborn's effects bear the same names as Skyrim's, so the name alone would not show a
        // mix-up: chaosFire and fireDamage are both l.fire, but must come from different files.
        for (const Expected& e : std::vector<Expected>{
                 {fireDamage, FormKind::effect, l.fire, "Skyrim.esm"},
                 {shockDamage, FormKind::effect, l.shock, "Skyrim.esm"},
                 {frostDamage, FormKind::effect, l.frost, "Skyrim.esm"},
                 {fortifyOneHanded, FormKind::effect, l.fortify, "Skyrim.esm"},
                 {chaosFire, FormKind::effect, l.fire, "Dragonborn.esm"},
                 {chaosShock, FormKind::effect, l.shock, "Dragonborn.esm"},
                 {chaosFrost, FormKind::effect, l.frost, "Dragonborn.esm"},
                 {chaosDamage, FormKind::enchantment, l.chaos, "Dragonborn.esm"},
                 {fortifyOneHandedEnchantment, FormKind::enchantment, l.fortify, "Skyrim.esm"},
                 {ironSword, FormKind::weapon, l.sword, "Skyrim.esm"},
                 {goldRing, FormKind::armour, l.ring, "Skyrim.esm"}}) {
            SCOPED_TRACE(datafiles_test::hex8(e.id));
            const GameForm& form = formOf(names, e.id);
            EXPECT_EQ(form.kind, e.kind);
            EXPECT_TRUE(form.named);
            EXPECT_EQ(form.name, e.name);
            EXPECT_EQ(form.nameFrom, e.from);
        }
        // The unit of each effect's magnitude, as its description tells it.
        EXPECT_NE(formOf(names, fireDamage).description.find(l.pointsWord), std::string::npos)
            << formOf(names, fireDamage).description;
        // Shock is checked from <mag> on: "für <mag> Punkte" is cut to "<mag> Punkte". In the
        // other rows the word starts with <mag>, so the cut changes nothing.
        EXPECT_NE(formOf(names, chaosShock)
                      .description.find(l.pointsWord.substr(l.pointsWord.find("<mag>"))),
                  std::string::npos);
        // This effect's magnitude must read as a percentage in each of the languages.
        EXPECT_NE(formOf(names, fortifyOneHanded).description.find("<mag>%"), std::string::npos);
        // Dragonborn's own effects, in the save's load order.
        const GameForm& chaos = formOf(names, chaosDamage);
        // The size is asserted before indexing. The effects must keep the enchantment's own order
        // (fire, shock, frost), with 04 in the top byte of each id, the place of Dragonborn.esm.
        ASSERT_EQ(chaos.effects.size(), 3u);
        EXPECT_EQ(chaos.effects[0].baseEffect, chaosFire);
        EXPECT_EQ(chaos.effects[1].baseEffect, chaosShock);
        EXPECT_EQ(chaos.effects[2].baseEffect, chaosFrost);
        EXPECT_FLOAT_EQ(chaos.effects[2].magnitude, 10.0f);
        EXPECT_EQ(chaos.effects[2].duration, 1u);
        const GameForm& fortify = formOf(names, fortifyOneHandedEnchantment);
        ASSERT_EQ(fortify.effects.size(), 1u);
        EXPECT_EQ(fortify.effects[0].baseEffect, fortifyOneHanded);
        EXPECT_EQ(fortify.effects[0].duration, 60u);
        EXPECT_EQ(formOf(names, ironSword).editorId, "IronSword");
    }
}

TEST(GameNames, ALaterPluginsCopyWinsWholeAndIsNamedFromItsOwnFile) {
    // A plug-in that is not localized overrides the localized master's Iron Sword.
    const sim::DemoDataFolderOptions options{
        .texts = sim::DemoTexts::inArchives, .language = "German", .renamingPlugin = true};
    sim::DataFolderFiles files = sim::demoDataFolder(options);
    // And one whose copy of the Gold Ring has no name at all: the ring is then unnamed.
    sim::PluginBuilder ringless({"Skyrim.esm"}, false, false);
    // Skyrim.esm is the one master, so index 00 means its form and this record overrides the Gold
    // Ring. It has no name, but it does have an enchantment and an amount of 500.
    ringless.addArmour(goldRing, "JewelryRingGold", std::nullopt, 0x0007A0F5, 500);
    sim::addPlugin(files, "Plain Rings.esp", ringless, "German");
    std::vector<std::string> order = sim::demoLoadOrder(options);
    // Last in the order, so its copy of the ring wins.
    order.push_back("Plain Rings.esp");

    datafiles::MemoryFolder folder = memoryFolder(files);
    const GameNames names = datafiles::readGameNames(folder, order, {});
    ASSERT_TRUE(names.complete);
    EXPECT_TRUE(names.problems.empty()) << datafiles_test::wholeText(names);
    const GameForm& sword = formOf(names, ironSword);
    EXPECT_EQ(sword.name, "Notched Iron Sword");
    EXPECT_EQ(sword.nameFrom, sim::demoRenamingPlugin);
    const GameForm& ring = formOf(names, goldRing);
    // The master's "Goldring" must not fill the gap, and nameFrom still tells which file left the
    // ring unnamed.
    EXPECT_FALSE(ring.named);
    EXPECT_EQ(ring.nameFrom, "Plain Rings.esp");
    EXPECT_EQ(ring.enchantment, fortifyOneHandedEnchantment);
    EXPECT_EQ(ring.enchantmentAmount, std::optional<std::uint16_t>(500));
    // What no later file overrides keeps its master's German name.
    EXPECT_EQ(formOf(names, chaosDamage).name, "Chaosschaden");
}

TEST(GameNames, TheLanguageGivenIsTheOneRead) {
    // English and German tables side by side, loose; the ini says German.
    sim::DataFolderFiles files =
        sim::demoDataFolder({.texts = sim::DemoTexts::looseTables, .language = "English"});
    // Takes just the tables from the German folder; the plug-ins stay those of the English one.
    // The tables' file names differ by language, so the English tables stay beside them.
    for (auto& [path, bytes] :
         sim::demoDataFolder({.texts = sim::DemoTexts::looseTables, .language = "German"}))
        if (path.starts_with("Strings/")) files[path] = bytes;
    datafiles::MemoryFolder folder = memoryFolder(files);
    // Kept in a variable because the ini reader is handed a pointer and a size into it, with the
    // chars viewed as unsigned bytes.
    const std::string ini = sim::gameIniText("German");
    const datafiles::GameIni read =
        datafiles::readGameIni({reinterpret_cast<const std::uint8_t*>(ini.data()), ini.size()});
    const GameNames names =
        datafiles::readGameNames(folder, sim::demoLoadOrder({}), datafiles::optionsFromIni(read));
    ASSERT_TRUE(names.complete);
    EXPECT_EQ(names.language, "German");
    // Given, not found: with two languages present, the tables alone would leave a choice.
    EXPECT_EQ(names.languageFrom, LanguageFrom::given);
    EXPECT_EQ(names.languagesPresent, (std::vector<std::string>{"English", "German"}));
    EXPECT_EQ(formOf(names, goldRing).name, "Goldring");
}

TEST(GameNames, LooseTablesBeatArchivedOnesAndALaterArchiveBeatsAnEarlierOne) {
    // Skyrim.esm's English tables in Skyrim - Interface.bsa, as the game has them.
    sim::DataFolderFiles archived =
        sim::demoDataFolder({.texts = sim::DemoTexts::inArchives, .language = "English"});
    const sim::DataFolderFiles german =
        sim::demoDataFolder({.texts = sim::DemoTexts::looseTables, .language = "German"});
    const sim::DataFolderFiles russian =
        sim::demoDataFolder({.texts = sim::DemoTexts::looseTables, .language = "Russian"});
    // The same ids with other texts: under English names, loose, and in Update.bsa, Update.esm's
    // own archive, which loads after the ini's archives.
    const std::string table = "Strings/Skyrim_English.STRINGS";
    sim::DataFolderFiles loose = archived;
    // German text under the English file name: the ring's name then tells which table was read,
    // while the language stays English.
    loose[table] = german.at("Strings/Skyrim_German.STRINGS");
    sim::DataFolderFiles later = archived;
    // Marked compressed, so this case also reads a table out of a compressed archive.
    sim::ArchiveContents update{.compressed = true, .files = {}};
    update.files.push_back(
        {"strings/skyrim_english.strings", russian.at("Strings/Skyrim_Russian.STRINGS"), false});
    later["Update.bsa"] = sim::encodeArchive(update);

    struct Case {
        const char* what;
        sim::DataFolderFiles files;
        std::string ring;
        std::string table;
    };
    // The Russian table holds its letters in code page 1251. Read as 1252 for an English game, the
    // byte C7 that means З becomes Ç, the first letter of the expected name.
    const std::vector<Case> cases = {
        {"the archive alone", archived, "Gold Ring",
         "Skyrim - Interface.bsa: strings\\skyrim_english.strings"},
        {"a loose table", loose, "Goldring", table},
        // Russian names from a table of an English game: 1252 makes them Latin letters.
        {"a later archive", later, "Çîëîòîå êîëüöî", "Update.bsa: strings\\skyrim_english.strings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        datafiles::MemoryFolder folder = memoryFolder(c.files);
        const GameNames names = datafiles::readGameNames(folder, sim::demoLoadOrder({}), {});
        ASSERT_TRUE(names.complete);
        EXPECT_EQ(formOf(names, goldRing).name, c.ring);
        ASSERT_FALSE(names.stringTablesRead.empty());
        EXPECT_EQ(names.stringTablesRead.front(), c.table);
    }
}

TEST(GameNames, FilesTheSaveListsThatTheFolderLacksAndTheirForms) {
    sim::DataFolderFiles files = sim::demoDataFolder({.texts = sim::DemoTexts::inPlugins});
    files.erase("Dawnguard.esm");
    // A mod on Dawnguard: its copy of a Dawnguard form (index 01) and a form of its own (02).
    sim::PluginBuilder mod({"Skyrim.esm", "Dawnguard.esm"}, false, false);
    // Written with the mod's own indices: 01 is its second master, Dawnguard.esm, and 02 the mod
    // itself. Where the save lists Dawnguard third, this form becomes 0x02001234.
    mod.addWeapon(0x01001234, "DLC1Crossbow", std::string("Crossbow of the Mod"));
    // The last argument is the template item, the Iron Sword of Skyrim.esm, whose index is 00 in
    // the mod and in both orders, so its id does not change.
    mod.addWeapon(0x02000800, "ModSword", std::string("Mod Sword"), 0, 0, 0x00012EB7);
    sim::addPlugin(files, "Crossbows.esp", mod, "English");
    datafiles::MemoryFolder folder = memoryFolder(files);

    struct Case {
        const char* what;
        std::vector<std::string> order;
        // The first case lists the missing file twice; it must be reported once, in the spelling
        // that came first.
        std::vector<std::string> missing;
        bool dawnguardFormRead;
        // The sword's id after mapping. The repeated name still takes a place, so in the first
        // case Crossbows.esp is seventh and 02000800 becomes 06000800; in the short order it is
        // third and the id stays as it was.
        std::uint32_t modSword;
    };
    const std::vector<Case> cases = {
        // Listed (twice, as a damaged list may), not in the folder: its forms still map.
        {"listed",
         {"Skyrim.esm", "Update.esm", "Dawnguard.esm", "HearthFires.esm", "Dragonborn.esm",
          "dawnguard.esm", "Crossbows.esp"},
         {"Dawnguard.esm"},
         true,
         0x06000800},
        // Not listed by the save: the mod's copy of its form cannot be placed.
        {"not listed", {"Skyrim.esm", "Update.esm", "Crossbows.esp"}, {}, false, 0x02000800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameNames names = datafiles::readGameNames(folder, c.order, {});
        ASSERT_TRUE(names.complete);
        EXPECT_EQ(names.missingFiles, c.missing);
        // Neither a missing file nor a form that cannot be placed may be reported as a problem.
        EXPECT_TRUE(names.problems.empty()) << datafiles_test::wholeText(names);
        // In the short order 02 is the mod itself, so Dawnguard's form must not turn up under that
        // index.
        EXPECT_EQ(names.forms.contains(0x02001234), c.dawnguardFormRead);
        if (c.dawnguardFormRead) {
            EXPECT_EQ(formOf(names, 0x02001234).name, "Crossbow of the Mod");
        }
        const GameForm& sword = formOf(names, c.modSword);
        EXPECT_EQ(sword.name, "Mod Sword");
        EXPECT_EQ(sword.templateItem, ironSword);
    }
}

TEST(GameNames, LongSubrecordsCompressedAndDeletedRecordsAndPotions) {
    sim::PluginBuilder plugin({"Skyrim.esm"}, false, false);
    // Longer than 65535, the most a subrecord's two-byte size can express, so the description
    // needs the long form of the size.
    const std::string longText(70000, 'x');
    plugin.addEffect(0x01000801, "LongEffect", "Long", longText + " <mag> points", 0x600);
    // Marks the last field as long although its text would fit a two-byte size; the text must come
    // out the same.
    plugin.addEffect(0x01000802, "ShortButLong", "Short", "<mag>%").fields.back().longSize = true;
    // Flag 0x20 marks the record as deleted, and it must then be left out of the forms.
    plugin.addEffect(0x01000803, "Gone", "Deleted", "").flags = 0x20;
    // The flag after the name decides between potion and poison. An effect's numbers are
    // magnitude, area and duration; the poison's 15 and 10 differ, so a swap of its area and
    // duration would show.
    plugin.addPotion(0x01000810, "Healing", "Potion of Healing", false, {{0x01000801, 25, 0, 0}});
    plugin.addPotion(0x01000811, "Venom", "Venom", true, {{0x01000802, 5, 15, 10}}).compressed =
        true;
    sim::DataFolderFiles files;
    sim::addPlugin(files, "Potions.esp", plugin, "English");
    datafiles::MemoryFolder folder = memoryFolder(files);
    const GameNames names = datafiles::readGameNames(folder, {"Skyrim.esm", "Potions.esp"}, {});
    ASSERT_TRUE(names.complete);
    // Cut to 2000 characters, as the whole text would hold the 70000 letters.
    EXPECT_TRUE(names.problems.empty()) << datafiles_test::wholeText(names).substr(0, 2000);
    const GameForm& longOne = formOf(names, 0x01000801);
    // 13 is the length of " <mag> points": 70013 in all, so nothing was lost at the two-byte
    // limit.
    EXPECT_EQ(longOne.description.size(), longText.size() + 13);
    EXPECT_EQ(longOne.effectFlags, 0x600u);
    EXPECT_EQ(formOf(names, 0x01000802).description, "<mag>%");
    EXPECT_FALSE(names.forms.contains(0x01000803));
    EXPECT_EQ(formOf(names, 0x01000810).kind, FormKind::potion);
    const GameForm& venom = formOf(names, 0x01000811);
    EXPECT_EQ(venom.kind, FormKind::poison);
    ASSERT_EQ(venom.effects.size(), 1u);
    EXPECT_EQ(venom.effects[0].baseEffect, 0x01000802u);
    EXPECT_EQ(venom.effects[0].area, 15u);
    EXPECT_EQ(venom.effects[0].duration, 10u);
}

TEST(GameNames, TheFolderOnTheDiskIsReadAsTheOneInMemory) {
    const sim::DemoDataFolderOptions options{.texts = sim::DemoTexts::looseTables,
                                             .language = "Russian"};
    const sim::DataFolderFiles files = sim::demoDataFolder(options);
    const std::string root = sim::platform::createTempFolder();
    ASSERT_TRUE(sim::writeDataFolder(root, files));
    // Both folders hold the same files, so a difference between the reads comes from the folder
    // itself, such as how it finds a name written in another case.
    datafiles::DiskFolder disk(root);
    datafiles::MemoryFolder memory = memoryFolder(files);
    // The save's names in other cases, as Windows finds them.
    const std::vector<std::string> order = {"SKYRIM.ESM", "update.esm", "Dawnguard.ESM",
                                            "hearthfires.esm", "DragonBorn.esm"};
    const GameNames fromDisk = datafiles::readGameNames(disk, order, {});
    const GameNames fromMemory = datafiles::readGameNames(memory, order, {});
    // Removed after both reads and before the checks, so that a failed assertion below does not
    // leave the folder on the disk.
    sim::platform::removeFolderTree(root);
    ASSERT_TRUE(fromDisk.complete);
    // Comparing the whole text covers forms, tables, missing files and problems at once.
    EXPECT_EQ(datafiles_test::wholeText(fromDisk), datafiles_test::wholeText(fromMemory));
    EXPECT_EQ(formOf(fromDisk, ironSword).name, "Железный меч");
    // The file is named as the save's list spells it, not as it is called in the folder.
    EXPECT_EQ(formOf(fromDisk, ironSword).nameFrom, "SKYRIM.ESM");
}

}  // namespace
