/*
 * Builds a small Data folder in memory, as a map from path to bytes, without touching the disk.
 * demoDataFolder describes each plug-in with a PluginBuilder, giving it texts already turned into
 * the language's code page. place then encodes the plug-in and either leaves its string tables
 * beside it or collects them under an archive name. The archives are encoded after the last master
 * has been placed, because two masters share one of them. The renaming plug-in comes last and
 * bypasses the archives.
 */
#include "sim/game/demo_data_folder.h"

#include <map>

#include "sim/game/game_archive.h"

namespace sim {

namespace {

// Form ids as each file writes them: Skyrim.esm has no masters, so its own index is 00;
// Dragonborn.esm's masters are Skyrim.esm and Update.esm, so its own index is 02.
constexpr std::uint32_t fireDamage = 0x0004605A, frostDamage = 0x0004605B, shockDamage = 0x0004605C,
                        fortifyOneHanded = 0x0007A0FF;
constexpr std::uint32_t fortifyOneHandedEnchantment = 0x0007A0F5;
constexpr std::uint32_t fireDamageEnchantment = 0x0010FB95;
constexpr std::uint32_t ironSword = 0x00012EB7, goldRing = 0x0001CF2B;
constexpr std::uint32_t chaosFire = 0x0202C46B, chaosShock = 0x0202C46C, chaosFrost = 0x0202C46D;
constexpr std::uint32_t chaosDamage = 0x0202C46E;

// Filled by position from the lists in textsIn. The members share one type, so a text added or
// swapped in one place and not the other still compiles and ends up under the wrong name.
struct Texts {
    std::string fire, frost, shock, fortify, chaos, sword, ring;
    std::string fireText, frostText, shockText, fortifyText;
    std::string chaosFireText, chaosFrostText, chaosShockText;
};

// The table is static, so the reference handed out stays valid. An unknown language gets the
// English texts, while the string tables' paths still carry the name that was asked for.
const Texts& textsIn(const std::string& language) {
    static const std::map<std::string, Texts> texts = {
        {"English",
         {"Fire Damage", "Frost Damage", "Shock Damage", "Fortify One-Handed", "Chaos Damage",
          "Iron Sword", "Gold Ring", "Burns the target for <mag> points.",
          "Target takes <mag> points of frost damage to Health and Stamina.",
          "Target takes <mag> points of shock damage to Health and half that to Magicka.",
          "One-handed weapons do <mag>% more damage.",
          "50% chance for the target to burn for <mag> points.",
          "50% chance for the target to take <mag> points of frost damage.",
          "50% chance for the target to take <mag> points of shock damage."}},
        {"German",
         {"Feuerschaden", "Frostschaden", "Schockschaden", "Einhändig verstärken", "Chaosschaden",
          "Eisenschwert", "Goldring", "Verbrennt das Ziel für <mag> Punkte.",
          "Das Ziel erleidet <mag> Punkte Frostschaden an Gesundheit und Ausdauer.",
          "Das Ziel erleidet <mag> Punkte Schockschaden an Gesundheit und halb so viel an "
          "Magie.",
          "Einhandwaffen richten <mag>% mehr Schaden an.",
          "Zu 50% verbrennt das Ziel für <mag> Punkte.",
          "Zu 50% erleidet das Ziel <mag> Punkte Frostschaden.",
          "Zu 50% erleidet das Ziel <mag> Punkte Schockschaden."}},
        {"Russian",
         {"Урон огнём", "Урон холодом", "Урон электричеством", "Усиление: одноручное",
          "Урон хаосом", "Железный меч", "Золотое кольцо", "Цель получает <mag> ед. урона огнём.",
          "Цель получает <mag> ед. урона холодом здоровью и запасу сил.",
          "Цель получает <mag> ед. урона электричеством здоровью и вдвое меньше магии.",
          "Одноручное оружие наносит на <mag>% больше урона.",
          "С вероятностью 50% цель получает <mag> ед. урона огнём.",
          "С вероятностью 50% цель получает <mag> ед. урона холодом.",
          "С вероятностью 50% цель получает <mag> ед. урона электричеством."}},
    };
    const auto found = texts.find(language);
    return found != texts.end() ? found->second : texts.at("English");
}

// The bytes of the text as the game's files in that language hold it.
std::string encoded(const std::string& language, const std::string& utf8) {
    return language == "Russian" ? inCodePage1251(utf8) : inCodePage1252(utf8);
}

// The code points of well-formed UTF-8.
std::vector<char32_t> codePoints(const std::string& utf8) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells the length: 0xC3 (of ä) is below 0xE0 and gives 2, 0xE2 (of a dash)
        // is below 0xF0 and gives 3.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Keeps the payload bits of the lead byte, 5, 4 or 3 of them for lengths 2, 3 and 4. For
        // ä, 0xC3 & 0x1F is 3, and the loop makes it 3 << 6 | 0x24 = 0xE4.
        char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            point = point << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        points.push_back(point);
        i += length;
    }
    return points;
}

