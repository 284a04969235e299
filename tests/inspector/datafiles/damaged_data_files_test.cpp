// Damaged data files: each fault gives one problem at its offset, of its kind, worded as the
// save readers word theirs, and what the fault does not touch is still read.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "inspector/datafiles/game_names.h"
#include "sim/game/game_archive.h"
#include "tests/inspector/datafiles/data_folder.h"

namespace {

using datafiles::GameNames;
using datafiles::ProblemKind;
using datafiles_test::number32At;
using datafiles_test::setNumber32At;
using datafiles_test::topGroupOffset;

// Mod.esp (masters Skyrim.esm; its own index 01), not localized; Loc.esp, localized, its
// tables in Loc.bsa.
constexpr std::uint32_t fireEffect = 0x01000801, frostEffect = 0x01000802;
constexpr std::uint32_t frostEnchantment = 0x01000810;
constexpr std::uint32_t ring = 0x01000820;
constexpr std::uint32_t firstSword = 0x01000830, secondSword = 0x01000831;
constexpr std::uint32_t locEffect = 0x02000801, locSword = 0x02000830;
// Each plug-in stands in this order at the index it uses for its own forms, 01 and 02, so an id
// written in the file and the id read from it are the same. Skyrim.esm is listed although
// soundFolder adds no such file; the sound read must still report no problem.
const std::vector<std::string> order = {"Skyrim.esm", "Mod.esp", "Loc.esp"};

sim::DataFolderFiles soundFolder() {
    sim::DataFolderFiles files;
    sim::PluginBuilder mod({"Skyrim.esm"}, false, false);
    mod.addEffect(fireEffect, "ModFire", "Fire", "Burns for <mag> points.");
    mod.addEffect(frostEffect, "ModFrost", "Frost", "Freezes for <mag> points.");
    mod.addEnchantment(frostEnchantment, "ModFrostEnchantment", "Frost", {{frostEffect, 5, 0, 1}})
        .compressed = true;
    // A group of another kind among those with names; its records add nothing to the 8 forms the
    // test counts.
    mod.addOtherGroup("SPEL", 20, 200, 2);
    mod.addArmour(ring, "ModRing", std::string("Ring"), frostEnchantment, 100);
    mod.addWeapon(firstSword, "FirstSword", std::string("First Sword"));
    // The cut case ends the file inside this record and expects nothing else to be lost, so no
    // other form may follow it.
    mod.addWeapon(secondSword, "SecondSword", std::string("Second Sword"));
    sim::addPlugin(files, "Mod.esp", mod, "English");

    sim::PluginBuilder loc({"Skyrim.esm", "Mod.esp"}, true, false);
    loc.addEffect(locEffect, "LocEffect", "Shine", "Shines for <mag> points.");
    loc.addWeapon(locSword, "LocSword", std::string("Bright Sword"));
    sim::DataFolderFiles tables;
    sim::addPlugin(tables, "Loc.esp", loc, "English");
    sim::ArchiveContents archive;
    // The plug-in stays a loose file and its string tables go into the archive, so the names of
    // Loc.esp can be found in Loc.bsa alone.
    for (auto& [path, bytes] : tables) {
        if (path == "Loc.esp")
            files[path] = bytes;
        else
            archive.files.push_back({path, bytes, false});
    }
    archive.files.push_back({"textures/loc/shine.dds", sim::FileBytes(64, 7), false});
    files["Loc.bsa"] = sim::encodeArchive(archive);
    return files;
}

// The offset of the record whose editor id is `editorId`, found by its EDID's bytes.
std::size_t recordOffset(const sim::FileBytes& plugin, const std::string& editorId) {
    // An EDID subrecord is its type, a two-byte size and the text with a closing zero. Matching
    // the size and the zero as well keeps "ModFrost" from being found in "ModFrostEnchantment".
    // The size's upper byte is written as 0, so ids must stay below 255 characters.
    std::string edid = "EDID";
    edid += static_cast<char>(editorId.size() + 1);
    edid += '\0';
    edid += editorId;
    edid += '\0';
    const std::string bytes(plugin.begin(), plugin.end());
    // EDID comes first after the 24-byte record header, so stepping back 24 gives the record. The
    // id must exist and its record be uncompressed, as the bytes are searched as they stand in the
    // file.
    return bytes.find(edid) - 24;
}

std::size_t subrecordOffset(const sim::FileBytes& plugin, std::size_t record,
                            const std::string& type) {
    const std::string bytes(plugin.begin(), plugin.end());
    // Finds the first place after the record's header where these letters stand. The record's end
    // is no limit to the search, so the record must hold such a subrecord.
    return bytes.find(type, record + 24);
}

struct Expected {
    std::string file;
    std::uint64_t offset;
    ProblemKind kind;
    std::string text;
};

struct Damage {
    const char* what;
    // Breaks the files it is given and returns the one problem to expect, since the offsets and
    // sizes in that problem come from the same bytes.
    std::function<Expected(sim::DataFolderFiles&)> damage;
    std::vector<std::uint32_t> notNamed;  // the forms the fault leaves unnamed or unread
};

std::string bytesText(std::uint64_t count) { return std::to_string(count) + " bytes"; }

const std::vector<Damage> damages = {
    {"cut inside a group",
     [](sim::DataFolderFiles& files) {
         sim::FileBytes& mod = files.at("Mod.esp");
         const std::size_t second = recordOffset(mod, "SecondSword");
         const std::uint32_t size = number32At(mod, second + 4);
         mod.resize(second + 24 + size / 2);
         return Expected{"Mod.esp", second + 4, ProblemKind::fileEnds,
                         "expected the " + std::to_string(size) +
                             " bytes of the WEAP record 01000831, the file ends after " +
                             bytesText(size / 2)};
     },
     {secondSword}},
    {"a group size past the end",
     [](sim::DataFolderFiles& files) {
         sim::FileBytes& mod = files.at("Mod.esp");
         const std::size_t effects = topGroupOffset(mod, "MGEF");
         // Twice the file's size puts the group's end past the file. The next group's header lies
         // inside that span, where reading must resume, so no form is lost.
         const auto size = static_cast<std::uint32_t>(mod.size() * 2);
         setNumber32At(mod, effects + 4, size);
         return Expected{"Mod.esp", effects + 4, ProblemKind::doesNotFit,
                         "expected the MGEF group to end at byte " +
                             std::to_string(effects + size) +
                             " as its size says, found the ENCH top group at byte " +
                             std::to_string(topGroupOffset(mod, "ENCH")) + " inside it"};
     },
     {}},
    {"a record that does not inflate",
     [](sim::DataFolderFiles& files) {
         sim::FileBytes& mod = files.at("Mod.esp");
         const std::size_t record = topGroupOffset(mod, "ENCH") + 24;  // its one record
         const std::uint32_t size = number32At(mod, record + 4);
         const std::uint32_t inflated = number32At(mod, record + 24);
         // Skips the record header, the four-byte inflated size and the first four bytes of the
         // stream, which leaves the zlib header whole, and stops 6 bytes before the end, ahead of
         // the checksum. XOR with a non-zero number is sure to change each byte it touches.
         for (std::size_t i = record + 24 + 8; i < record + 24 + size - 6; i += 3) mod[i] ^= 0x5A;
         return Expected{"Mod.esp", record + 24 + 4, ProblemKind::doesNotFit,
                         "expected a zlib stream inflating to " + bytesText(inflated) +
                             " in the ENCH record 01000810, found " + bytesText(size - 4) +
                             " that do not"};
     },
     {frostEnchantment}},
    {"a string id that is not in its table",
     [](sim::DataFolderFiles& files) {
         const sim::FileBytes& loc = files.at("Loc.esp");
         const std::size_t full = subrecordOffset(loc, recordOffset(loc, "LocSword"), "FULL");
         // FULL's data follows its four letters and two-byte size; in a localized plug-in it is a
         // string id.
         const std::uint32_t id = number32At(loc, full + 6);
         // The table again without that id.
         std::map<std::uint32_t, std::string> texts = {{0x1, "unused"}};
         // The other names of Loc.esp must have their ids in this range, or those forms would go
         // unnamed too.
         for (std::uint32_t other = 0x100; other < 0x110; ++other)
             if (other != id) texts[other] = "Text " + std::to_string(other);
         sim::ArchiveContents archive;
         archive.files.push_back({"strings/loc_english.strings",
                                  sim::encodeStringTable(sim::StringsFile::strings, texts), false});
         files["Loc.bsa"] = sim::encodeArchive(archive);
         return Expected{"Loc.esp", full, ProblemKind::notKnown,
                         "expected string " + std::to_string(id) +
                             " (FULL of the WEAP record 02000830) in Loc.bsa: "
                             "strings\\loc_english.strings, found no such id: left unnamed"};
     },
     {locSword}},
    {"an archive whose folder count runs past its end",
     [](sim::DataFolderFiles& files) {
         sim::FileBytes& archive = files.at("Loc.bsa");
         // 1000 records of 16 bytes cannot fit after the 36-byte header. The whole ones that do
         // fit are still read: 100 bytes left would give 6. The tables must still be found through
         // them, as this row expects no name to be lost.
         setNumber32At(archive, 16, 1000);
         const std::size_t left = archive.size() - 36;
         return Expected{"Loc.bsa", 16, ProblemKind::doesNotFit,
                         "expected 1000 folder records (16000 bytes) from byte 36, the file ends "
                         "after " +
                             bytesText(left) + ": " + std::to_string(left / 16) + " read"};
     },
     {}},
};

TEST(DamagedDataFiles, EachFaultIsOneProblemAndTheRestIsRead) {
    const sim::DataFolderFiles sound = soundFolder();
    {
        datafiles::MemoryFolder folder = datafiles_test::memoryFolder(sound);
        const GameNames names = datafiles::readGameNames(folder, order, {.language = "English"});
        // The undamaged folder must give no problem, so that the one found later comes from the
        // fault.
        ASSERT_TRUE(names.problems.empty()) << datafiles_test::wholeText(names);
        ASSERT_EQ(names.forms.size(), 8u);
    }
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // Each fault works on its own copy, so that faults do not add up.
        sim::DataFolderFiles files = sound;
        const Expected expected = d.damage(files);
        datafiles::MemoryFolder folder = datafiles_test::memoryFolder(files);
        const GameNames names = datafiles::readGameNames(folder, order, {.language = "English"});
        ASSERT_TRUE(names.complete);
        ASSERT_EQ(names.problems.size(), 1u) << datafiles_test::wholeText(names);
        const datafiles::FileProblem& p = names.problems.front();
        EXPECT_EQ(p.file, expected.file);
        EXPECT_EQ(p.offset, expected.offset);
        EXPECT_EQ(datafiles_test::kindName(p.kind), datafiles_test::kindName(expected.kind));
        EXPECT_EQ(p.text, expected.text);
        for (const std::uint32_t id : {fireEffect, frostEffect, frostEnchantment, ring, firstSword,
                                       secondSword, locEffect, locSword}) {
            SCOPED_TRACE(datafiles_test::hex8(id));
            const bool spared =
                std::find(d.notNamed.begin(), d.notNamed.end(), id) == d.notNamed.end();
            const auto form = names.forms.find(id);
            // A form that is missing and one that is there without a name count alike; a form the
            // row does not list must be there with its name.
            EXPECT_EQ(form != names.forms.end() && form->second.named, spared);
        }
    }
}

}  // namespace
