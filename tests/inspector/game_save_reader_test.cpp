// The game save reader on the two real saves (values from a walk of their bytes by hand), on a
// small save laid out byte by byte here and on damaged copies of it: each damage is a problem
// at its offset, nothing is read outside the bytes given (each input lies in an allocation of
// its own size, which the sanitizer suite watches), and only a whole file reads clean. Saves of
// other runtimes have their header read with no problem; the save's code page is chosen from
// its texts' bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "inspector/gamesave/code_pages.h"
#include "inspector/gamesave/reader.h"
#include "tests/inspector/save_layout.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A missing file leaves the stream failed and gives an empty vector, not an error, so the callers
// either assert that bytes came back or fail on the first count they check. Binary mode matters: a
// text mode that translates line ends would shift every offset. SIGILWARD_TEST_DATA has to be a
// string literal, as it is joined to the one after it at compile time.
Bytes readFile(const std::string& name) {
    std::ifstream in(std::string(SIGILWARD_TEST_DATA "/real-saves/") + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The bytes copied into a heap block of exactly their size, so that a read one past them is
// an overflow the sanitizer sees.
gamesave::Reading readExactly(const Bytes& bytes, std::size_t size) {
    // size may be less than the whole, which is how the cut tests work, but never more than
    // bytes.size(), or the copy itself would read too far. A size of 0 is fine: the block is then
    // empty but still its own allocation. The block is freed on return, so the Reading has to own
    // all it holds; a view into the input would dangle in the checks that follow.
    const std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[size]);
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size), copy.get());
    return gamesave::readGameSave({copy.get(), size});
}

// Each problem starts with its own line break, so the text can be streamed straight after a
// failure message, and it is empty when there are no problems.
std::string describe(const gamesave::Reading& reading) {
    std::string text;
    for (const gamesave::Problem& p : reading.problems)
        text += "\n  at byte " + std::to_string(p.offset) + ": " + p.text;
    return text;
}

// ---- The real saves ----

