#include "bench/big_data_folder.h"

#include <cstdio>
#include <filesystem>
#include <map>

#include "sim/game/game_data_files.h"

namespace bench {

namespace {

// Skyrim.esm's top groups in the game's order, with about the megabytes each takes in the
// original master (238 MB in all); what the records of each are like does not matter here,
// only where the groups lie, how big they are, and that half the records of the big ones are
// compressed (to about half their size).
struct GroupShare {
    const char* label;
    double megabytes;
    // Read only for the groups outside namedRecords; the named ones compress every tenth record
    // whatever stands here.
    bool compressedRecords;
};
// The order is part of the form ids: MGEF is at position 13, ENCH at 15 and WEAP at 34, counting
// from 0, and those numbers are written out in addNamed and modPlugin. A row inserted before them
// means changing the numbers there too, or references will point into other groups.
constexpr GroupShare skyrimGroups[] = {
    {"GMST", 0.3, false},  {"KYWD", 0.1, false},  {"LCRT", 0.01, false}, {"AACT", 0.01, false},
    {"TXST", 0.3, false},  {"GLOB", 0.05, false}, {"CLAS", 0.02, false}, {"FACT", 0.5, false},
    {"HDPT", 0.2, false},  {"EYES", 0.01, false}, {"RACE", 0.5, false},  {"SOUN", 0.1, false},
    {"ASPC", 0.02, false}, {"MGEF", 1.2, false},  {"LTEX", 0.05, false}, {"ENCH", 0.3, false},
    {"SPEL", 0.8, false},  {"SCRL", 0.05, false}, {"ACTI", 0.8, false},  {"TACT", 0.02, false},
    {"ARMO", 1.5, false},  {"BOOK", 1.5, true},   {"CONT", 0.8, false},  {"DOOR", 0.2, false},
    {"INGR", 0.1, false},  {"LIGH", 0.3, false},  {"MISC", 0.4, false},  {"APPA", 0.01, false},
    {"STAT", 2.5, false},  {"MSTT", 0.3, false},  {"GRAS", 0.05, false}, {"TREE", 0.1, false},
    {"FLOR", 0.1, false},  {"FURN", 0.3, false},  {"WEAP", 0.6, false},  {"AMMO", 0.05, false},
    {"NPC_", 9.0, true},   {"LVLN", 0.5, false},  {"KEYM", 0.05, false}, {"ALCH", 0.3, false},
    {"IDLM", 0.05, false}, {"COBJ", 0.5, false},  {"PROJ", 0.2, false},  {"HAZD", 0.01, false},
    {"SLGM", 0.01, false}, {"LVLI", 0.8, false},  {"WTHR", 0.5, false},  {"CLMT", 0.05, false},
    {"SPGD", 0.01, false}, {"RFCT", 0.05, false}, {"REGN", 1.5, false},  {"NAVI", 8.0, true},
    {"CELL", 45.0, true},  {"WRLD", 120.0, true}, {"DIAL", 25.0, false}, {"QUST", 12.0, false},
    {"IDLE", 0.5, false},  {"PACK", 4.0, false},  {"CSTY", 0.05, false}, {"LSCR", 0.2, false},
    {"LVSP", 0.1, false},  {"ANIO", 0.02, false}, {"WATR", 0.05, false}, {"EFSH", 0.2, false},
    {"EXPL", 0.05, false}, {"DEBR", 0.02, false}, {"IMGS", 0.1, false},  {"IMAD", 0.2, false},
    {"FLST", 0.5, false},  {"PERK", 1.5, false},  {"BPTD", 0.3, false},  {"ADDN", 0.02, false},
    {"AVIF", 0.2, false},  {"CAMS", 0.05, false}, {"CPTH", 0.02, false}, {"VTYP", 0.02, false},
    {"MATT", 0.01, false}, {"IPCT", 0.05, false}, {"IPDS", 0.02, false}, {"ARMA", 2.0, false},
    {"ECZN", 0.02, false}, {"LCTN", 0.5, false},  {"MESG", 0.5, false},  {"DOBJ", 0.01, false},
    {"LGTM", 0.05, false}, {"MUSC", 0.02, false}, {"FSTP", 0.01, false}, {"FSTS", 0.01, false},
    {"SMBN", 0.2, false},  {"SMQN", 0.3, false},  {"SMEN", 0.05, false}, {"DLBR", 0.05, false},
    {"MUST", 0.05, false}, {"DLVW", 0.02, false}, {"WOOP", 0.02, false}, {"SHOU", 0.02, false},
    {"EQUP", 0.01, false}, {"RELA", 0.05, false}, {"SCEN", 1.5, false},  {"ASTP", 0.01, false},
    {"OTFT", 0.1, false},  {"ARTO", 0.1, false},  {"MATO", 0.02, false}, {"MOVT", 0.05, false},
    {"SNDR", 0.5, false},  {"DUAL", 0.01, false}, {"SNCT", 0.01, false}, {"SOPM", 0.01, false},
    {"COLL", 0.01, false}, {"CLFM", 0.01, false}, {"REVB", 0.01, false},
};

// At 20 overrides a mod, 30 mods cover the master's 600 weapons exactly once.
constexpr std::size_t modCount = 30;

// How many records each named group of the master holds.
const std::map<std::string, std::size_t> namedRecords = {
    {"MGEF", 2000}, {"ENCH", 1000}, {"ARMO", 2800}, {"WEAP", 600}, {"ALCH", 600}};

// Filler that deflates to about half, as the game's compressed records do.
sim::FileBytes filler(std::size_t size, std::size_t seed) {
    sim::FileBytes bytes(size);
    // The arithmetic wraps modulo 2^32. The seed sets the starting state, so the same seed gives
    // the same bytes and records with different numbers don't all carry one repeated block.
    std::uint32_t state = static_cast<std::uint32_t>(seed) * 2654435761u + 1;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        // Only the top four bits are kept, so a byte is 0 to 15 and carries at most half its width
        // in information, which is what lets deflate halve it. Seed 0 starts at state 1 and gives
        // 3 as its first byte.
        bytes[i] = static_cast<std::uint8_t>(state >> 28);
    }
    return bytes;
}

// Each group starts 0x4000 ids after the one before: id(13, 0) is 0x44000 and id(34, 0) is
// 0x98000. The named groups, at most 2800 records each, stay within their own step.
std::uint32_t id(std::size_t group, std::size_t record) {
    return static_cast<std::uint32_t>(0x00010000 + group * 0x4000 + record);
}

// The named group of that label, `records` records padded to `bytesEach`, every tenth
// compressed; texts through the builder (localized: into its table).
void addNamed(sim::PluginBuilder& plugin, const std::string& label, std::size_t group,
              std::size_t records, std::size_t bytesEach, std::uint32_t idBase) {
    for (std::size_t r = 0; r < records; ++r) {
        const std::uint32_t formId = idBase + id(group, r);
        const std::string name = label + " " + std::to_string(r);
        sim::DataRecord* record = nullptr;
        // References wrap at the size of the group they point into, 2000 effects or 1000
        // enchantments, so they hit records that exist: armour 2799 refers to enchantment 799. A
        // label that matches none of the tests becomes a potion, so a new named group needs a
        // branch of its own.
        if (label == "MGEF")
            record = &plugin.addEffect(formId, "Effect" + std::to_string(r), name,
                                       "Does <mag> points of " + name + ".", 0x400 * (r % 2));
        else if (label == "ENCH")
            record = &plugin.addEnchantment(formId, "Ench" + std::to_string(r), name,
                                            {{idBase + id(13, r % 2000), 10, 0, 1},
                                             {idBase + id(13, (r + 7) % 2000), 5, 0, 1}});
        else if (label == "ARMO")
            record = &plugin.addArmour(formId, "Armour" + std::to_string(r), name,
                                       idBase + id(15, r % 1000), 500);
        else if (label == "WEAP")
            record = &plugin.addWeapon(formId, "Weapon" + std::to_string(r), name,
                                       idBase + id(15, r % 1000), 800, idBase + id(34, 0));
        else
            record = &plugin.addPotion(formId, "Potion" + std::to_string(r), name, r % 3 == 0,
                                       {{idBase + id(13, r % 2000), 25, 0, 60}});
        // The filler comes on top of the fields the builder made, so a record ends somewhat larger
        // than bytesEach.
        record->fields.push_back(sim::bytesField("MODL", filler(bytesEach, r)));
        record->compressed = r % 10 == 0;
    }
}

// A short write gives false; empty bytes count as written.
bool append(std::FILE* file, const sim::FileBytes& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// A mod of the heavily modded game: it overrides some of the master's named records (index
// 00) and adds its own (index 01).
sim::FileBytes modPlugin(std::size_t mod) {
    sim::PluginBuilder plugin({"Skyrim.esm"}, false, false);
    // Each mod takes its own run of 20 weapons: mod 0 overrides 0 to 19, mod 29 overrides 580 to
    // 599.
    for (std::size_t r = 0; r < 20; ++r)
        plugin.addWeapon(id(34, (mod * 20 + r) % 600), "Weapon", "Reforged " + std::to_string(r));
    // With one master, index 01 is the mod itself, so all the mods can use the same ids for their
    // own armours.
    for (std::size_t r = 0; r < 40; ++r)
        plugin.addArmour(0x01000800 + static_cast<std::uint32_t>(r), "ModArmour",
                         "Mod " + std::to_string(mod) + " armour " + std::to_string(r), id(15, r),
                         300);
    plugin.addOtherGroup("NPC_", 40, 1200, 2);
    plugin.addOtherGroup("CELL", 30, 3000, 1);
    return sim::encodePlugin(plugin.file());
}

}  // namespace

// Kept apart from the writing so that a process which only reads the folder can rebuild the list.
// The names must match those writeBigDataFolder gives its files.
std::vector<std::string> bigDataFolderLoadOrder() {
    std::vector<std::string> order = {"Skyrim.esm"};
    for (std::size_t mod = 0; mod < modCount; ++mod)
        order.push_back("Mod " + std::to_string(mod) + ".esp");
    return order;
}

BigDataFolder writeBigDataFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    // Passed to the filesystem calls so that they report through it rather than throw; a folder
    // that can't be made shows when the master fails to open.
    std::error_code error;
    fs::create_directories(fs::path(folder) / "Strings", error);
    BigDataFolder written;
    written.loadOrder = bigDataFolderLoadOrder();

