// sigilward-cosave on co-saves that are cut, damaged or none at all: the text says in plain
// words what is wrong, then each problem on one line naming its offset and what was expected
// there; the JSON document holds the same problems and everything that could still be read; the
// exit status is 1 (0 for the sound file the damage starts from). The same table runs against
// sigilward-cosave.exe under Wine.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/cosave_test_files.h"
#include "tests/support/inspector_output.h"
#include "tests/support/program_run.h"

namespace {

using tests::FileBytes;

// 149 bytes: the header, counting 3 blocks; at 20 the extender's block (25 bytes: 'MODS'
// version 0, one data file); at 57 another plug-in's (16 bytes); at 85 Sigilward's, the last
// (52 bytes: at 97 the 'DATA' record's header, at 109 and 129 its two entries).
// clang-format off
std::vector<std::uint8_t> soundFile() {
    // Tags are stored as little-endian numbers, so their letters stand reversed in the file:
    // "RMSV" is the bytes 52 4D 53 56, read as 56534D52, 'VSMR'. A block header is tag, record
    // count and length; a record header is tag, version and length. The table below damages fixed
    // offsets, so a change of size here moves offsets, byte counts and expected texts alike.
    return FileBytes{}
        .raw("SKSE").u32(1).u32(0x01070030).u32(0x09200000).u32(3)
        .u32(0).u32(1).u32(25)
        .raw("SDOM").u32(0).u32(13).u8(1).u16(10).raw("Skyrim.esm")
        .raw("WYXZ").u32(1).u32(16)
        .raw("XXXX").u32(1).u32(4).u32(0xDEADBEEF)
        .raw("RMSV").u32(1).u32(52)
        .raw("ATAD").u32(1).u32(40)
        .entry(0xFF000800, 1, 1234, 1, 0x00049BB7)
        .entry(0xFF000801, 1, 61, 0, 0)
        .bytes;
}
// clang-format on

using Damage = std::function<void(std::vector<std::uint8_t>&)>;

Damage none() {
    return [](std::vector<std::uint8_t>&) {};
}
// Keeps the first `size` bytes. The size must be at most 149, as resize would pad a longer file
// with zero bytes.
Damage cutTo(std::size_t size) {
    return [size](std::vector<std::uint8_t>& bytes) { bytes.resize(size); };
}
// Overwrites four bytes with a little-endian number; they must lie within the file. The rows use
// it at 4 (format version), 16 (block count), and in Sigilward's block at 89 (record count), 93
// (block length) and 105 (record length).
Damage set32(std::size_t at, std::uint32_t value) {
    return [at, value](std::vector<std::uint8_t>& bytes) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
}
// Used at 45, the two-byte length of the data file's name: 11 instead of 10 asks for one character
// more than the record holds.
Damage set16(std::size_t at, std::uint16_t value) {
    return [at, value](std::vector<std::uint8_t>& bytes) {
        bytes[at] = static_cast<std::uint8_t>(value);
        bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
    };
}
// The returned function keeps its own copy of the text. A zero byte in a literal would end the
// string early; "PK\x03\x04" has none, so all four bytes arrive.
Damage overwrite(std::size_t at, std::string text) {
    return [at, text](std::vector<std::uint8_t>& bytes) {
        for (std::size_t i = 0; i < text.size(); ++i)
            bytes[at + i] = static_cast<std::uint8_t>(text[i]);
    };
}
// Puts bytes behind the last block without changing any count or length, so they belong to no
// block.
Damage append(std::size_t count) {
    return [count](std::vector<std::uint8_t>& bytes) { bytes.insert(bytes.end(), count, 0x5A); };
}

// These constants must stand above the table: objects at namespace scope in one file are built in
// the order of their definitions, and the rows read them while being built. The extender's id is
// zero, and its four bytes show as dots.
const std::string extender = "block 1 of 3 ('....' 00000000)";
const std::string sigilward = "block 3 of 3 ('VSMR' 56534D52)";
const std::vector<std::string> skyrim = {"Skyrim.esm"};
const std::vector<std::string> bothEntries = {"FF000800", "FF000801"};
const std::vector<std::string> firstEntry = {"FF000800"};

// One row: how the sound file is damaged, and what text, JSON and exit status must then say. An
// empty problem list means status 0 and a sound document, so a damaged row needs at least one
// problem.
struct DamagedFile {
    const char* name;
    Damage damage;
    std::vector<std::string> problems;  // in file order
    // A block counts once its 12-byte header is whole, even if its contents are cut. A cut at 103,
    // inside the last block's record header, gives 3; a cut at 91, inside that block's own header,
    // gives 2.
    std::size_t blocksRead;
    std::vector<std::string> dataFiles;
    std::vector<std::string> entries;  // form ids
    // An entry takes 20 bytes. With a block length of 51 the block ends at 148, which leaves the
    // record 39 bytes: one entry and 19 over.
    std::size_t leftoverBytes;         // after the last whole entry
    // Rows leave this out unless their state is another, as the sound file and the one that is no
    // co-save do.
    const char* state = "damaged";     // as the JSON names it
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name; without it a
// failure would show the struct's raw bytes.
void PrintTo(const DamagedFile& c, std::ostream* out) { *out << c.name; }

// One fault can give several problems: cut at 40, the first block has 8 of its 25 bytes, its
// record header 8 of 12, and the next block header none, which makes three. What is read depends
// on the bytes really there, not on the length claimed: a record length of 400 or 4294967295 still
// gives both entries, as the block holds 40 bytes of data.
const DamagedFile damagedFiles[] = {
    {"Sound", none(), {}, 3, skyrim, bothEntries, 0, "sound"},
    {"Empty",
     cutTo(0),
     {"at byte 0: expected the 20-byte file header, the file is empty"},
     0,
     {},
     {},
     0},
    {"CutInFileHeader",
     cutTo(12),
     {"at byte 0: expected the 20-byte file header, the file ends after 12 bytes"},
     0,
     {},
     {},
     0},
    {"NotACosave",
     overwrite(0, "PK\x03\x04"),
     {"at byte 0: expected the signature \"SKSE\", found \"PK\\x03\\x04\": not a co-save"},
     0,
     {},
     {},
     0,
     "notThisKind"},
    {"FormatVersion2",
     set32(4, 2),
     {"at byte 4: expected format version 1, found 2: the script extender refuses the whole file"},
     0,
     {},
     {},
     0},
    {"FormatVersion0",
     set32(4, 0),
     {"at byte 4: expected format version 1, found 0: the script extender refuses the whole file"},
     0,
     {},
     {},
     0},
    {"CutInExtenderBlockHeader",
     cutTo(26),
     {"at byte 20: expected the 12-byte header of block 1 of 3, the file ends after 6 bytes"},
     0,
     {},
     {},
     0},
    {"CutInExtenderRecordHeader",
     cutTo(40),
     {"at byte 32: expected 25 bytes of " + extender +
          " after its header, the file ends after 8 bytes",
      "at byte 32: expected the 12-byte header of record 1 of 1 of " + extender +
          ", the file ends after 8 bytes",
      "at byte 40: expected the 12-byte header of block 2 of 3, the file ends there"},
     1,
     {},
     {},
     0},
    {"CutInDataFileName",
     cutTo(50),
     {"at byte 32: expected 25 bytes of " + extender +
          " after its header, the file ends after 18 bytes",
      "at byte 44: expected 13 bytes of data of record 1 of 1 ('MODS') of " + extender +
          ", the file ends after 6 bytes",
      "at byte 47: expected the 10 characters of the name of data file 1 of 1, the record ends "
      "after 3 bytes",
      "at byte 50: expected the 12-byte header of block 2 of 3, the file ends there"},
     1,
     {},
     {},
     0},
    {"CutBetweenBlocks",
     cutTo(85),
     {"at byte 85: expected the 12-byte header of block 3 of 3, the file ends there"},
     2,
     skyrim,
     {},
     0},
    {"CutInSigilwardBlockHeader",
     cutTo(91),
     {"at byte 85: expected the 12-byte header of block 3 of 3, the file ends after 6 bytes"},
     2,
     skyrim,
     {},
     0},
    {"CutInSigilwardRecordHeader",
     cutTo(103),
     {"at byte 97: expected 52 bytes of " + sigilward +
          " after its header, the file ends after 6 bytes",
      "at byte 97: expected the 12-byte header of record 1 of 1 of " + sigilward +
          ", the file ends after 6 bytes"},
     3,
     skyrim,
     {},
     0},
    {"CutInSecondEntry",
     cutTo(139),
     {"at byte 97: expected 52 bytes of " + sigilward +
          " after its header, the file ends after 42 bytes",
      "at byte 109: expected 40 bytes of data of record 1 of 1 ('DATA') of " + sigilward +
          ", the file ends after 30 bytes"},
     3,
     skyrim,
     firstEntry,
     10},
    {"BlockLengthOneTooLong",
     set32(93, 53),
     {"at byte 97: expected 53 bytes of " + sigilward +
      " after its header, the file ends after 52 bytes"},
     3,
     skyrim,
     bothEntries,
     0},
    {"BlockLengthOneTooShort",
     set32(93, 51),
     {"at byte 109: expected 40 bytes of data of record 1 of 1 ('DATA') of " + sigilward +
          ", the block ends after 39 bytes",
      "at byte 148: expected the end of the file after its last block, found 1 byte more"},
     3,
     skyrim,
     firstEntry,
     19},
    {"RecordLengthOneTooLong",
     set32(105, 41),
     {"at byte 109: expected 41 bytes of data of record 1 of 1 ('DATA') of " + sigilward +
      ", the block ends after 40 bytes"},
     3,
     skyrim,
     bothEntries,
     0},
    {"RecordLengthOneTooShort",
     set32(105, 39),
     {"at byte 148: expected the end of " + sigilward + " after its 1 record, found 1 byte more"},
     3,
     skyrim,
     firstEntry,
     19},
    {"RecordLongerThanItsBlock",
     set32(105, 400),
     {"at byte 109: expected 400 bytes of data of record 1 of 1 ('DATA') of " + sigilward +
      ", the block ends after 40 bytes"},
     3,
     skyrim,
     bothEntries,
     0},
    {"RecordLengthAllOnes",
     set32(105, 0xFFFFFFFF),
     {"at byte 109: expected 4294967295 bytes of data of record 1 of 1 ('DATA') of " + sigilward +
      ", the block ends after 40 bytes"},
     3,
     skyrim,
     bothEntries,
     0},
    {"BlockLengthAllOnes",
     set32(93, 0xFFFFFFFF),
     {"at byte 97: expected 4294967295 bytes of " + sigilward +
      " after its header, the file ends after 52 bytes"},
     3,
     skyrim,
     bothEntries,
     0},
    {"DataFileNameLengthOneTooLong",
     set16(45, 11),
     {"at byte 47: expected the 11 characters of the name of data file 1 of 1, the record ends "
      "after 10 bytes"},
     3,
     {},
     bothEntries,
     0},
    {"RecordCountOneTooHigh",
     set32(89, 2),
     {"at byte 149: expected the 12-byte header of record 2 of 2 of " + sigilward +
      ", the block ends there"},
     3,
     skyrim,
     bothEntries,
     0},
    {"RecordCountOneTooLow",
     set32(89, 0),
     {"at byte 97: expected the end of " + sigilward + " after its 0 records, found 52 bytes more"},
     3,
     skyrim,
     {},
     0},
    {"CountlessRecords",
     set32(89, 4000000000u),
     {"at byte 149: expected the 12-byte header of record 2 of 4000000000 of " + sigilward +
      ", the block ends there"},
     3,
     skyrim,
     bothEntries,
     0},
    {"BlockCountOneTooHigh",
     set32(16, 4),
     {"at byte 149: expected the 12-byte header of block 4 of 4, the file ends there"},
     3,
     skyrim,
     bothEntries,
     0},
    {"BlockCountOneTooLow",
     set32(16, 2),
     {"at byte 16: expected a block count of 3, the blocks the file holds, found 2"},
     3,
     skyrim,
     bothEntries,
     0},
    {"BytesAfterTheLastBlock",
     append(5),
     {"at byte 149: expected the end of the file after its last block, found 5 bytes more"},
     3,
     skyrim,
     bothEntries,
     0},
};

class DamagedCosaves : public ::testing::TestWithParam<DamagedFile> {
protected:
    // Damages a fresh sound file and returns the path it was written to. The space in the name
    // means the path must reach the program as one argument.
    std::string writeDamagedFile() {
        std::vector<std::uint8_t> bytes = soundFile();
        GetParam().damage(bytes);
        return folder_.write("Damaged Save.skse", bytes);
    }

private:
    // A member, so that the folder lasts while the test runs the program on the file in it.
    tests::TempFolder folder_;
};

TEST_P(DamagedCosaves, TextSaysWhatIsWrongThenEachProblemWhereItIs) {
    const DamagedFile& c = GetParam();
    const int expectedStatus = c.problems.empty() ? 0 : 1;

    const tests::ProgramRun run = tests::runInspector({writeDamagedFile()});

    EXPECT_EQ(run.status, expectedStatus) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(tests::textProblems(run.out), c.problems) << run.out;
    // The plain words stand first under the heading, before the problems at their bytes.
    std::size_t problems = run.out.find("\nProblems:\n  ");
    // The search text is 13 characters long and ends in two spaces. A third space after it means
    // the first line under the heading is already a problem, indented by four, so the plain words
    // are missing; npos then makes the next check fail for a damaged file.
    if (problems != std::string::npos && run.out.compare(problems + 13, 1, " ") == 0)
        problems = std::string::npos;
    EXPECT_EQ(problems != std::string::npos, !c.problems.empty()) << run.out;
    if (problems != std::string::npos) {
        EXPECT_LT(problems, run.out.find("\n    at byte ")) << "plain words first";
    }
}

TEST_P(DamagedCosaves, JsonHoldsTheProblemsAndWhatCouldBeRead) {
    const DamagedFile& c = GetParam();

    const tests::ProgramRun run = tests::runInspector({"--json", writeDamagedFile()});

    EXPECT_EQ(run.status, c.problems.empty() ? 0 : 1) << run.err;
    const nlohmann::json document = tests::parsedJson(run.out);
    // Stops here if the output is no JSON object, as the lookups by key below need one.
    ASSERT_TRUE(document.is_object()) << run.out;
    const nlohmann::json& cosave = document["cosave"];
    EXPECT_EQ(cosave["sound"], c.problems.empty());
    EXPECT_EQ(cosave["state"], c.state);
    EXPECT_EQ(cosave["stateText"].is_null(), c.problems.empty());
    EXPECT_EQ(document["verdict"]["status"], c.problems.empty() ? 0 : 1);
    EXPECT_EQ(tests::jsonProblems(document, "cosave"), c.problems);
    EXPECT_EQ(cosave["problemCount"], c.problems.size());
    EXPECT_EQ(cosave["blocks"].size(), c.blocksRead);
    EXPECT_EQ(tests::jsonDataFiles(document), c.dataFiles);
    EXPECT_EQ(tests::jsonEntryFormIds(document), c.entries);
    // Leftover bytes can be compared once the block has a record. Otherwise the row must expect 0,
    // so a row that expects some cannot pass by losing the record. With a record count of 0, for
    // example, there is no record to ask.
    if (const nlohmann::json* block = tests::blockOwnedBy(document, "sigilward");
        block != nullptr && !(*block)["records"].empty())
        EXPECT_EQ((*block)["records"][0]["leftoverBytes"], c.leftoverBytes);
    else
        EXPECT_EQ(c.leftoverBytes, 0u) << "Sigilward's record was expected to be read";
}

// The row's name becomes part of the test's name, so names must be unique and made of letters,
// digits or underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Files, DamagedCosaves, ::testing::ValuesIn(damagedFiles),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