struct RealSave {
    // The sizes can be checked from the texts. A version 9 header counts 46 bytes besides the
    // characters of its four texts: the first save has 2 + 16 + 9 + 10 = 37 characters, so 83; the
    // second has 5 + 9 + 9 + 8 = 31, so 77.
    const char* file;
    std::uint32_t headerSize, saveNumber;
    const char* playerName;
    std::uint32_t level;
    const char* location;
    const char* timePlayed;
    const char* race;
    std::uint16_t sex;
    float nextLevelExperience;
    std::uint64_t fileTime;
    // One byte for the count, then two bytes of length and the characters of each name. The first
    // save's six names have 90 characters: 1 + 6 * 2 + 90 = 103. The six more names of the second
    // add 6 * 2 + 68 = 80, giving 183.
    std::uint32_t pluginInfoSize;
    std::vector<std::string> dataFiles;
    std::size_t createdObjects[4];  // weapon and armour enchantments, potions, poisons
    std::uint32_t changeForms;
    std::size_t formIds;
    std::uint32_t visitedWorldspaces;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RealSave. The instances of this suite are only numbered, so the file name printed here is what
// tells which save failed.
void PrintTo(const RealSave& c, std::ostream* out) { *out << c.file; }

const std::vector<std::string> enderal = {
    "Skyrim.esm", "Update.esm", "Enderal - Forgotten Stories.esm", "RaceMenu.esp", "EHQM.esp"};

// Takes both lists by value and changes its own copy, so the shared base list stays as it is. The
// patch goes last because the expected list is compared in order.
std::vector<std::string> withPatch(std::vector<std::string> names, std::vector<std::string> more) {
    names.insert(names.end(), more.begin(), more.end());
    names.push_back("Bashed Patch, 0.esp");
    return names;
}

// Built from the list above at start-up; objects of one file are initialised from top to bottom,
// so this array has to stay below that list and withPatch.
const RealSave realSaves[] = {
    {"lightly_modded_enderal.ess",
     83,
     1,
     "Me",
     1,
     "Home, Sweet Home",
     "000.03.17",
     "BretonRace",
     0,
     1998.0f,
     0x01D596A6BE8CE560,
     103,
     withPatch(enderal, {}),
     {0, 0, 0, 0},
     2937,
     1501,
     0},
    {"lightly_modded_enderal_2.ess",
     77,
     50,
     "Aelya",
     8,
     "Heartland",
     "012.10.41",
     "NordRace",
     1,
     8991.0f,
     0x01D597EAB211F380,
     183,
     withPatch(enderal, {"NotificationLog.esp", "FNIS.esp", "AHZmoreHUD.esp", "XPMSE.esp",
                         "SkyHUD.esp", "iHUD.esp"}),
     {0, 0, 23, 7},
     8382,
     1921,
     6},
};

class RealSaves : public ::testing::TestWithParam<RealSave> {};

TEST_P(RealSaves, ReadWholeWithoutAProblem) {
    const RealSave& c = GetParam();
    const Bytes bytes = readFile(c.file);
    ASSERT_FALSE(bytes.empty());

    const gamesave::Reading reading = readExactly(bytes, bytes.size());

    EXPECT_TRUE(reading.problems.empty()) << describe(reading);
    EXPECT_EQ(reading.runtime, gamesave::SaveRuntime::sigilwards);
    EXPECT_EQ(reading.codePage, gamesave::CodePage::windows1252);
    const gamesave::Header& h = reading.header;
    EXPECT_EQ(h.headerSize, c.headerSize);
    EXPECT_EQ(h.saveVersion, 9u);
    EXPECT_EQ(h.saveNumber, c.saveNumber);
    EXPECT_EQ(h.playerName, c.playerName);
    EXPECT_EQ(h.playerLevel, c.level);
    EXPECT_EQ(h.location, c.location);
    EXPECT_EQ(h.timePlayed, c.timePlayed);
    EXPECT_EQ(h.raceEditorId, c.race);
    EXPECT_EQ(h.sex, c.sex);
    EXPECT_EQ(h.experience, 0.0f);
    // Floats are compared exactly here and in expectEntry: the reader is expected to hand over the
    // stored bits with no arithmetic, so even a last-digit difference is a misread.
    EXPECT_EQ(h.experienceForNextLevel, c.nextLevelExperience);
    EXPECT_EQ(h.fileTime, c.fileTime);
    EXPECT_EQ(h.screenshotWidth, 320u);
    EXPECT_EQ(h.screenshotHeight, 192u);
    EXPECT_EQ(reading.formVersion, 74);
    EXPECT_EQ(reading.pluginInfoSize, c.pluginInfoSize);
    EXPECT_EQ(reading.dataFiles, c.dataFiles);
    // globalData is indexed from 0 while the problem texts number the tables from 1: index 2 is
    // global data table 3. These are the records found, not the count in the file, which for table
    // 3 is one lower.
    EXPECT_EQ(reading.globalData[0].size(), 9u);
    EXPECT_EQ(reading.globalData[1].size(), 14u);
    EXPECT_EQ(reading.globalData[2].size(), 6u);
    const gamesave::CreatedObjects& objects = reading.createdObjects;
    EXPECT_TRUE(objects.decoded);
    EXPECT_EQ(objects.weaponEnchantments.size(), c.createdObjects[0]);
    EXPECT_EQ(objects.armourEnchantments.size(), c.createdObjects[1]);
    EXPECT_EQ(objects.potions.size(), c.createdObjects[2]);
    EXPECT_EQ(objects.poisons.size(), c.createdObjects[3]);
    EXPECT_EQ(reading.changeFormsWalked, c.changeForms);
    EXPECT_EQ(reading.formIds.size(), c.formIds);
    EXPECT_EQ(reading.formIds.front(), 0x0200E333u);
    EXPECT_EQ(reading.visitedWorldspaceCount, c.visitedWorldspaces);
    EXPECT_EQ(reading.unknownTable3Size, 4u);
}

// Cut anywhere, a real save is a problem inside what is left.
TEST_P(RealSaves, EveryCutIsAProblem) {
    const Bytes bytes = readFile(GetParam().file);
    ASSERT_FALSE(bytes.empty());
    // Rounding the step up by one keeps it above zero for a short file and limits the run to at
    // most 150 cuts per save, as each cut reads the save again.
    const std::size_t step = bytes.size() / 150 + 1;
    for (std::size_t size = 1; size < bytes.size(); size += step) {
        const gamesave::Reading reading = readExactly(bytes, size);
        ASSERT_FALSE(reading.problems.empty()) << "cut to " << size;
        // Looking at the last problem alone is enough only because problems come in ascending
        // order of offset; staysInside checks that order on the small save. An offset equal to
        // size is allowed, since a part may be expected just where the bytes end.
        ASSERT_LE(reading.problems.back().offset, size) << "cut to " << size;
    }
}

INSTANTIATE_TEST_SUITE_P(TwoSaves, RealSaves, ::testing::ValuesIn(realSaves));

struct ExpectedEffect {
    std::uint32_t baseFormId;
    float magnitude;
    std::uint32_t duration, area;
    float cost;
};

// Resolves each reference through the reading, so the expected values are full form ids, not the
// 3-byte ids stored in the save. A reference that does not resolve is an empty optional, which
// equals no number and so fails here.
void expectEntry(const gamesave::Reading& reading, const gamesave::CreatedObject& entry,
                 std::uint32_t formId, std::uint32_t timesUsed,
                 const std::vector<ExpectedEffect>& effects) {
    EXPECT_EQ(gamesave::resolveRefId(reading, entry.refId), formId);
    EXPECT_EQ(entry.timesUsed, timesUsed);
    // Stops before the loop would index past the shorter list. A fatal assertion ends only this
    // helper, which has to return void for it; the calling test goes on.
    ASSERT_EQ(entry.effects.size(), effects.size());
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const gamesave::Effect& e = entry.effects[i];
        EXPECT_EQ(gamesave::resolveRefId(reading, e.baseEffect), effects[i].baseFormId);
        EXPECT_EQ(e.magnitude, effects[i].magnitude);
        EXPECT_EQ(e.duration, effects[i].duration);
        EXPECT_EQ(e.area, effects[i].area);
        EXPECT_EQ(e.cost, effects[i].cost);
    }
}

// A plain test, run once on the save that has potions and poisons. The parametrised tests are
// registered under the prefix TwoSaves, so the shared suite name does not clash. The counts are
// asserted first because the indices below rely on them.
TEST(RealSaves, PotionsAndPoisonsTheirEffectsResolved) {
    const Bytes bytes = readFile("lightly_modded_enderal_2.ess");
    const gamesave::Reading reading = gamesave::readGameSave(bytes);
    const gamesave::CreatedObjects& objects = reading.createdObjects;
    ASSERT_EQ(objects.potions.size(), 23u);
    ASSERT_EQ(objects.poisons.size(), 7u);

    EXPECT_EQ(objects.potions[0].refId, 0x80086Fu);
    // 0x0003E2: the 994th entry of the form-id array; 0x43EAF3: a form of the first data file.
    expectEntry(reading, objects.potions[0], 0xFF00086F, 2,
                {{0x0003EAF3, 7.0f, 60, 0, 21.362018585205078f},
                 {0x02029BA9, 0.0f, 73, 0, 14.248697280883789f}});
    expectEntry(reading, objects.potions[13], 0xFF00088D, 1,
                {{0x0003EAEC, 5.0f, 60, 0, 21.076738357543945f},
                 {0x0003EAF3, 7.0f, 60, 0, 21.362018585205078f},
                 {0x000028C3, 14.0f, 4, 0, 3.326418161392212f},
                 {0x0202F21D, 2.0f, 1, 0, 0.01702679879963398f}});
    expectEntry(reading, objects.potions[22], 0xFF000844, 1,
                {{0x02029C3D, 8.0f, 90, 0, 5.5212297439575195f},
                 {0x0003EAEC, 5.0f, 60, 0, 21.076738357543945f}});
    expectEntry(reading, objects.poisons[3], 0xFF000865, 1,
                {{0x00073F2B, 100.0f, 9, 0, 70.57271575927734f},
                 {0x0003A2B6, 5.0f, 0, 0, 5.8730950355529785f}});

    // The top byte of a form id is the index of its data file: 02 is the third name in the list.
    // FF marks an object created during play, which belongs to no data file and gives a null
    // pointer.
    const std::string* dataFile = gamesave::dataFileOf(reading, 0x02029BA9);
    ASSERT_NE(dataFile, nullptr);
    EXPECT_EQ(*dataFile, "Enderal - Forgotten Stories.esm");
    EXPECT_EQ(gamesave::dataFileOf(reading, 0xFF00086F), nullptr);
}

