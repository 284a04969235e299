// The readers on real plug-ins of mods and test fixtures (tests/data/data-files), against a
// second reading of them that a small Python script made from the description of the formats
// alone (expected-records.tsv there): every MGEF, ENCH, WEAP and ARMO record named as the file
// names it, the other groups (compressed records among them) passed over, a 64 KiB subrecord
// after XXXX, and a real archive.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "inspector/datafiles/archive.h"
#include "inspector/datafiles/disk_folder.h"
#include "inspector/datafiles/game_names.h"
#include "inspector/datafiles/plugin.h"
#include "tests/inspector/datafiles/data_folder.h"

namespace {

using datafiles::GameForm;
using datafiles::GameNames;

// Runs the plug-in and archive readers over files on disk and compares what they give with the
// rows of a tab-separated table. Each test opens a DiskFolder on this path and takes its rows from
// expectedLines, by kind of row and file name. Forms are turned back into the table's notation by
// typeOf, details and escaped, so plain string comparison is enough; a change to that notation has
// to be made in the table too. The layout, header and archive tests go below readGameNames and
// call the single readers through a FileReads.
const std::string folderPath = std::string(SIGILWARD_TEST_DATA) + "/data-files";

// Rows come back in the table's order, which the test of the top groups compares as well. Columns
// 0 and 1 are the kind of row and the file; what follows from column 2 on depends on the kind.
std::vector<std::vector<std::string>> expectedLines(const std::string& kind,
                                                    const std::string& file) {
    // Binary mode keeps a carriage return as part of the last column, so the table's lines have to
    // end in a bare newline.
    std::ifstream in(folderPath + "/expected-records.tsv", std::ios::binary);
    std::vector<std::vector<std::string>> lines;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> columns;
        std::stringstream split(line);
        for (std::string column; std::getline(split, column, '\t');) columns.push_back(column);
        // getline gives no empty piece after a final tab: "a\tb\t" splits into two columns, and
        // the empty third is added here so that the column count stays right.
        if (line.ends_with('\t')) columns.emplace_back();
        // The size is tested first, so blank or short lines are passed over instead of being
        // indexed beyond their end.
        if (columns.size() >= 2 && columns[0] == kind && columns[1] == file)
            lines.push_back(std::move(columns));
    }
    return lines;
}

// Keeps a text on one line and in one column of the table. The backslash is doubled too, so a real
// tab, written \t, stays distinct from a backslash followed by the letter t, written \\t.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// Every kind not listed falls to ALCH, poison among them; details then tells a poison from the
// rest.
std::string typeOf(datafiles::FormKind kind) {
    switch (kind) {
        case datafiles::FormKind::effect:
            return "MGEF";
        case datafiles::FormKind::enchantment:
            return "ENCH";
        case datafiles::FormKind::weapon:
            return "WEAP";
        case datafiles::FormKind::armour:
            return "ARMO";
        default:
            return "ALCH";
    }
}

// Builds the last column of a "record" row. Effects are written as base:magnitude:area:duration
// with commas between them, in the order the form holds them, and a form without effects gives a
// bare "effects=".
std::string details(const GameForm& form) {
    using datafiles_test::hex8;
    const std::string type = typeOf(form.kind);
    if (type == "MGEF")
        return "flags=" + hex8(form.effectFlags) +
               (form.hasDescription ? " description=" + form.description : "");
    if (type == "ENCH" || type == "ALCH") {
        std::string text = "effects=";
        for (std::size_t i = 0; i < form.effects.size(); ++i) {
            char magnitude[32];
            // %g drops trailing zeros, so 10.0 is written 10 and 12.5 stays 12.5; std::to_string
            // would give 10.000000.
            std::snprintf(magnitude, sizeof magnitude, "%g", form.effects[i].magnitude);
            if (i != 0) text += ',';
            text += hex8(form.effects[i].baseEffect);
            text += ':';
            text += magnitude;
            text += ':';
            text += std::to_string(form.effects[i].area);
            text += ':';
            text += std::to_string(form.effects[i].duration);
        }
        if (type == "ALCH")
            text +=
                std::string(" poison=") + (form.kind == datafiles::FormKind::poison ? "yes" : "no");
        return text;
    }
    // Weapons and armour end here. A missing amount is written "-", which keeps it apart from an
    // amount of 0.
    return "enchantment=" + hex8(form.enchantment) +
           " amount=" + (form.enchantmentAmount ? std::to_string(*form.enchantmentAmount) : "-") +
           " template=" + hex8(form.templateItem);
}