    // The master's named records, localized; its texts go to Skyrim_English.STRINGS.
    sim::PluginBuilder named({}, true);
    std::size_t index = 0;
    for (const GroupShare& share : skyrimGroups) {
        const auto found = namedRecords.find(share.label);
        if (found != namedRecords.end()) {
            // Shares the group's megabytes out over its records: MGEF gets 1.2 * 1048576 / 2000,
            // or 629 bytes each.
            const auto bytesEach =
                static_cast<std::size_t>(share.megabytes * 1048576.0 / found->second);
            addNamed(named, share.label, index, found->second, bytesEach, 0);
        }
        // Counts the groups that are not named too, as the index must equal the position in
        // skyrimGroups.
        ++index;
    }
    // The header counts the other groups' records too; they are written one group at a time.
    sim::PluginFile counted = named.file();
    constexpr std::size_t recordBytes = 2000;
    std::FILE* master = std::fopen((folder + "/Skyrim.esm").c_str(), "wb");
    // Without the master nothing else is written, and only the load order is filled in.
    if (master == nullptr) return written;
    counted.groups.clear();
    for (const GroupShare& share : skyrimGroups)
        if (!namedRecords.contains(share.label)) {
            const auto records =
                static_cast<std::size_t>(share.megabytes * 1048576.0 / recordBytes);
            // Default records without content stand in here, so the large groups need not be built
            // for the header.
            counted.groups.push_back({share.label, std::vector<sim::DataRecord>(records)});
        }
    for (const sim::DataGroup& group : named.file().groups) counted.groups.push_back(group);
    bool whole = append(master, sim::encodePluginHeader(counted));
    counted.groups.clear();
    index = 0;
    for (const GroupShare& share : skyrimGroups) {
        if (namedRecords.contains(share.label)) {
            const sim::FileBytes group = sim::encodeTopGroup(named.group(share.label));
            written.namedBytes += group.size();
            // The type is spelled out because std::size_t and std::uint64_t need not be the same
            // type, and std::max would then fail to deduce one.
            written.largestNamedGroup =
                std::max<std::uint64_t>(written.largestNamedGroup, group.size());
            // The write stands before the && so that it runs even after an earlier failure, while
            // whole stays false once it has been false.
            whole = append(master, group) && whole;
        } else {
            // Half the records at about half their size: a quarter more to take about the same
            // bytes.
            const double laidOut = share.compressedRecords ? 1.25 : 1.0;
            // NPC_ gives 9.0 * 1.25 * 1048576 / 2000, or 5898 records. The lower bound of 1 keeps
            // a tiny share from leaving an empty group; the smallest in the table, 0.01, already
            // gives 5.
            const auto records = std::max<std::size_t>(
                1, static_cast<std::size_t>(share.megabytes * laidOut * 1048576.0 / recordBytes));
            sim::DataGroup other{share.label, {}};
            for (std::size_t r = 0; r < records; ++r) {
                // The 40 bytes taken off the filler leave room for the headers and the EDID text,
                // so an uncompressed record comes to about recordBytes.
                sim::DataRecord record{share.label,
                                       id(index, r),
                                       0,
                                       false,
                                       {sim::textField("EDID", share.label + std::to_string(r)),
                                        sim::bytesField("DATA", filler(recordBytes - 40, r))}};
                record.compressed = share.compressedRecords && r % 2 == 0;
                other.records.push_back(std::move(record));
            }
            whole = append(master, sim::encodeTopGroup(other)) && whole;
        }
        ++index;
    }
    // Closing flushes what is still buffered and can fail on its own, so its result counts; it
    // stands first so that the file is closed in any case.
    whole = std::fclose(master) == 0 && whole;