// ---- A small save laid out here ----

// The save's bytes, and where each part lies, for damaging it and naming the offsets.
struct SmallSave {
    // Offsets are recorded while the bytes are laid down, not written as constants, so a change to
    // the layout moves every expected offset with it. Only the distances inside one record are
    // spelled out in the cases below.
    Bytes bytes;
    std::size_t location, screenshot, pluginInfoSize, dataFiles, locationTable;
    std::size_t table1, createdObjectsHeader, createdObjects, potionCount, firstPotion,
        firstPotionEffect, poisonCount, lastRecordOfTable1;
    std::size_t table2, changeForms, secondChangeForm, thirdChangeForm, table3;
    std::size_t formIdArray, unknownTable3;
};

using tests::Layout;

// clang-format off
SmallSave layOutSmallSave(std::string_view location = "Doth\xFBlgrad") {
    SmallSave s;
    Layout o;
    // The header size is written as 0 for now, since it is known only once the header is complete.
    o.raw("TESV_SAVEGAME").u32(0).u32(9).u32(7).text("Aelya").u32(8);
    s.location = o.at();
    o.text(location).text("012.10.41").text("NordRace").u16(1).f32(10.5f).f32(200.0f)
        .u64(0x01D597EAB211F380).u32(2).u32(1);
    s.screenshot = o.at();
    // The size counts from after its own field: 13 bytes of signature and 4 of size make 17. With
    // the default location the screenshot starts at byte 95, so the size is 78.
    o.set32(13, static_cast<std::uint32_t>(s.screenshot - 17));
    // A picture of 2 x 1 pixels at 3 bytes each, so 6 bytes, then the form version. Cutting four
    // bytes in leaves part of the picture, and a large width makes the same part run past the end.
    o.raw("\x11\x22\x33\x44\x55\x66").u8(74);
    s.pluginInfoSize = o.at();
    s.dataFiles = o.at() + 4;
    // 25 is the count byte plus two names of 2 + 10 bytes. The size field does not count itself,
    // which is why dataFiles lies 4 bytes after it.
    o.u32(25).u8(2).text("Skyrim.esm").text("Update.esm");
    s.locationTable = o.at();
    // Room for 25 numbers. Ten are filled in at the end; the other fifteen have to stay 0, as the
    // reader reports an unused number that is set.
    for (int i = 0; i < 25; ++i) o.u32(0);

    s.table1 = o.at();
    // A global data record is a 4-byte type, a 4-byte length and then that many bytes. This one
    // only puts something ahead of the created objects, so they are not simply the first record of
    // the table.
    o.u32(0).u32(2).u8(0xAA).u8(0xBB);
    s.createdObjectsHeader = o.at();
    o.u32(4).u32(0);
    s.createdObjects = o.at();
    // Counts in this record have a variable width: the low two bits of the first byte give the
    // width and the rest the value, so 1 << 2 is a count of 1 in one byte. Each object is a 3-byte
    // reference, a 4-byte use count, a count of effects and the effects, at 19 bytes each: 3 for
    // the base effect and four fields of 4.
    o.u8(1 << 2).refId(0x800801).u32(1).u8(1 << 2).effect(0x400ABC, 15.0f, 0, 0, 99.5f)  // weapon
     .u8(0);                                                                              // armour
    s.potionCount = o.at();
    // The two bytes 09 00 are read low byte first as 0x0009: the low bits 01 say two bytes, and 9
    // >> 2 gives 2 potions. Replacing the first byte with 0A turns the width bits into 2, the one
    // the reader refuses.
    o.u8(2 << 2 | 1).u8(0);  // a count of width 1
    s.firstPotion = o.at();
    // The effect count is the single byte just before firstPotionEffect. Raised to 60 it shows how
    // far the reader gets: 74 bytes of the record are left from there, three effects take 57, and
    // the fourth would need 76, so the problem is at the fourth.
    o.refId(0x800802).u32(3).u8(2 << 2);
    s.firstPotionEffect = o.at();
    // One base effect is found through the form-id array and the other is a form of the first data
    // file, so both ways of resolving are used within one potion.
    o.effect(0x000001, 5.0f, 60, 0, 21.0f).effect(0x43EAF3, 7.0f, 60, 0, 21.5f)
     .refId(0x800803).u32(1).u8(1 << 2).effect(0x000002, 2.0f, 30, 5, 4.25f);
    s.poisonCount = o.at();
    // A poison without effects, the smallest object possible at 3 + 4 + 1 = 8 bytes. Setting the
    // count to 0 therefore leaves exactly 8 bytes over, and setting it to 2 makes the reader look
    // for a second poison right where the record ends.
    o.u8(1 << 2).refId(0x800804).u32(2).u8(0);
    // Patches the length in the record's header, 4 bytes after its type, now that the data is
    // complete. It has to happen before the next record is added, as o.at() is taken as the end of
    // this one.
    o.set32(s.createdObjectsHeader + 4, static_cast<std::uint32_t>(o.at() - s.createdObjects));
    s.lastRecordOfTable1 = o.at();
    o.u32(8).u32(1).u8(0xCC);

    s.table2 = o.at();
    o.u32(100).u32(3).raw("abc");
    // A change form is a 3-byte reference, 4 bytes of flags, a type byte, a version byte, two
    // lengths and the data. The top two bits of the type byte choose the width of both lengths, so
    // the three forms here use one, two and four bytes in turn.
    s.changeForms = o.at();
    // The player: an actor reference's 8 bytes, then its own extra-data list, empty.
    o.refId(0x400014).u32(0x80000000).u8(0x01).u8(74).u8(9).u8(0).u32(0).u32(0x300021A2).u8(0);
    s.secondChangeForm = o.at();
    // 0x40 selects 2-byte lengths: 4 bytes stored, 10 once unpacked. The stored bytes are no real
    // compressed data, yet the save reads without a problem, so walking the forms does not unpack
    // them. The lengths start 3 + 4 + 1 + 1 = 9 bytes into the form.
    o.refId(0x800801).u32(1).u8(0x40 | 0x02).u8(74).u16(4).u16(10).raw("zlib");
    s.thirdChangeForm = o.at();
    o.refId(0x000001).u32(2).u8(0x80 | 0x03).u8(74).u32(2).u32(0).raw("ok");
    s.table3 = o.at();
    // The first record has no data at all, so a length of 0 has to be taken as a valid record and
    // the walk has to go on to the next one.
    o.u32(1000).u32(0).u32(1001).u32(2).raw("t3");
    s.formIdArray = o.at();
    // Two counted lists follow each other: the form ids, then the visited worldspaces. The form
    // ids are what references of kind 0 point into, counted from 1.
    o.u32(2).u32(0x0200E333).u32(0x0001A332).u32(1).u32(0x0000003C);
    s.unknownTable3 = o.at();
    o.u32(4).raw("end!");

    // The order is fixed by the file: six offsets, then the record counts of the three tables and
    // the count of change forms. The damage cases address them as t + 4 * index, so t + 24 is the
    // count of table 1 and t + 36 that of the change forms.
    const std::uint32_t numbers[10] = {
        static_cast<std::uint32_t>(s.formIdArray), static_cast<std::uint32_t>(s.unknownTable3),
        static_cast<std::uint32_t>(s.table1), static_cast<std::uint32_t>(s.table2),
        static_cast<std::uint32_t>(s.changeForms), static_cast<std::uint32_t>(s.table3),
        3, 1, 1, 3};  // table 3's count one short, as the game writes it
    for (int i = 0; i < 10; ++i) o.set32(s.locationTable + 4 * i, numbers[i]);
    // Moved out only after the last patch, since set32 writes into these bytes.
    s.bytes = std::move(o.bytes);
    return s;
}
// clang-format on