struct RealPlugin {
    std::string file;
    // The save's list: the file's masters in their order, then the file, so that its form ids
    // are the same in the save's load order.
    std::vector<std::string> order;
    // A type without records is left out, not given as 0: the test's own map gains a key only when
    // a row has that type, and the two maps must be equal.
    std::map<std::string, std::size_t> counts;  // by record type, as the file's README counts
};

TEST(RealDataFiles, EveryRecordOfTheFiveTypesIsNamedAsTheFileNamesIt) {
    const std::vector<RealPlugin> plugins = {
        {"Campfire.esm",
         {"Skyrim.esm", "Update.esm", "Campfire.esm"},
         {{"MGEF", 56}, {"ENCH", 12}, {"WEAP", 3}, {"ARMO", 77}}},
        {"Curiosity Curse.esp",
         {"Skyrim.esm", "Update.esm", "Dawnguard.esm", "Dragonborn.esm", "Curiosity Curse.esp"},
         {{"MGEF", 2}, {"ENCH", 1}, {"ARMO", 1}}},
        {"Blank.esm", {"Blank.esm"}, {}},
        {"Blank - Master Dependent.esp", {"Blank.esm", "Blank - Master Dependent.esp"}, {}},
    };
    datafiles::DiskFolder folder(folderPath);
    for (const RealPlugin& plugin : plugins) {
        SCOPED_TRACE(plugin.file);
        const GameNames names = datafiles::readGameNames(folder, plugin.order, {});
        ASSERT_TRUE(names.complete);
        EXPECT_TRUE(names.problems.empty()) << datafiles_test::wholeText(names);
        const auto lines = expectedLines("record", plugin.file);
        std::map<std::string, std::size_t> counts;
        for (const auto& line : lines) {
            // The checks below index up to column 7, so a malformed row has to stop the test here.
            ASSERT_EQ(line.size(), 8u);
            SCOPED_TRACE(line[2] + " " + line[3]);
            ++counts[line[2]];
            // The id is hexadecimal and includes the load order byte: Campfire.esm stands third in
            // its list, so its own records begin with 02.
            const std::uint32_t id = static_cast<std::uint32_t>(std::stoul(line[3], nullptr, 16));
            const auto found = names.forms.find(id);
            ASSERT_NE(found, names.forms.end());
            const GameForm& form = found->second;
            EXPECT_EQ(typeOf(form.kind), line[2]);
            EXPECT_EQ(escaped(form.editorId), line[4]);
            // Compared apart from the text, since an empty name alone could not tell a record with
            // an empty name from one without any.
            EXPECT_EQ(form.named ? "yes" : "no", line[5]);
            EXPECT_EQ(escaped(form.name), line[6]);
            EXPECT_EQ(escaped(details(form)), line[7]);
            EXPECT_EQ(form.nameFrom, plugin.file);
        }
        EXPECT_EQ(counts, plugin.counts);
        // The loop finds each row among the forms; the equal sizes then show that no form is left
        // over, whether from this file or from a master in the list.
        EXPECT_EQ(names.forms.size(), lines.size());
    }
}

TEST(RealDataFiles, TheTopGroupsAreWalkedAndOnlyTheNamedOnesRead) {
    datafiles::DiskFolder folder(folderPath);
    for (const std::string file : {"Campfire.esm", "Curiosity Curse.esp", "Blank.esm", "Blank.esp",
                                   "Blank - Master Dependent.esp"}) {
        SCOPED_TRACE(file);
        std::unique_ptr<datafiles::FileSource> source = folder.open(file);
        ASSERT_TRUE(source);
        std::vector<datafiles::NeededRange> needs;
        datafiles::FileReads reads(*source, file, needs);
        const datafiles::PluginLayout layout = datafiles::readPluginLayout(reads);
        EXPECT_TRUE(layout.walked && layout.headerRead && needs.empty());
        // The streamed part is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(layout.problems.empty()) << layout.problems.front().text;
        const auto groups = expectedLines("group", file);
        // Counts all top groups, while the lists compared below hold just those of the named
        // types, with offset and size.
        EXPECT_EQ(layout.topGroups, groups.size());
        std::vector<std::string> named, expectedNamed;
        for (const datafiles::TopGroup& group : layout.namedGroups)
            named.push_back(datafiles::typeName(group.label) + "@" + std::to_string(group.offset) +
                            "+" + std::to_string(group.size));
        // typeCode is given four letters and a closing zero, so column 2 must have at least four
        // characters.
        for (const auto& line : groups)
            if (datafiles::isNamedType(
                    datafiles::typeCode({line[2][0], line[2][1], line[2][2], line[2][3], '\0'})))
                expectedNamed.push_back(line[2] + "@" + line[3] + "+" + line[4]);
        EXPECT_EQ(named, expectedNamed);
    }
}