    // The string table: the named records' texts and as many again of the rest of the game's.
    std::map<std::uint32_t, std::string> texts = named.strings();
    // These ids must stay clear of the ones the builder gave out, as the assignment would replace
    // a text already held under the same id.
    for (std::uint32_t i = 0; i < 90000; ++i)
        texts[0x00800000 + i] = "A text of the game's dialogue, number " + std::to_string(i);
    sim::DataFolderFiles files;
    files["Strings/Skyrim_English.STRINGS"] =
        sim::encodeStringTable(sim::StringsFile::strings, texts);
    // The reader needs the whole table as well as the named groups, so it belongs in this sum; the
    // mods' own named groups are not added.
    written.namedBytes += files["Strings/Skyrim_English.STRINGS"].size();
    for (std::size_t mod = 0; mod < modCount; ++mod) {
        const std::string name = "Mod " + std::to_string(mod) + ".esp";
        files[name] = modPlugin(mod);
    }
    whole = sim::writeDataFolder(folder, files) && whole;
    // Has to follow the closing of the master and the writing of the other files, since it takes
    // sizes from disk. It counts every regular file under the folder, including one that was there
    // before.
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file(error)) written.bytes += entry.file_size(error);
    // A failed write is only reported; the caller still gets the figures gathered so far.
    if (!whole)
        std::fprintf(stderr, "could not write the bench's Data folder in %s\n", folder.c_str());
    return written;
}

}  // namespace bench