const SmallSave small = layOutSmallSave();

TEST(SmallSave, ReadsWholeWithTextsAsTheirBytesAndReferencesResolved) {
    const gamesave::Reading reading = readExactly(small.bytes, small.bytes.size());

    EXPECT_TRUE(reading.problems.empty()) << describe(reading);
    EXPECT_EQ(reading.runtime, gamesave::SaveRuntime::sigilwards);
    EXPECT_EQ(reading.header.playerName, "Aelya");
    EXPECT_EQ(reading.header.location, "Doth\xFBlgrad");
    EXPECT_EQ(reading.header.timePlayed, "012.10.41");
    EXPECT_EQ(reading.codePage, gamesave::CodePage::windows1252);
    EXPECT_EQ(reading.header.experience, 10.5f);
    EXPECT_EQ(reading.screenshotOffset, small.screenshot);
    EXPECT_EQ(reading.dataFiles, (std::vector<std::string>{"Skyrim.esm", "Update.esm"}));
    EXPECT_EQ(reading.changeFormsWalked, 3u);
    EXPECT_EQ(reading.formIds, (std::vector<std::uint32_t>{0x0200E333, 0x0001A332}));
    EXPECT_EQ(reading.visitedWorldspaceCount, 1u);
    ASSERT_EQ(reading.globalData[2].size(), 2u);
    EXPECT_EQ(reading.globalData[2][1].type, 1001u);

    const gamesave::CreatedObjects& objects = reading.createdObjects;
    ASSERT_TRUE(objects.decoded);
    ASSERT_EQ(objects.weaponEnchantments.size(), 1u);
    expectEntry(reading, objects.weaponEnchantments[0], 0xFF000801, 1,
                {{0x00000ABC, 15.0f, 0, 0, 99.5f}});
    EXPECT_TRUE(objects.armourEnchantments.empty());
    ASSERT_EQ(objects.potions.size(), 2u);
    expectEntry(reading, objects.potions[0], 0xFF000802, 3,
                {{0x0200E333, 5.0f, 60, 0, 21.0f}, {0x0003EAF3, 7.0f, 60, 0, 21.5f}});
    expectEntry(reading, objects.potions[1], 0xFF000803, 1, {{0x0001A332, 2.0f, 30, 5, 4.25f}});
    ASSERT_EQ(objects.poisons.size(), 1u);
    expectEntry(reading, objects.poisons[0], 0xFF000804, 2, {});
    // The second effect starts one effect of 19 bytes after the first.
    EXPECT_EQ(objects.potions[0].effects[1].offset, small.firstPotionEffect + 19);
}

TEST(SmallSave, ReferenceIdsOfEachKind) {
    const gamesave::Reading reading = gamesave::readGameSave(small.bytes);
    EXPECT_EQ(gamesave::resolveRefId(reading, 0x000000), 0u);  // none
    EXPECT_EQ(gamesave::resolveRefId(reading, 0x000002), 0x0001A332u);
    EXPECT_EQ(gamesave::resolveRefId(reading, 0x000003), std::nullopt);  // past the array
    // The top two bits of a 24-bit reference are its kind and the low 22 its value. Kind 0 is an
    // index from 1 into the form-id array, here with two entries; kind 1 is a form of the first
    // data file; kind 2 gets FF as its top byte; kind 3 does not resolve. So 0xBFFFFF is kind 2
    // with 0x3FFFFF, giving 0xFF3FFFFF.
    EXPECT_EQ(gamesave::resolveRefId(reading, 0x7FFFFF), 0x003FFFFFu);
    EXPECT_EQ(gamesave::resolveRefId(reading, 0xBFFFFF), 0xFF3FFFFFu);
    EXPECT_EQ(gamesave::resolveRefId(reading, 0xC00001), std::nullopt);
    EXPECT_EQ(*gamesave::dataFileOf(reading, 0x0101A332), "Update.esm");
    // Index 2 would be a third data file and this save lists only two, so the lookup gives null
    // instead of reading past the list.
    EXPECT_EQ(gamesave::dataFileOf(reading, 0x0200E333), nullptr);
}