TEST(RealDataFiles, HeadersMastersAndTheLongSubrecord) {
    datafiles::DiskFolder folder(folderPath);
    struct Case {
        std::string file;
        bool master;
        std::vector<std::string> masters;
    };
    // Campfire.esm expects false despite its extension: the flag has to come from the header, not
    // from the file's name.
    for (const Case& c :
         std::vector<Case>{{"Blank.esm", true, {}},  // its TES4 holds XXXX and a 64 KiB ONAM
                           {"Campfire.esm", false, {"Skyrim.esm", "Update.esm"}},
                           {"Curiosity Curse.esp",
                            false,
                            {"Skyrim.esm", "Update.esm", "Dawnguard.esm", "Dragonborn.esm"}},
                           {"Blank - Master Dependent.esp", false, {"Blank.esm"}}}) {
        SCOPED_TRACE(c.file);
        std::unique_ptr<datafiles::FileSource> source = folder.open(c.file);
        ASSERT_TRUE(source);
        std::vector<datafiles::NeededRange> needs;
        datafiles::FileReads reads(*source, c.file, needs);
        const datafiles::PluginLayout layout = datafiles::readPluginLayout(reads);
        ASSERT_TRUE(layout.headerRead);
        EXPECT_TRUE(layout.problems.empty());
        EXPECT_EQ(layout.header.master, c.master);
        EXPECT_FALSE(layout.header.localized);
        // The order counts too, as the top byte of a form id in the file is an index into this
        // list.
        EXPECT_EQ(layout.header.masters, c.masters);
    }
}

// The Adler-32 checksum. Reducing at each step keeps both sums below 65521, so each fits its 16
// bits. The single byte 0x61 makes a = 98 and b = 98, giving 0x00620062; no bytes at all give 1.
std::uint32_t adler32(const datafiles::ByteVector& bytes) {
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

TEST(RealDataFiles, TheArchiveOfTheGamesOwnToolIsRead) {
    datafiles::DiskFolder folder(folderPath);
    for (const auto& line : expectedLines("archive", "Blank.bsa")) {
        SCOPED_TRACE(line[3]);
        // Spelled in other case than the table's Blank.bsa, so the folder has to find files
        // whatever their case.
        std::unique_ptr<datafiles::FileSource> source = folder.open("blank.BSA");
        ASSERT_TRUE(source);
        std::vector<datafiles::NeededRange> needs;
        datafiles::FileReads reads(*source, "Blank.bsa", needs);
        const datafiles::ArchiveIndex index = datafiles::readArchiveIndex(reads);
        ASSERT_TRUE(index.read);
        EXPECT_TRUE(index.problems.empty());
        const datafiles::ArchiveFile* file = datafiles::findArchiveFile(index, "LICENSE");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->folder, line[2]);
        EXPECT_EQ(file->name, line[3]);
        EXPECT_EQ(file->compressed, line[5] == "yes");
        ASSERT_EQ(line[6], "yes");  // the witness's hash matched the stored one: so must ours
        EXPECT_EQ(datafiles::archiveFileHash(line[3]), file->hash);
        std::vector<datafiles::Problem> problems;
        const std::optional<datafiles::ByteVector> bytes =
            datafiles::readArchiveFile(reads, index, *file, problems);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(std::to_string(bytes->size()), line[4]);
        // Size and checksum stand in for the content, which the table therefore need not hold;
        // both are taken from the bytes as readArchiveFile returns them.
        EXPECT_EQ(datafiles_test::hex8(adler32(*bytes)), line[7]);
    }
}

}  // namespace