// Adds the plug-in, its tables where `options` puts them (in `archived` when in archives).
void place(DataFolderFiles& files, std::map<std::string, ArchiveContents>& archives,
           const std::string& name, const PluginBuilder& plugin, const std::string& archive,
           const DemoDataFolderOptions& options) {
    if (options.texts != DemoTexts::inArchives) {
        addPlugin(files, name, plugin, options.language);
        return;
    }
    // A scratch map, so that the tables can be told from the plug-in by path: the entry under the
    // plug-in's own name goes to the folder, the others to the archive.
    DataFolderFiles loose;
    addPlugin(loose, name, plugin, options.language);
    for (auto& [path, bytes] : loose) {
        if (path == name) {
            files[path] = std::move(bytes);
            continue;
        }
        ArchiveContents& contents = archives[archive];
        contents.files.push_back({path, std::move(bytes), false});
    }
}

}  // namespace

std::string inCodePage1252(const std::string& utf8) {
    // The bytes 0x80 to 0x9F stand for characters from elsewhere in Unicode, so they need a table,
    // while 0xA0 to 0xFF keep their value. A further such character used in a text must be added
    // here or it turns into '?'.
    static const std::map<char32_t, char> extra = {{0x20AC, '\x80'}, {0x201E, '\x84'},
                                                   {0x2026, '\x85'}, {0x2013, '\x96'},
                                                   {0x2014, '\x97'}, {0x2019, '\x92'}};
    std::string out;
    for (const char32_t c : codePoints(utf8)) {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
            out += static_cast<char>(c);
        else if (const auto found = extra.find(c); found != extra.end())
            out += found->second;
        else
            out += '?';
    }
    return out;
}

// The letters from А to я are contiguous both in Unicode and in the code page, so one shift covers
// them: У, 0x423, becomes 0xC0 + 0x13 = 0xD3. Ё and ё lie outside that run and have bytes of their
// own.
std::string inCodePage1251(const std::string& utf8) {
    std::string out;
    for (const char32_t c : codePoints(utf8)) {
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c >= 0x410 && c <= 0x44F)
            out += static_cast<char>(0xC0 + (c - 0x410));
        else if (c == 0x401)
            out += '\xA8';
        else if (c == 0x451)
            out += '\xB8';
        else if (c == 0x2116)
            out += '\xB9';
        else
            out += '?';
    }
    return out;
}

std::vector<std::string> demoLoadOrder(const DemoDataFolderOptions& options) {
    // A master stands before the plug-ins that name it. Dragonborn.esm is at 04 here, counting
    // from 0, though its own records are written with 02.
    std::vector<std::string> order = {"Skyrim.esm", "Update.esm", "Dawnguard.esm",
                                      "HearthFires.esm", "Dragonborn.esm"};
    if (options.renamingPlugin) order.push_back(demoRenamingPlugin);
    return order;
}