// ---- Code pages ----

struct CodePageCase {
    const char* name;
    const char* location;  // the small save's, as its bytes
    gamesave::CodePage chosen;
};

void PrintTo(const CodePageCase& c, std::ostream* out) { *out << c.name; }

// The cases with two and three high letters mark the border of the Cyrillic choice: it takes three
// in an unbroken run, so three split by a space stay Western. Some literals are split before a "d"
// because a hex escape takes in every hex digit after it, and \xF3d would be one character too
// large for a byte.
const CodePageCase codePageCases[] = {
    {"Ascii", "Whiterun", gamesave::CodePage::windows1252},
    {"WesternAccentsBetweenAsciiLetters", "Doth\xFBlgrad, caf\xE9 \xE0 l'\xEEle",
     gamesave::CodePage::windows1252},
    // "Драконий Предел" in Windows-1251.
    {"CyrillicWords", "\xC4\xF0\xE0\xEA\xEE\xED\xE8\xE9 \xCF\xF0\xE5\xE4\xE5\xEB",
     gamesave::CodePage::windows1251},
    {"ThreeHighLettersInARow", "a\xC0\xC1\xC2", gamesave::CodePage::windows1251},
    {"TwoHighLettersAndASpace", "\xC0\xC1 \xC2", gamesave::CodePage::windows1252},
    {"TwoHighLettersAfterAnAsciiOne", "a\xC0\xC1", gamesave::CodePage::windows1252},
    // "Łódź" in Windows-1250: Ł and ź are bytes Western text hardly uses.
    {"PolishLetters",
     "\xA3\xF3"
     "d\x9F",
     gamesave::CodePage::windows1250},
    // "Kočka": č is E8, è in Windows-1252, so Czech without those bytes reads as Western.
    {"CzechWithoutTellingLetters", "Ko\xE8ka", gamesave::CodePage::windows1252},
};

class SaveCodePages : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(SaveCodePages, ChosenFromTheTextsBytes) {
    const SmallSave save = layOutSmallSave(GetParam().location);

    const gamesave::Reading reading = gamesave::readGameSave(save.bytes);

    EXPECT_TRUE(reading.problems.empty()) << describe(reading);
    // The reader keeps texts as the save's own bytes and reports the code page beside them;
    // turning them into UTF-8 is a separate call.
    EXPECT_EQ(reading.header.location, GetParam().location);
    EXPECT_EQ(reading.codePage, GetParam().chosen);
}

// GoogleTest needs these names to be unique and made of letters, digits and underscores only,
// which limits what the name field of a case may hold.
INSTANTIATE_TEST_SUITE_P(Texts, SaveCodePages, ::testing::ValuesIn(codePageCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Each upper byte alone between ASCII letters: only the twelve that Western text hardly uses
// make the save Central European; every other one leaves it Western.
TEST(SaveCodePages, OneUpperByteChoosesCentralEuropeanOnlyForItsTwelve) {
    const std::set<unsigned> telling = {0x8C, 0x8D, 0x8F, 0x9C, 0x9D, 0x9F,
                                        0xA3, 0xA5, 0xB3, 0xB9, 0xBC, 0xBE};
    // The counter is wider than a byte on purpose: an 8-bit one would wrap from 0xFF to 0 and the
    // loop would not end. ASCII letters on both sides keep the run of high bytes at one, too short
    // for the Cyrillic choice.
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        const std::string location = std::string("Wh") + static_cast<char>(byte) + "run";
        const gamesave::Reading reading = gamesave::readGameSave(layOutSmallSave(location).bytes);
        EXPECT_EQ(reading.codePage, telling.count(byte) != 0 ? gamesave::CodePage::windows1250
                                                             : gamesave::CodePage::windows1252)
            << "byte " << std::hex << byte;
    }
}

TEST(SaveCodePages, TextsConvertToUtf8) {
    using gamesave::CodePage;
    // The rows cover regular and irregular parts of the pages. In Windows-1251 the bytes from C0
    // up follow the alphabet from U+0410, so C4 is U+0414, or D0 94 in UTF-8, while A8 and B8 lie
    // outside that run. Byte E8 is a different letter in each page, which is why the code page has
    // to be passed along.
    const struct {
        CodePage codePage;
        const char* bytes;
        const char* utf8;
    } cases[] = {
        {CodePage::windows1252, "D\xFBr", "D\xC3\xBBr"},
        {CodePage::windows1252, "\x80\x9F", "\xE2\x82\xAC\xC5\xB8"},
        {CodePage::windows1252, "\x81\xFF", "\xC2\x81\xC3\xBF"},  // unassigned: its own value
        {CodePage::windows1251, "\xC4\xF0\xE0\xEA\xEE\xED",
         "\xD0\x94\xD1\x80\xD0\xB0\xD0\xBA\xD0\xBE\xD0\xBD"},                 // Дракон
        {CodePage::windows1251, "\xA8\xB8\xFF", "\xD0\x81\xD1\x91\xD1\x8F"},  // Ёёя
        {CodePage::windows1251, "\x98", "\xC2\x98"},
        {CodePage::windows1250,
         "\xA3\xF3"
         "d\x9F",
         "\xC5\x81\xC3\xB3"
         "d\xC5\xBA"},                                        // Łódź
        {CodePage::windows1250, "Ko\xE8ka", "Ko\xC4\x8Dka"},  // Kočka
    };
    for (const auto& c : cases)
        EXPECT_EQ(gamesave::utf8FromCodePage(c.bytes, c.codePage), c.utf8)
            << gamesave::codePageName(c.codePage) << " " << c.bytes;
}

TEST(SaveCodePages, NumberedAsWindowsNumbersThem) {
    EXPECT_EQ(gamesave::codePageNumbered(1250), gamesave::CodePage::windows1250);
    EXPECT_EQ(gamesave::codePageNumbered(1251), gamesave::CodePage::windows1251);
    EXPECT_EQ(gamesave::codePageNumbered(1252), gamesave::CodePage::windows1252);
    // 1253 is a real Windows code page, but not one the reader handles, so a valid number alone is
    // not enough.
    EXPECT_EQ(gamesave::codePageNumbered(1253), std::nullopt);
    EXPECT_EQ(gamesave::codePageName(gamesave::CodePage::windows1251), "Windows-1251");
}

// ---- Saves of other runtimes ----

// The small save as another runtime writes its header: version 8 has the same fields, the
// Special Edition's version 12 a 16-bit compression type more, which its header size counts.
Bytes ofSaveVersion(std::uint32_t version) {
    Bytes bytes = small.bytes;
    // The version lies right after the 13-byte signature and the 4-byte header size, low byte
    // first.
    for (int i = 0; i < 4; ++i) bytes[17 + i] = static_cast<std::uint8_t>(version >> (8 * i));
    if (version == 12) {
        const std::uint8_t lz4[2] = {2, 0};
        // The new field goes at the end of the header, just before the screenshot. Everything
        // after it moves by two bytes and the location table is not adjusted, which does no harm
        // here because nothing past the header is read for this version.
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(small.screenshot), lz4, lz4 + 2);
        // Adjusting the low byte alone is enough because the small save's header size goes from 78
        // to 80, with no carry.
        bytes[13] = static_cast<std::uint8_t>(bytes[13] + 2);
    }
    return bytes;
}

TEST(OtherRuntimes, AnOlderRuntimesSaveHasItsHeaderReadWithNoProblem) {
    // Version 8 adds no bytes, so the small save's own size is right for this copy; for version 12
    // the size has to be taken from the changed bytes.
    const gamesave::Reading reading = readExactly(ofSaveVersion(8), small.bytes.size());

    EXPECT_TRUE(reading.problems.empty()) << describe(reading);
    EXPECT_EQ(reading.runtime, gamesave::SaveRuntime::older);
    EXPECT_TRUE(reading.headerRead);
    EXPECT_EQ(reading.header.playerName, "Aelya");
    EXPECT_EQ(reading.header.screenshotHeight, 1u);
    EXPECT_FALSE(reading.dataFilesRead) << "nothing past the header is read";
}

TEST(OtherRuntimes, ASpecialEditionSaveHasItsHeaderReadWithNoProblem) {
    const Bytes bytes = ofSaveVersion(12);

    const gamesave::Reading reading = readExactly(bytes, bytes.size());

    EXPECT_TRUE(reading.problems.empty()) << describe(reading);
    EXPECT_EQ(reading.runtime, gamesave::SaveRuntime::specialEdition);
    EXPECT_TRUE(reading.headerRead);
    EXPECT_EQ(reading.header.compressionType, 2u);
    EXPECT_EQ(reading.header.headerSize, small.screenshot - 17 + 2);
    EXPECT_FALSE(reading.dataFilesRead);
}

// ---- Damaged copies of the small save ----

using Damage = std::function<void(Bytes&)>;

// Each of these returns a function, not damaged bytes, so that the table can hold the damage and
// every test applies it to a fresh copy. Positions have to lie inside the copy, as the writes are
// not checked, and cutTo is meant for sizes up to the present one, since a larger one would add
// zeros.
Damage cutTo(std::size_t size) {
    return [size](Bytes& b) { b.resize(size); };
}
Damage set8(std::size_t at, std::uint8_t value) {
    return [at, value](Bytes& b) { b[at] = value; };
}
Damage set32(std::size_t at, std::uint32_t value) {
    return [at, value](Bytes& b) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
}
Damage append(std::size_t count) {
    return [count](Bytes& b) { b.insert(b.end(), count, 0x5A); };
}

struct DamagedSave {
    const char* name;
    Damage damage;
    // Where the part that could not be read or the wrong value begins, not where the bytes run
    // out: a header cut in its middle is reported at its start.
    std::size_t offset;  // of the problem expected
    const char* words;   // in its text
    // False where one damage has to cause several reports: a cut inside table 1, for instance,
    // also leaves the offsets of all later parts pointing past the end. Such a case only requires
    // its own problem to be among them.
    bool onlyProblem;    // nothing else is wrong
};

void PrintTo(const DamagedSave& c, std::ostream* out) { *out << c.name; }

// Taken from the finished small save, as are the offsets in the table below, so these definitions
// have to stay after it in this order.
const std::size_t t = small.locationTable;  // where the file location table's numbers lie
const std::size_t fileEnd = small.bytes.size();