DataFolderFiles demoDataFolder(const DemoDataFolderOptions& options) {
    const bool localized = options.texts != DemoTexts::inPlugins;
    const Texts& t = textsIn(options.language);
    // Encodes before the builder sees the text, since the builder stores the bytes as they come.
    const auto text = [&](const std::string& utf8) { return encoded(options.language, utf8); };
    DataFolderFiles files;
    std::map<std::string, ArchiveContents> archives;

    PluginBuilder skyrim({}, localized);
    // Groups keep the order in which they are first added, so the filler puts unrelated records
    // before, between and after the ones the demo needs.
    skyrim.addOtherGroup("GMST", 40, 24);
    skyrim.addOtherGroup("KYWD", 30, 40);
    skyrim.addEffect(fireDamage, "EnchFireDamageFFContact", text(t.fire), text(t.fireText));
    skyrim.addEffect(frostDamage, "EnchFrostDamageFFContact", text(t.frost), text(t.frostText));
    skyrim.addEffect(shockDamage, "EnchShockDamageFFContact", text(t.shock), text(t.shockText));
    skyrim.addEffect(fortifyOneHanded, "EnchFortifyOneHandedConstantSelf", text(t.fortify),
                     text(t.fortifyText));
    skyrim.addOtherGroup("LTEX", 10, 60);
    skyrim.addEnchantment(fireDamageEnchantment, "EnchWeaponFireDamageBase", text(t.fire),
                          {{fireDamage, 10, 0, 1}});
    skyrim.addEnchantment(fortifyOneHandedEnchantment, "EnchArmorFortifyOneHandedBase",
                          text(t.fortify), {{fortifyOneHanded, 10, 0, 60}});
    // With 4 as the last argument the records 0, 4, 8, 12 and 16 are compressed, 5 of the 20; the
    // 1 given for CELL below compresses each of its records.
    skyrim.addOtherGroup("SPEL", 20, 120, 4);
    skyrim.addArmour(goldRing, "JewelryRingGold", text(t.ring));
    skyrim.addOtherGroup("BOOK", 10, 400, 3);
    skyrim.addWeapon(ironSword, "IronSword", text(t.sword));
    skyrim.addOtherGroup("NPC_", 20, 600, 2);
    skyrim.addOtherGroup("CELL", 5, 2000, 1);
    // Encodes the builder as it stands, so a record added to skyrim after this line would not
    // reach the files.
    place(files, archives, "Skyrim.esm", skyrim, "Skyrim - Interface.bsa", options);

    PluginBuilder update({"Skyrim.esm"}, localized);
    update.addOtherGroup("GMST", 3, 24);
    place(files, archives, "Update.esm", update, "Skyrim - Interface.bsa", options);
    // These two, like Update.esm, hold filler without localized texts; when localized they still
    // get their three string tables, with no entries.
    for (const char* dlc : {"Dawnguard", "HearthFires"}) {
        PluginBuilder plugin({"Skyrim.esm", "Update.esm"}, localized);
        plugin.addOtherGroup("KYWD", 4, 40);
        place(files, archives, std::string(dlc) + ".esm", plugin, std::string(dlc) + ".bsa",
              options);
    }

    PluginBuilder dragonborn({"Skyrim.esm", "Update.esm"}, localized);
    dragonborn.addEffect(chaosFire, "DLC2EnchFireDamageFFContact50", text(t.fire),
                         text(t.chaosFireText));
    dragonborn.addEffect(chaosShock, "DLC2EnchShockDamageFFContact50", text(t.shock),
                         text(t.chaosShockText));
    dragonborn.addEffect(chaosFrost, "DLC2EnchFrostDamageFFContact50", text(t.frost),
                         text(t.chaosFrostText));
    // The game stores some records compressed.
    dragonborn
        .addEnchantment(chaosDamage, "DLC2EnchWeaponChaosDamageBase", text(t.chaos),
                        {{chaosFire, 10, 0, 1}, {chaosShock, 10, 0, 1}, {chaosFrost, 10, 0, 1}})
        .compressed = true;
    place(files, archives, "Dragonborn.esm", dragonborn, "Dragonborn.bsa", options);

    // Without texts in archives the map is empty and the folder gets no .bsa at all.
    for (auto& [name, contents] : archives) {
        // The interface archive is stored as it is, the DLCs' compressed.
        contents.compressed = name != "Skyrim - Interface.bsa";
        if (name == "Skyrim - Interface.bsa")
            contents.files.push_back({"interface/fontconfig.txt", {'f', 'o', 'n', 't'}, false});
        files[name] = encodeArchive(contents);
    }

    if (options.renamingPlugin) {
        // A mod's plug-in, not localized, whose copy of the Iron Sword wins with a name of its
        // own; its master Skyrim.esm is index 00.
        PluginBuilder renames({"Skyrim.esm"}, false, false);
        // The name stays English in whatever language is chosen, and stands in the record itself
        // even when the masters are localized.
        renames.addWeapon(ironSword, "IronSword", text("Notched Iron Sword"));
        addPlugin(files, demoRenamingPlugin, renames, options.language);
    }
    return files;
}

}  // namespace sim