// Cases follow the order of the file. Where a count is damaged, the expected offset shows how the
// reader uses it: too many change forms fail at table 3, where a fourth header would begin, and
// too few at the third form, where the forms should have ended. The unused number at t + 52 has
// index 13, the fourth after the ten in use.
const DamagedSave damagedSaves[] = {
    {"Empty", cutTo(0), 0, "the file is empty", true},
    {"CutInSignature", cutTo(5), 0, "13-byte signature", true},
    {"NotASave", set32(0, 0x04034B50), 0, "found \"PK\\x03\\x04_SAVEGAME\": not a game save", true},
    {"CutInHeader", cutTo(small.location + 5), small.location + 2,
     "expected the location (10 bytes), the file ends after 3 bytes", true},
    {"CutInALengthOfText", cutTo(small.location + 1), small.location, "length of the location",
     true},
    {"HeaderSizeWrong", set32(13, 200), 13, "header size of", true},
    {"SaveVersionOfNoRuntime", set32(17, 13), 17,
     "expected save version 9 (runtime 1.9.32.0), found 13: not read further", true},
    {"CutInScreenshot", cutTo(small.screenshot + 4), small.screenshot, "screenshot of 2 x 1", true},
    {"ScreenshotPastTheEnd", set32(small.screenshot - 8, 0x40000000), small.screenshot,
     "screenshot of 1073741824 x 1", true},
    {"CutBeforeTheFormVersion", cutTo(small.pluginInfoSize - 1), small.pluginInfoSize - 1,
     "expected the form version (1 byte), the file ends there", true},
    {"CutInPluginInfoSize", cutTo(small.pluginInfoSize + 2), small.pluginInfoSize,
     "expected the plug-in info size (4 bytes), the file ends after 2 bytes", true},
    {"CutBeforeTheDataFileCount", cutTo(small.dataFiles), small.dataFiles,
     "expected the count of data files (1 byte), the file ends there", true},
    {"CutInDataFileList", cutTo(small.dataFiles + 3), small.dataFiles + 3, "data file 1 of 2",
     true},
    {"PluginInfoSizeWrong", set32(small.pluginInfoSize, 99), small.pluginInfoSize,
     "plug-in info size of 25", true},
    {"CutInLocationTable", cutTo(t + 40), t, "file location table (100 bytes)", true},
    {"UnusedLocationNumberSet", set32(t + 52, 7), t + 52, "unused number 4", true},
    // Each part's offset past the end: the problem at that number of the table.
    {"FormIdArrayOffsetPastTheEnd", set32(t, 0xFFFFFFF0), t,
     "expected the offset of the form-id array inside the file", false},
    {"UnknownTable3OffsetPastTheEnd", set32(t + 4, 0xFFFFFFF0), t + 4,
     "expected the offset of unknown table 3 inside the file", false},
    {"Table1OffsetPastTheEnd", set32(t + 8, 0xFFFFFFF0), t + 8,
     "expected the offset of global data table 1 inside the file", false},
    {"Table2OffsetPastTheEnd", set32(t + 12, 0xFFFFFFF0), t + 12,
     "expected the offset of global data table 2 inside the file", false},
    {"ChangeFormsOffsetPastTheEnd", set32(t + 16, 0xFFFFFFF0), t + 16,
     "expected the offset of the change forms inside the file", false},
    {"Table3OffsetPastTheEnd", set32(t + 20, 0xFFFFFFF0), t + 20,
     "expected the offset of global data table 3 inside the file", false},
    {"TablesOutOfOrder", set32(t + 12, static_cast<std::uint32_t>(t)), t + 12, "at or after byte",
     false},
    {"CutInTable1", cutTo(small.createdObjectsHeader + 4), small.createdObjectsHeader,
     "header of global data record 2 of table 1", false},
    {"CutInCreatedObjects", cutTo(small.firstPotion + 5), small.createdObjects,
     "data of global data record 2 of table 1 (type 4)", false},
    {"CutInTable2", cutTo(small.table2 + 10), small.table2 + 8, "global data record 1 of table 2",
     false},
    {"CutInChangeForms", cutTo(small.secondChangeForm + 12), small.secondChangeForm + 9,
     "lengths of change form 2 of 3", false},
    {"CutInTable3", cutTo(small.table3 + 6), small.table3, "global data record 1 of table 3",
     false},
    {"CutInFormIdArray", cutTo(small.formIdArray + 6), small.formIdArray + 4, "the 2 form ids",
     false},
    {"CutInUnknownTable3", cutTo(fileEnd - 1), small.unknownTable3 + 4, "data of unknown table 3",
     true},
    {"BytesAfterUnknownTable3", append(3), fileEnd, "end of the file after unknown table 3", true},
    {"RecordRunsPastItsTable", set32(small.lastRecordOfTable1 + 4, 100),
     small.lastRecordOfTable1 + 8, "global data table 1 ends after 1 byte", true},
    {"Table1CountWrong", set32(t + 24, 4), t + 24, "count of 3 for global data table 1", true},
    {"Table3CountAsItsRecords", set32(t + 32, 2), t + 32, "less one", true},
    {"ChangeFormCountPastTheEnd", set32(t + 36, 0xFFFFFFFF), small.table3,
     "header of change form 4 of 4294967295", true},
    {"ChangeFormCountShort", set32(t + 36, 2), small.thirdChangeForm, "end of the change forms",
     true},
    {"ChangeFormLengthWidth3", set8(small.secondChangeForm + 7, 0xC2), small.secondChangeForm + 7,
     "length width", true},
    {"FormIdCountPastTheEnd", set32(small.formIdArray, 0xFFFFFFFF), small.formIdArray + 4,
     "the 4294967295 form ids", true},
    {"NoCreatedObjectsRecord", set32(small.createdObjectsHeader, 5), small.table1,
     "created objects record (type 4)", true},
    {"RecordTypeOfAnotherTable", set32(small.table2, 99), small.table2,
     "record type from 100 to 114", true},
    {"CountOfWidth2", set8(small.potionCount, 0x0A), small.potionCount,
     "width 2 (first byte 0A), which is not understood", true},
    {"CreatedObjectsLeaveBytesOver", set8(small.poisonCount, 0), small.poisonCount + 1,
     "after its four tables, found 8 bytes more", true},
    {"CreatedObjectsRunPastTheRecord", set8(small.poisonCount, 2 << 2), small.lastRecordOfTable1,
     "reference id of poison 2 of 2 (3 bytes), the created objects "
     "record ends there",
     true},
    {"EffectCountPastTheRecord", set8(small.firstPotionEffect - 1, 60 << 2),
     small.firstPotionEffect + 19 * 3, "effect 4 of 60 of potion 1 of 2", true},
    {"CreatedIdOfKind3", set8(small.firstPotion, 0xC0), small.firstPotion, "kind 3", true},
    {"BaseEffectPastTheFormIdArray", set8(small.firstPotionEffect + 2, 9), small.firstPotionEffect,
     "form-id array's 2 entries", true},
};

class DamagedSaves : public ::testing::TestWithParam<DamagedSave> {};

TEST_P(DamagedSaves, ProblemAtItsOffset) {
    const DamagedSave& c = GetParam();
    Bytes bytes = small.bytes;
    c.damage(bytes);

    const gamesave::Reading reading = readExactly(bytes, bytes.size());

    // Offset and words have to match in the same problem; the right text at the wrong byte does
    // not count. The words are only a part of the text, so the wording around them may change.
    bool found = false;
    for (const gamesave::Problem& p : reading.problems)
        found = found || (p.offset == c.offset && p.text.find(c.words) != std::string::npos);
    EXPECT_TRUE(found) << "expected at byte " << c.offset << ": ..." << c.words << "...; found"
                       << describe(reading);
    if (c.onlyProblem) {
        EXPECT_EQ(reading.problems.size(), 1u) << describe(reading);
    }
}

INSTANTIATE_TEST_SUITE_P(SmallSave, DamagedSaves, ::testing::ValuesIn(damagedSaves),
                         [](const auto& test) { return std::string(test.param.name); });

// A table cut short in a record's data is not whole: that it shows no created objects record is
// then no problem of its own, as the record may have lain in what is missing.
TEST(DamagedSaves, ATable1CutInARecordIsNotAlsoMissingItsCreatedObjects) {
    Bytes bytes = small.bytes;
    // Type 5 takes the place of the created objects' type 4, so the table no longer shows such a
    // record. The cut then falls in that record's data, behind its intact header, which is why the
    // report still names type 5.
    set32(small.createdObjectsHeader, 5)(bytes);
    cutTo(small.firstPotion + 5)(bytes);

    const gamesave::Reading reading = readExactly(bytes, bytes.size());

    const auto saying = [&](const std::string& words) {
        return std::count_if(
            reading.problems.begin(), reading.problems.end(),
            [&](const gamesave::Problem& p) { return p.text.find(words) != std::string::npos; });
    };
    EXPECT_EQ(saying("data of global data record 2 of table 1 (type 5)"), 1) << describe(reading);
    EXPECT_EQ(saying("created objects record"), 0) << describe(reading);
}

// A file that is no save is that one problem, and nothing of it is read.
TEST(DamagedSaves, NoSaveIsReadNoFurther) {
    Bytes bytes = small.bytes;
    bytes[0] = 'X';
    const gamesave::Reading reading = gamesave::readGameSave(bytes);
    EXPECT_FALSE(reading.isSave);
    EXPECT_FALSE(reading.headerRead);
    EXPECT_TRUE(reading.dataFiles.empty());
    EXPECT_EQ(reading.problems.size(), 1u);
}

// ---- Every cut and thousands of damaged files ----

::testing::AssertionResult staysInside(const gamesave::Reading& reading, std::size_t size) {
    std::size_t last = 0;
    for (const gamesave::Problem& p : reading.problems) {
        if (p.offset > size || p.offset < last)
            return ::testing::AssertionFailure() << "problem at " << p.offset << describe(reading);
        last = p.offset;
    }
    // The order of the conditions matters: size - r.dataOffset is only worked out once the offset
    // is known not to exceed size, as an unsigned subtraction would wrap. A cut record keeps its
    // declared length and has a smaller presentLength, which may never be the greater of the two.
    for (const auto& table : reading.globalData)
        for (const gamesave::GlobalDataRecord& r : table)
            if (r.dataOffset > size || r.presentLength > size - r.dataOffset ||
                r.presentLength > r.length)
                return ::testing::AssertionFailure() << "record at " << r.headerOffset;
    const gamesave::CreatedObjects& o = reading.createdObjects;
    // Goes over the addresses of the four lists, so none of them is copied; 19 is the full size of
    // an effect, so one only partly inside the file must not have been kept.
    for (const auto* entries :
         {&o.weaponEnchantments, &o.armourEnchantments, &o.potions, &o.poisons})
        for (const gamesave::CreatedObject& entry : *entries)
            for (const gamesave::Effect& e : entry.effects)
                if (e.offset + 19 > size)
                    return ::testing::AssertionFailure() << "effect at " << e.offset;
    return ::testing::AssertionSuccess();
}

TEST(SmallSave, EveryCutIsAProblemInsideTheFile) {
    for (std::size_t size = 0; size <= small.bytes.size(); ++size) {
        const gamesave::Reading reading = readExactly(small.bytes, size);
        ASSERT_TRUE(staysInside(reading, size)) << "cut to " << size;
        // Checked in both directions: every shorter size has a problem, and the whole file, the
        // last size of the loop, has none.
        ASSERT_EQ(reading.problems.empty(), size == small.bytes.size()) << "cut to " << size;
    }
}

TEST(SmallSave, DamagedBytesStayInsideTheFile) {
    // The seed is fixed and the standard defines the output of mt19937, so a failing round comes
    // back on every run. Plain remainders are used because the results of the standard
    // distributions differ between libraries.
    std::mt19937 random(20240611);
    for (int round = 0; round < 5000; ++round) {
        Bytes bytes = small.bytes;
        // A few bytes set to values that make offsets, counts and lengths wrong; often a cut.
        for (unsigned change = 0, changes = 1 + random() % 4; change < changes; ++change) {
            const std::uint32_t pick = random();
            // Six boundary values and one random byte. 0xC0 sets the top two bits, which gives the
            // refused kind 3 in a reference and the refused width 3 in a change form's type byte.
            const std::uint8_t values[] = {
                0x00, 0x01, 0x02, 0x7F, 0xC0, 0xFF, static_cast<std::uint8_t>(pick >> 8)};
            bytes[random() % bytes.size()] = values[pick % 7];
        }
        // The added 1 lets the cut keep the whole file as well as leave nothing of it.
        if (random() % 3 == 0) bytes.resize(random() % (bytes.size() + 1));

        const gamesave::Reading reading = readExactly(bytes, bytes.size());

        // Only the bounds are checked, not that there is a problem: a change may write the value
        // already there or land in data the reader does not judge.
        ASSERT_TRUE(staysInside(reading, bytes.size())) << "round " << round;
    }
}

}  // namespace
