// The game save reader's walk of the change forms for the items that carry what the player made:
// on the two real saves (expected values from a walk of their bytes by a separate script), on a
// save laid out byte by byte here, and on damaged copies of it, where each damage is a problem
// at its form and the other forms are read all the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "inspector/gamesave/code_pages.h"
#include "inspector/gamesave/inflate.h"
#include "inspector/gamesave/reader.h"
#include "tests/inspector/save_layout.h"

namespace {

using tests::Bytes;
using tests::Layout;

// A file that cannot be opened gives empty Bytes rather than an error, since the stream then
// yields no characters. A test that indexes into the result has to assert first that it is not
// empty.
Bytes readFile(const std::string& name) {
    std::ifstream in(std::string(SIGILWARD_TEST_DATA "/real-saves/") + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// In a heap block of exactly their size, so that a read past them is an overflow ASan sees.
gamesave::Reading readExactly(const Bytes& bytes) {
    // The block is freed when this function returns, so every test uses the Reading after its
    // input is gone. A Reading that kept pointers into the save's bytes would show up under ASan
    // as a use after free.
    const std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return gamesave::readGameSave({copy.get(), bytes.size()});
}

// Streamed into the assertions, so that a failed one shows where the reader stopped and why. It is
// empty for a reading without problems.
std::string describe(const gamesave::Reading& reading) {
    std::string text;
    for (const gamesave::Problem& p : reading.problems)
        text += "\n  at byte " + std::to_string(p.offset) + ": " + p.text;
    return text;
}

// ---- The real saves ----

struct RealSave {
    const char* file;
    std::uint32_t formsRead, formsNotRead, formsInflated;
    // Both are counted in the player's inflated data, not in the file: its whole length, and the
    // offset just past the last inventory entry.
    std::size_t playerData, inventoryEnd;
    std::uint32_t inventoryEntries;
};

// GoogleTest finds this overload by argument lookup and uses it to print the parameter. Without it
// the struct would be printed as raw bytes, the pointer's among them.
void PrintTo(const RealSave& c, std::ostream* out) { *out << c.file; }

// The columns follow the struct's order. In the second save one form is not read, and yet the
// tests expect no problem there: a form with an extra of no known layout counts as not understood,
// not as damaged.
const RealSave realSaves[] = {
    {"lightly_modded_enderal.ess", 2495, 0, 848, 21034, 452, 34},
    {"lightly_modded_enderal_2.ess", 4726, 1, 1936, 34002, 2136, 172},
};

class RealSaveItems : public ::testing::TestWithParam<RealSave> {};

// The player's data inflated here from the form's own header, and the bytes where the walk says
// the inventory ends: the animation part, its vsval length, then 01 0x 00 00 00 and the text
// "BShkbAnimationGraph", as on every real save.
TEST_P(RealSaveItems, PlayersInventoryEndsWhereItsAnimationBegins) {
    const RealSave& c = GetParam();
    const Bytes file = readFile(c.file);
    // The test reads bytes of the file by index further down, so an unreadable file has to stop it
    // here.
    ASSERT_FALSE(file.empty());

    const gamesave::Reading reading = readExactly(file);

    ASSERT_TRUE(reading.problems.empty()) << describe(reading);
    const gamesave::PlayerForm& player = reading.items.player;
    ASSERT_TRUE(player.read);
    EXPECT_EQ(player.version, 74);
    EXPECT_TRUE(player.compressed);
    EXPECT_EQ(player.dataLength, c.playerData);
    EXPECT_EQ(player.inventoryEnd, c.inventoryEnd);
    EXPECT_EQ(player.inventoryEntries, c.inventoryEntries);

    // The form's header is decoded by hand, so that the reader's own header code is not what
    // confirms it: three bytes of reference id, four of flags, the kind byte at 7, the version at
    // 8, then the two lengths.
    const std::size_t at = player.offset;
    // A reference id lies with its high byte first, so 0x400014 is 40 00 14, while the lengths
    // below lie with their low byte first.
    ASSERT_EQ(Bytes(file.begin() + at, file.begin() + at + 3), (Bytes{0x40, 0x00, 0x14}));
    // The top two bits give the width of the lengths and the rest the kind: 0x41 is 1 << 6 | 1.
    // The offsets 9, 11 and 13 below hold only for 16-bit lengths, so another width must end the
    // test here.
    ASSERT_EQ(file[at + 7], 0x41);  // an actor reference with 16-bit lengths
    const std::size_t length = file[at + 9] | file[at + 10] << 8;
    const std::size_t inflatedLength = file[at + 11] | file[at + 12] << 8;
    // The buffer has exactly the inflated length the header states, and inflateZlib gets it as the
    // place to write to.
    Bytes data(inflatedLength);
    ASSERT_TRUE(gamesave::inflateZlib({file.data() + at + 13, length}, data));
    std::size_t p = player.inventoryEnd;
    // The low two bits of a vsval's first byte tell how many bytes it takes: 0 is one, 1 is two, 2
    // is four. Only its size matters here, as the part's contents begin right after it.
    const unsigned width = data[p] & 3;
    p += width == 0 ? 1 : width == 1 ? 2 : 4;
    const std::string graph = "BShkbAnimationGraph";
    // Seven bytes come before the name: the five fixed ones and the text's 16-bit length. Checking
    // the whole span first keeps the reads below inside the data.
    ASSERT_LE(p + 7 + graph.size(), data.size());
    EXPECT_EQ(data[p], 0x01);
    // The byte at p + 1 is left out of the checks because it differs between saves.
    EXPECT_EQ(Bytes(data.begin() + p + 2, data.begin() + p + 5), (Bytes{0, 0, 0}));
    EXPECT_EQ(data[p + 5], graph.size());
    EXPECT_EQ(data[p + 6], 0);
    EXPECT_EQ(std::string(data.begin() + p + 7, data.begin() + p + 7 + graph.size()), graph);
}

// Covers the whole walk by its totals. A form that stops for an extra of no known layout is
// counted in formsNotRead and also listed in notUnderstood, so the two must agree: 0 and 0 in the
// first save, 1 and 1 in the second.
TEST_P(RealSaveItems, EveryFormThatCanHoldItemsIsRead) {
    const RealSave& c = GetParam();
    const gamesave::Reading reading = readExactly(readFile(c.file));

    const gamesave::ChangeFormItems& items = reading.items;
    EXPECT_EQ(items.formsRead, c.formsRead);
    EXPECT_EQ(items.formsNotRead, c.formsNotRead);
    EXPECT_EQ(items.notUnderstood.size(), c.formsNotRead);
    EXPECT_EQ(items.formsInflated, c.formsInflated);
    // None of the player's enchantments is in these games.
    EXPECT_TRUE(items.enchantedItems.empty());
}

// The prefix makes the suite "TwoSaves/RealSaveItems", which is why the plain TEST below can use
// the name RealSaveItems without the fixture and without a clash.
INSTANTIATE_TEST_SUITE_P(TwoSaves, RealSaveItems, ::testing::ValuesIn(realSaves));

// Every created item the walk finds must be one of the potions or poisons in the save's own
// created-object tables, which the reader takes from another part of the file. A walk that slipped
// by a byte would give ids that are not in them.
TEST(RealSaveItems, PotionsAndPoisonsStillHeldWithThePlayerAndInAChest) {
    const gamesave::Reading reading = readExactly(readFile("lightly_modded_enderal_2.ess"));

    std::set<std::uint32_t> withPlayer, inChest, made;
    // The loop goes over pointers to the two tables so that neither is copied. Enchantments are
    // left out on purpose: one turning up among the held items would fail the lookup below.
    for (const auto* table : {&reading.createdObjects.potions, &reading.createdObjects.poisons})
        for (const gamesave::CreatedObject& object : *table) made.insert(object.refId);
    for (const gamesave::HeldCreatedItem& held : reading.items.createdItems) {
        EXPECT_TRUE(made.count(held.item)) << std::hex << held.item;
        EXPECT_GT(held.count, 0);
        // A weapon is given only for a poison applied to one, and no item here is such a poison.
        EXPECT_EQ(held.weapon, 0u);
        if (held.location.place == gamesave::ItemPlace::withPlayer) {
            EXPECT_EQ(held.location.holder, 0x400014u);
            withPlayer.insert(held.item);
        } else {
            EXPECT_EQ(held.location.place, gamesave::ItemPlace::inContainer);
            // The holder is kept as the save's reference id, which may be an index into the
            // form-id array. Resolving it gives the form id of the data files, the same however
            // the save encodes it.
            EXPECT_EQ(gamesave::resolveRefId(reading, held.location.holder), 0x000F82ACu);
            inChest.insert(held.item);
        }
    }
    // Sets count kinds of item, not stacks: 19 with the player and 9 in the chest make 28, but
    // only 26 differ, so two kinds lie in both places. The sum below names them: 0x800838 and
    // 0x80083B each count once in each set, which makes 4.
    EXPECT_EQ(withPlayer.size(), 19u);
    EXPECT_EQ(inChest.size(), 9u);
    std::set<std::uint32_t> all = withPlayer;
    all.insert(inChest.begin(), inChest.end());
    EXPECT_EQ(all.size(), 26u);
    EXPECT_EQ(withPlayer.count(0x800838) + withPlayer.count(0x80083B) + inChest.count(0x800838) +
                  inChest.count(0x80083B),
              4u);

    // One chest of the data files carries an extra of no known layout; it holds no items.
    ASSERT_EQ(reading.items.notUnderstood.size(), 1u);
    // The offset is that of the extra's type byte within the form's data. Type 113 is also among
    // the types in extrasOfNoKnownLayout, so a layout added for it changes both expectations.
    const gamesave::FormNotUnderstood& form = reading.items.notUnderstood.front();
    EXPECT_EQ(gamesave::resolveRefId(reading, form.refId), 0x000859A9u);
    EXPECT_EQ(form.extraType, 113);
    EXPECT_EQ(form.extraOffset, 55u);
}

// ---- A save laid out here ----

constexpr std::uint32_t player = 0x400014;
// The top two bits of a 24-bit reference id say what the rest means: 0x400000 marks a form of
// Skyrim.esm, 0x800000 one created in the game, and 0 an index into the form-id array, counted
// from 1. So 0x4F82AC is 0x400000 + 0x0F82AC.
constexpr std::uint32_t chest = 0x4F82AC;     // Skyrim.esm 0F82AC
constexpr std::uint32_t follower = 0x000002;  // the form-id array's second entry
constexpr std::uint32_t droppedRing = 0x800810;
constexpr std::uint32_t cell = 0x000001;  // the form-id array's first entry
constexpr std::uint32_t ironSword = 0x412EB7, goldRing = 0x41CF2B, steelDagger = 0x413986;
constexpr std::uint32_t gold = 0x40000F;
// These four ids must be the ones layOut writes into the created-object tables, in the same roles.
// The items in the forms refer to them by id alone.
constexpr std::uint32_t swordEnchantment = 0x800801, ringEnchantment = 0x800802;
constexpr std::uint32_t potion = 0x800803, poison = 0x800804;

// Reference flags: moved 1, inventory 5, animation 28, and 31 which puts the reference's own
// extra-data list in.
constexpr std::uint32_t movedFlag = 1u << 1, inventoryFlag = 1u << 5, animationFlag = 1u << 28,
                        ownListFlag = 1u << 31;

// One change form before it becomes bytes. Tests alter its fields and layOut then builds header
// and data from them, so a change to the data keeps the stated lengths true unless one of the two
// differences below is set.
struct Form {
    std::uint32_t refId;
    std::uint32_t flags;
    std::uint8_t kind;  // 0 reference, 1 actor reference, others forms of no items
    std::uint8_t version;
    std::uint8_t width;  // of the lengths: 0, 1 or 2
    bool compressed;
    Bytes data;  // as it inflates
    // Added to the stored length in the header only, so that the header and the bytes that follow
    // disagree.
    std::int64_t statedLengthMore = 0;
    // The same for the inflated length. layOut uses it only for a compressed form, as an
    // uncompressed one states 0.
    std::int64_t statedInflatedMore = 0;
    std::optional<Bytes> stream = {};  // stored instead of the data's zlib stream
};

// The forms, with offsets into their data as it inflates. itemForms notes the offsets while
// writing, so that tests can damage or check an exact place. They are plain numbers and do not
// follow a later insertion or cut in front of them.
struct Forms {
    std::vector<Form> forms;
    std::size_t playerInventory = 0, playerAnimation = 0;
    std::size_t chestFirstList = 0;  // the count of the sword's extra-data list
};

// The place of a reference: its cell and six floats, from 0 to 52.5 in steps of 10.5. That is 3 +
// 6 * 4 = 27 bytes, which the damage table relies on where it names a byte by number.
Bytes noPlace() {
    Layout o;
    o.refId(cell);
    for (int i = 0; i < 6; ++i) o.f32(static_cast<float>(i) * 10.5f);
    return o.bytes;
}

// Builds five forms, and their order is part of what the tests expect: 0 the player, 1 the chest,
// 2 a form of a kind without items, 3 the follower, 4 the ring in the world. Each item-bearing one
// has a different mix of kind, length width, compression and flags. Moving or adding a form
// changes the indices in the expected items and in the damage table.
Forms itemForms() {
    Forms f;
    Layout p;
    // The parts lie in the order the walk must take them: the place, eight bytes that the two
    // actor forms here have and the others do not, the player's own extra-data list, the
    // inventory, the animation.
    p.raw(noPlace()).u32(0).u32(0x300021A2);
    p.count(2).u8(30).u32(7).u8(56).refId(0x400007);  // two extras of the player's own
    // Noted before the count is written, so it is the count's own offset: 27 + 8 + 1 for the
    // list's count + 5 + 4 for its two extras = 45.
    f.playerInventory = p.at();
    p.count(5);
    // A named, enchanted, charged sword in the right hand, a Windows-1252 letter in its name.
    p.refId(ironSword).u32(1).count(1).count(4);
    // An enchantment extra is a reference and the maximum charge. The charge left is an extra of
    // its own, type 40, and an item without it is expected as not charged.
    p.u8(155).refId(swordEnchantment).u16(1500);
    // The text is there because the number before it is 0xFFFFFFFE. The letter FB is stored as one
    // byte and must come out as C3 BB in UTF-8. The escape ends before the "l" because that is no
    // hex digit; a letter from a to f there would be taken into it.
    p.u8(153).refId(0).refId(0).u32(0xFFFFFFFE).text("Doth\xFBl's Edge");
    p.u8(22).u8(40).f32(1200.5f);
    p.refId(goldRing).u32(1).count(1).count(3);
    p.u8(153).refId(0).refId(0).u32(0xFFFFFFFE).text("Vessa's Band");
    p.u8(155).refId(ringEnchantment).u16(0).u8(22);
    // No extra-data list at all, the plain form of a stack: the count of lists is 0 and the next
    // entry follows at once.
    p.refId(potion).u32(3).count(0);
    // A tempered dagger whose name the game makes ("Steel Dagger (Fine)"), poisoned, worn left.
    p.refId(steelDagger).u32(1).count(1).count(4);
    // With 0xFFFFFFFF in place of 0xFFFFFFFE no text follows, and the next byte is already the
    // type of the next extra. A walk that expected a text would take 37 as part of its length.
    p.u8(153).refId(0x400001).refId(0).u32(0xFFFFFFFF).u8(37).f32(1.1f);
    // The poison is reported as a created item of its own: the dose count 2 becomes its count and
    // the dagger its weapon.
    p.u8(62).refId(poison).u32(2).u8(23);
    // Entry counts are signed, and a negative one must not stop the walk or be taken for a huge
    // number. The gold is neither enchanted nor created, so it appears in no result.
    p.refId(gold).u32(static_cast<std::uint32_t>(-140)).count(1).count(0);  // an empty list
    f.playerAnimation = p.at();
    // The stated length covers what follows it: 5 bytes, 2 for the text's length and 19 letters
    // make 26.
    p.count(26).u8(1).u8(2).u8(0).u8(0).u8(0).text("BShkbAnimationGraph");
    p.raw(Bytes(16, 0x5A));  // an actor's data goes on past its animation
    f.forms.push_back(
        {player, movedFlag | inventoryFlag | animationFlag | ownListFlag, 1, 74, 1, true, p.bytes});

    Layout c;
    // One entry of two swords with one list. The offset noted next is 9: one byte for the count of
    // entries, three for the reference, four for the number of swords and one for the count of
    // lists.
    c.count(2).refId(ironSword).u32(2).count(1);
    f.chestFirstList = c.at();
    // The extra of type 36 says that the list holds for both swords, and the result is expected to
    // be one item with count 2.
    c.count(2).u8(36).u16(2).u8(155).refId(swordEnchantment).u16(1500);
    c.refId(potion).u32(1).count(0);
    f.forms.push_back({chest, inventoryFlag, 0, 57, 0, false, c.bytes});

    // A form of another kind, whose data is no zlib stream at all: never inflated.
    Layout n;
    // The form claims to be compressed and to inflate to 50 bytes, and has every flag set. If the
    // walk tried to inflate it, or looked at its flags before its kind, a problem would appear in
    // the sound save.
    n.raw("no items here");
    f.forms.push_back({0x400100, 0xFFFFFFFF, 8, 74, 0, true, Bytes(50), 0, 0, n.bytes});

    Layout a;
    // No place comes first, because the moved flag is not set and the follower is not a created
    // reference. The form also has four-byte lengths and version 73, unlike the others.
    a.u32(0).u32(0x300021A2).count(1).refId(ironSword).u32(1).count(1).count(2);
    a.u8(155).refId(swordEnchantment).u16(1500).u8(23);
    f.forms.push_back({follower, inventoryFlag, 1, 73, 2, true, a.bytes});

    Layout w;
    // A created reference has its place even without the moved flag, then one byte and the item it
    // is made of. That is where the base item comes from, as there is no inventory entry to name
    // it.
    w.raw(noPlace()).u8(0).refId(goldRing);
    // This count is at byte 31 of the data: 27 for the place, 1 and 3 for the item's reference.
    // The damage table overwrites it by that number.
    w.count(3).u8(155).refId(ringEnchantment).u16(0);
    w.u8(153).refId(0).refId(0).u32(0xFFFFFFFE).text("Vessa's Band").u8(47).f32(1.0f);
    f.forms.push_back({droppedRing, ownListFlag, 0, 74, 0, false, w.bytes});
    return f;
}

// The file as bytes, with the offset of each form's header and of its stored data. Both lists run
// parallel to the forms given to layOut.
struct ItemsSave {
    Bytes bytes;
    std::vector<std::size_t> formOffsets;
    std::vector<std::size_t> dataOffsets;
};

// Writes only the low bytes that fit the width, so a longer value is cut without notice. A form
// with more than 255 bytes of data needs width 1 or more to state its length truly.
void putLength(Layout& o, std::uint8_t width, std::int64_t value) {
    const auto v = static_cast<std::uint64_t>(value);
    if (width == 0) o.u8(static_cast<std::uint8_t>(v));
    if (width == 1) o.u16(static_cast<std::uint16_t>(v));
    if (width == 2) o.u32(static_cast<std::uint32_t>(v));
}

// clang-format off
ItemsSave layOut(const Forms& forms) {
    // Writes the parts from front to back, noting where each begins, and fills in the lengths and
    // offsets once they are known. The places to fill are reserved with zeros first, so filling
    // them moves nothing.
    ItemsSave s;
    Layout o;
    o.raw("TESV_SAVEGAME").u32(0).u32(9).u32(3).text("Vessa").u32(12).text("Whiterun")
        .text("004.11.32").text("NordRace").u16(1).f32(0).f32(1150).u64(0).u32(1).u32(1);
    // The header's length leaves out the 13 letters before it and its own four bytes, which is why
    // 17 is taken off.
    o.set32(13, static_cast<std::uint32_t>(o.at() - 17));
    // One pixel for the 1 by 1 picture, the form version, then the plugin list with its length in
    // front: 1 byte for the count and 2 + 10 for each of the two names make 25. Another plugin
    // name needs a new number here.
    o.raw("\x40\x70\xA0").u8(74).u32(25).u8(2).text("Skyrim.esm").text("Update.esm");
    const std::size_t table = o.at();
    // Room for the whole location table of 25 numbers. Only the first ten are filled in at the
    // end; the others stay 0.
    for (int i = 0; i < 25; ++i) o.u32(0);
    const std::size_t table1 = o.at();
    o.u32(4);
    const std::size_t recordLength = o.at();
    o.u32(0);
    const std::size_t created = o.at();
    // Four tables in fixed order, each with one entry: weapon enchantments, armour enchantments,
    // potions, poisons.
    o.count(1).refId(swordEnchantment).u32(2).count(1).effect(0x446F2E, 10, 1, 0, 200)
     .count(1).refId(ringEnchantment).u32(2).count(1).effect(0x47A0F1, 15, 60, 0, 90)
     .count(1).refId(potion).u32(1).count(1).effect(0x43EB42, 20, 0, 0, 20)
     .count(1).refId(poison).u32(1).count(1).effect(0x43EB3C, 5, 10, 0, 15);
    o.set32(recordLength, static_cast<std::uint32_t>(o.at() - created));
    const std::size_t table2 = o.at();
    o.u32(100).u32(0);
    const std::size_t changeForms = o.at();
    for (const Form& form : forms.forms) {
        // An explicit stream wins over the data, even when the form is compressed. The stated
        // inflated length still comes from the data, which lets a test pair a true header with a
        // bad stream.
        const Bytes stored = form.stream   ? *form.stream
                             : form.compressed ? tests::storedZlib(form.data)
                                               : form.data;
        // The offset is noted before the reference id is written, so it is that of the header's
        // first byte, where problems and items are expected to point.
        s.formOffsets.push_back(o.at());
        o.refId(form.refId).u32(form.flags).u8(static_cast<std::uint8_t>(form.width << 6 | form.kind))
         .u8(form.version);
        putLength(o, form.width, static_cast<std::int64_t>(stored.size()) + form.statedLengthMore);
        // An inflated length of 0 is how a form states that its data is not compressed, so the
        // difference is not added for such a form.
        putLength(o, form.width, form.compressed ? static_cast<std::int64_t>(form.data.size()) +
                                                       form.statedInflatedMore : 0);
        s.dataOffsets.push_back(o.at());
        o.raw(stored);
    }
    const std::size_t table3 = o.at();
    o.u32(1000).u32(0).u32(1001).u32(0);
    const std::size_t formIds = o.at();
    // The form-id array: two entries, then the empty list that follows it. Reference id 1 means
    // the first entry, the ring's cell, and 2 the second, the follower.
    o.u32(2).u32(0x0001A26F).u32(0x01000D62).u32(0);
    const std::size_t unknown3 = o.at();
    o.u32(0);
    // The offsets and counts in the order the location table has them, which is not the order of
    // the parts in the file: the form-id array comes first here but lies near the end.
    const std::uint32_t numbers[10] = {
        static_cast<std::uint32_t>(formIds), static_cast<std::uint32_t>(unknown3),
        static_cast<std::uint32_t>(table1), static_cast<std::uint32_t>(table2),
        static_cast<std::uint32_t>(changeForms), static_cast<std::uint32_t>(table3),
        1, 1, 1, static_cast<std::uint32_t>(forms.forms.size())};
    for (int i = 0; i < 10; ++i) o.set32(table + 4 * i, numbers[i]);
    s.bytes = std::move(o.bytes);
    return s;
}
// clang-format on

const Forms soundForms = itemForms();
// Built from soundForms, so it has to stay below it: objects at namespace scope in one source file
// are initialised in the order they are defined.
const ItemsSave sound = layOut(soundForms);

// One row for each enchanted item. The holder and the cell are reference ids as the save has them,
// and the cell is 0 for an item that does not lie in the world.
struct ExpectedItem {
    std::uint32_t enchantment, baseItem;
    const char* name;  // null for none
    std::uint32_t count;
    gamesave::Worn worn;
    bool charged;
    float charge;
    std::uint16_t maximumCharge;
    gamesave::ItemPlace place;
    std::uint32_t holder, cell;
    std::size_t form;  // the index of the change form that holds it
};

// Names are the save's bytes; the expected ones are written as the player reads them.
void expectItem(const gamesave::EnchantedItem& item, const ExpectedItem& e,
                gamesave::CodePage codePage) {
    // Looks the offset up in the sound save, so this helper suits only readings of that save.
    EXPECT_EQ(item.offset, sound.formOffsets[e.form]);
    EXPECT_EQ(item.enchantment, e.enchantment);
    EXPECT_EQ(item.baseItem, e.baseItem);
    EXPECT_EQ(item.named, e.name != nullptr);
    // The name is compared after conversion with the save's own code page. An item without a name
    // must have an empty one, not something left over from the item before.
    EXPECT_EQ(gamesave::utf8FromCodePage(item.name, codePage), e.name != nullptr ? e.name : "");
    EXPECT_EQ(item.count, e.count);
    EXPECT_EQ(item.worn, e.worn);
    EXPECT_EQ(item.charged, e.charged);
    // Exact comparison is right here: the float is stored and read back bit for bit, with no
    // arithmetic between.
    EXPECT_EQ(item.charge, e.charge);
    EXPECT_EQ(item.maximumCharge, e.maximumCharge);
    EXPECT_EQ(item.location.place, e.place);
    EXPECT_EQ(item.location.holder, e.holder);
    EXPECT_EQ(item.location.cell, e.cell);
}

using Place = gamesave::ItemPlace;
using gamesave::Worn;

// The items must come in the order of the forms and of the stacks within them. The expected rows
// also show what an absent extra gives: no name, a charge of 0 with charged false, and Worn::no.
TEST(LaidOutSave, EachEnchantedItemWithItsNameBaseAndPlace) {
    const gamesave::Reading reading = readExactly(sound.bytes);

    ASSERT_TRUE(reading.problems.empty()) << describe(reading);
    const gamesave::ChangeFormItems& items = reading.items;
    EXPECT_EQ(items.formsRead, 4u);
    EXPECT_EQ(items.formsNotRead, 0u);
    EXPECT_EQ(items.formsInflated, 2u);  // the player and the follower; never the quest form
    EXPECT_TRUE(items.notUnderstood.empty());
    const ExpectedItem expected[] = {
        {swordEnchantment, ironSword, "Doth\xC3\xBBl's Edge", 1, Worn::yes, true, 1200.5f, 1500,
         Place::withPlayer, player, 0, 0},
        {ringEnchantment, goldRing, "Vessa's Band", 1, Worn::yes, false, 0, 0, Place::withPlayer,
         player, 0, 0},
        {swordEnchantment, ironSword, nullptr, 2, Worn::no, false, 0, 1500, Place::inContainer,
         chest, 0, 1},
        {swordEnchantment, ironSword, nullptr, 1, Worn::leftHand, false, 0, 1500, Place::withActor,
         follower, 0, 3},
        {ringEnchantment, goldRing, "Vessa's Band", 1, Worn::no, false, 0, 0, Place::inWorld,
         droppedRing, cell, 4},
    };
    // Stops the test on a wrong number of items, so that the loop does not index past the end of
    // the list.
    ASSERT_EQ(items.enchantedItems.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        expectItem(items.enchantedItems[i], expected[i], reading.codePage);
    }
    // The follower and the cell are the two references that go through the form-id array, so these
    // lines check that the raw ids kept in the items still resolve.
    EXPECT_EQ(gamesave::resolveRefId(reading, items.enchantedItems[3].location.holder),
              0x01000D62u);
    EXPECT_EQ(gamesave::resolveRefId(reading, items.enchantedItems[4].location.cell), 0x0001A26Fu);
}

TEST(LaidOutSave, PotionsAndPoisonsWithTheirHolders) {
    const gamesave::Reading reading = readExactly(sound.bytes);

    const std::vector<gamesave::HeldCreatedItem>& held = reading.items.createdItems;
    // Three in the order of the walk. The follower and the ring in the world have none, and a
    // created enchantment is no created item in this sense.
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[0].item, potion);
    EXPECT_EQ(held[0].count, 3);
    EXPECT_EQ(held[0].weapon, 0u);
    EXPECT_EQ(held[0].location.place, Place::withPlayer);
    EXPECT_EQ(held[1].item, poison);  // on the dagger, two doses left
    EXPECT_EQ(held[1].count, 2);
    EXPECT_EQ(held[1].weapon, steelDagger);
    EXPECT_EQ(held[1].location.place, Place::withPlayer);
    EXPECT_EQ(held[2].item, potion);
    EXPECT_EQ(held[2].count, 1);
    EXPECT_EQ(held[2].location.place, Place::inContainer);
    EXPECT_EQ(held[2].location.holder, chest);
    EXPECT_EQ(held[2].offset, sound.formOffsets[1]);
}

TEST(LaidOutSave, PlayersInventoryReadToItsEnd) {
    const gamesave::Reading reading = readExactly(sound.bytes);

    const gamesave::PlayerForm& p = reading.items.player;
    EXPECT_TRUE(p.read);
    EXPECT_EQ(p.offset, sound.formOffsets[0]);
    EXPECT_TRUE(p.compressed);
    EXPECT_EQ(p.dataLength, soundForms.forms[0].data.size());
    // The end must be the start of the animation part, not the end of the data, which goes on
    // after it.
    EXPECT_EQ(p.inventoryEnd, soundForms.playerAnimation);
    EXPECT_EQ(p.inventoryEntries, 5u);
}

// A potion the player made lying in the world, three of it: a created reference naming it.
TEST(LaidOutSave, APotionDroppedInTheWorld) {
    Forms forms = itemForms();
    Layout d;
    // The same shape as the ring's form, but the base item is itself a created object, and that
    // alone makes it a created item to report. The count comes from the extra of type 36.
    d.raw(noPlace()).u8(0).refId(potion).count(1).u8(36).u16(3);
    // Added at the end so that the indices of the five forms stay as they are, which is also why
    // the test can use back() for it.
    forms.forms.push_back({0x800811, ownListFlag, 0, 74, 0, false, d.bytes});
    const ItemsSave save = layOut(forms);

    const gamesave::Reading reading = readExactly(save.bytes);

    ASSERT_TRUE(reading.problems.empty()) << describe(reading);
    ASSERT_EQ(reading.items.createdItems.size(), 4u);
    const gamesave::HeldCreatedItem& dropped = reading.items.createdItems.back();
    EXPECT_EQ(dropped.offset, save.formOffsets.back());
    EXPECT_EQ(dropped.item, potion);
    EXPECT_EQ(dropped.count, 3);
    EXPECT_EQ(dropped.location.place, Place::inWorld);
    EXPECT_EQ(dropped.location.holder, 0x800811u);
    EXPECT_EQ(dropped.location.cell, cell);
}

// ---- Each extra type's payload ----

// Each extra type laid out as the real saves hold it, in the player's own list or in a stack of
// the player's inventory, before an enchantment in that stack and a second enchanted stack: the
// walk that takes the payload's length right reads both enchantments and ends the inventory
// where the animation part begins. A length one byte off reads a wrong type byte or count.

enum class InList { stack, own };

using Payload = std::function<void(Layout&)>;

constexpr std::uint32_t someRef = 0x400ABC;

// Bytes of no meaning here: FF is no extra type and no vsval, so a walk that takes one of them
// for the next type or count goes wrong where it can be seen.
Bytes filler(std::size_t size) { return Bytes(size, 0xFF); }

// For the types whose mere presence is the information: the type byte is followed directly by the
// next extra.
Payload nothing() {
    return [](Layout&) {};
}
Payload fixed(std::size_t size) {
    // The size is captured by value because the payload runs long after this function has
    // returned.
    return [size](Layout& o) { o.raw(filler(size)); };
}
Payload oneRef() {
    return [](Layout& o) { o.refId(someRef); };
}
// A vsval of width 2, four bytes, as real change forms hold long lengths.
Layout& count4(Layout& o, std::uint32_t n) { return o.u32(n << 2 | 2); }
// A counted list of references, each id one higher than the one before. From 64 on the count no
// longer fits one byte, since only six bits are left beside the width.
Layout& refs(Layout& o, std::uint32_t n) {
    o.count(n);
    for (std::uint32_t i = 0; i < n; ++i) o.refId(someRef + i);
    return o;
}

// A character's changed data (type 45): two refs, the change flags, then the part of each bit
// set, in the order they lie.
Payload character(std::uint32_t flags) {
    return [flags](Layout& o) {
        o.refId(someRef).refId(someRef).u32(flags);
        // The shift binds tighter than the &, so this tests the one bit.
        const auto set = [&](int bit) { return (flags >> bit & 1u) != 0; };
        if (set(0)) o.raw(filler(6));
        if (set(1)) o.raw(filler(24));
        // The parts do not lie in the order of their bits: 6 comes before 4 and 3, 25 before 11,
        // and 24 before 12. The case with every bit set is the one that checks this order; those
        // with a single bit check only the length of each part.
        if (set(6)) o.count(2).refId(someRef).u8(0xFF).refId(someRef).u8(0xFF);
        if (set(4)) {
            refs(o, 1);
            refs(o, 3);
            refs(o, 0);
        }
        if (set(3)) o.raw(filler(20));
        if (set(5)) o.text("Aelya");
        if (set(9)) o.raw(filler(52));
        if (set(10)) o.refId(someRef);
        if (set(25)) o.refId(someRef).refId(someRef);
        // This part has optional pieces of its own. A first byte of 1 brings a reference, four
        // bytes and a reference; the counted references come either way; a second byte of 1 brings
        // two lists of four-byte values with 32-bit counts. The case CharacterBit11FlagsClear lays
        // out the same part with both bytes 0.
        if (set(11)) {
            o.u8(1).refId(someRef).raw(filler(4)).refId(someRef);
            refs(o, 2);
            o.u8(1).u32(2).raw(filler(2 * 4)).u32(3).raw(filler(3 * 4));
        }
        if (set(24)) o.raw(filler(1));
        if (set(12)) o.refId(someRef);
        if (set(13)) o.refId(someRef);
    };
}
// The bits whose part is known, as save-items.md lists them.
constexpr std::uint32_t characterBits = 1u << 0 | 1u << 1 | 1u << 3 | 1u << 4 | 1u << 5 | 1u << 6 |
                                        1u << 9 | 1u << 10 | 1u << 11 | 1u << 12 | 1u << 13 |
                                        1u << 24 | 1u << 25;

// One way to lay out an extra of a type. A type has several cases where its length depends on its
// contents, as 45 with its flags or 153 with and without a text.
struct ExtraCase {
    std::uint8_t type;
    const char* name;
    InList list;
    Payload payload;
};

void PrintTo(const ExtraCase& c, std::ostream* out) { *out << int{c.type} << " " << c.name; }

// GoogleTest wants parameter names that are unique and made of letters, digits and underscores.
// The number alone would repeat for 45 and 153, so such cases need different names.
std::string testName(const ExtraCase& c) { return "Type" + std::to_string(c.type) + c.name; }

// clang-format off
const ExtraCase extraPayloads[] = {
    // An item stack's extras.
    {22, "Worn", InList::stack, nothing()},
    {23, "WornLeft", InList::stack, nothing()},
    {28, "ReferenceHandle", InList::stack, oneRef()},
    {33, "Ownership", InList::stack, oneRef()},
    {36, "Count", InList::stack, [](Layout& o) { o.u16(3); }},
    {37, "Health", InList::stack, [](Layout& o) { o.f32(1.1f); }},
    {39, "TimeLeft", InList::stack, fixed(4)},
    {40, "Charge", InList::stack, [](Layout& o) { o.f32(800.0f); }},
    {46, "LevelledItem", InList::stack, [](Layout& o) { o.u32(0xFFFFFFFF).u8(0xFF); }},
    {47, "Scale", InList::stack, [](Layout& o) { o.f32(1.0f); }},
    {61, "CannotWear", InList::stack, nothing()},
    {73, "Hotkey", InList::stack, fixed(1)},
    {136, "AliasInstances", InList::stack,
     [](Layout& o) { o.count(2).refId(someRef).u32(7).refId(someRef).u32(8); }},
    {142, "OutfitItem", InList::stack, oneRef()},
    {149, "FromAlias", InList::stack, [](Layout& o) { o.refId(someRef).u32(4); }},
    {153, "DisplayNameWithText", InList::stack,
     [](Layout& o) { o.refId(0).refId(0).u32(0xFFFFFFFE).text("Vessa's Edge"); }},
    {153, "DisplayNameTheGameBuilds", InList::stack,
     [](Layout& o) { o.refId(someRef).refId(0).u32(0xFFFFFFFF); }},
    {155, "Enchantment", InList::stack, [](Layout& o) { o.refId(ringEnchantment).u16(90); }},
    {156, "Soul", InList::stack, fixed(1)},
    {159, "UniqueId", InList::stack, [](Layout& o) { o.u32(0xFFFFFFFF).u16(0xFFFF); }},
    {62, "Poison", InList::stack, [](Layout& o) { o.refId(poison).u32(2); }},
    // A reference's own extras.
    {29, "Nothing", InList::own, nothing()},
    {32, "Nothing", InList::own, nothing()},
    {34, "OneRef", InList::own, oneRef()},
    {35, "OneRef", InList::own, oneRef()},
    {56, "OneRef", InList::own, oneRef()},
    {69, "OneRef", InList::own, oneRef()},
    {72, "OneRef", InList::own, oneRef()},
    {101, "OneRef", InList::own, oneRef()},
    {104, "OneRef", InList::own, oneRef()},
    {112, "OneRef", InList::own, oneRef()},
    {133, "OneRef", InList::own, oneRef()},
    {146, "OneRef", InList::own, oneRef()},
    {157, "OneRef", InList::own, oneRef()},
    {164, "OneRef", InList::own, oneRef()},
    {31, "Byte", InList::own, fixed(1)},
    {44, "Byte", InList::own, fixed(1)},
    {77, "Byte", InList::own, fixed(1)},
    {84, "Byte", InList::own, fixed(1)},
    {150, "Byte", InList::own, fixed(1)},
    {30, "Number", InList::own, fixed(4)},
    {83, "Number", InList::own, fixed(4)},
    {93, "Number", InList::own, fixed(4)},
    {160, "Number", InList::own, fixed(4)},
    {85, "Float", InList::own, [](Layout& o) { o.f32(2.5f); }},
    {89, "Float", InList::own, [](Layout& o) { o.f32(2.5f); }},
    {24, "RefThen16Bytes", InList::own, [](Layout& o) { o.refId(someRef).raw(filler(16)); }},
    {25, "TwoRefsThen7Bytes", InList::own,
     [](Layout& o) { o.refId(someRef).refId(someRef).raw(filler(7)); }},
    {26, "NoRef", InList::own, [](Layout& o) { o.refId(0); }},
    {27, "RefBytePairs", InList::own,
     [](Layout& o) { o.count(2).refId(someRef).u8(0xFF).refId(someRef).u8(0xFF); }},
    {42, "TwoBytesRef8Bytes", InList::own,
     [](Layout& o) { o.raw(filler(2)).refId(someRef).raw(filler(8)); }},
    {43, "25BytesRef", InList::own, [](Layout& o) { o.raw(filler(25)).refId(someRef); }},
    {45, "CharacterBit0", InList::own, character(1u << 0)},
    {45, "CharacterBit1", InList::own, character(1u << 1)},
    {45, "CharacterBit3", InList::own, character(1u << 3)},
    {45, "CharacterBit4", InList::own, character(1u << 4)},
    {45, "CharacterBit5", InList::own, character(1u << 5)},
    {45, "CharacterBit6", InList::own, character(1u << 6)},
    {45, "CharacterBit9", InList::own, character(1u << 9)},
    {45, "CharacterBit10", InList::own, character(1u << 10)},
    {45, "CharacterBit11", InList::own, character(1u << 11)},
    {45, "CharacterBit11FlagsClear", InList::own,
     [](Layout& o) { o.refId(someRef).refId(someRef).u32(1u << 11).u8(0); refs(o, 1).u8(0); }},
    {45, "CharacterBit12", InList::own, character(1u << 12)},
    {45, "CharacterBit13", InList::own, character(1u << 13)},
    {45, "CharacterBit24", InList::own, character(1u << 24)},
    {45, "CharacterBit25", InList::own, character(1u << 25)},
    {45, "CharacterEveryBit", InList::own, character(characterBits)},
    {46, "FiveBytes", InList::own, fixed(5)},
    {49, "RefsBetweenNumbers", InList::own, [](Layout& o) {
         o.raw(filler(4)).refId(someRef).raw(filler(8)).refId(someRef).raw(filler(4))
          .refId(someRef).refId(someRef);
     }},
    {50, "Packages", InList::own, [](Layout& o) {
         // Two records, each a reference, a byte, a number and a counted run of bytes. The number
         // 5 is a value, not the count of anything that follows; 70 makes the same field two bytes
         // wide, so a walk that takes it for one byte fails.
         o.refId(someRef).count(2);
         o.refId(someRef).u8(0xFF).count(5).count(3).raw(filler(3));
         o.refId(someRef).u8(0xFF).count(70).count(0);
     }},
    {52, "EightByteItems", InList::own, [](Layout& o) { o.count(3).raw(filler(3 * 8)); }},
    // 70 floats, their count in four bytes.
    {68, "Floats", InList::own, [](Layout& o) { count4(o, 70).raw(filler(70 * 4)); }},
    {76, "TextFiveBytesFourRefs", InList::own, [](Layout& o) {
         o.text("Riverwood").raw(filler(5)).refId(someRef).refId(someRef).refId(someRef)
          .refId(someRef);
     }},
    {79, "TwoBytes", InList::own, fixed(2)},
    {88, "RefNumber", InList::own, [](Layout& o) { o.refId(someRef).raw(filler(4)); }},
    {106, "RefNumber", InList::own, [](Layout& o) { o.refId(someRef).raw(filler(4)); }},
    {91, "RefBytePairsThenRefByte", InList::own,
     [](Layout& o) { o.count(1).refId(someRef).u8(0xFF).refId(someRef).u8(0xFF); }},
    {92, "RefGroups", InList::own, [](Layout& o) {
         // Eleven bytes and a reference, then two groups, each of four bytes and its own counted
         // list of references. The lists differ in length, so a group's size cannot be taken from
         // the first one.
         o.raw(filler(11)).refId(someRef).count(2).raw(filler(4));
         refs(o, 2).raw(filler(4));
         refs(o, 1);
     }},
    {102, "TwoRefs", InList::own, [](Layout& o) { o.refId(someRef).refId(someRef); }},
    {111, "RefEightBytes", InList::own,
     [](Layout& o) { o.count(2).refId(someRef).raw(filler(8)).refId(someRef).raw(filler(8)); }},
    {120, "RefFiveBytes", InList::own,
     [](Layout& o) { o.count(2).refId(someRef).raw(filler(5)).refId(someRef).raw(filler(5)); }},
    {135, "PathPoints", InList::own, [](Layout& o) {
         o.raw(filler(12)).refId(someRef).raw(filler(4)).count(2);
         // Each point is 12 + 3 + 12 + 3 + 1 = 31 bytes, with a reference in the middle and one
         // near the end.
         for (int i = 0; i < 2; ++i)
             o.raw(filler(12)).refId(someRef).raw(filler(12)).refId(someRef).u8(0xFF);
     }},
    // 70 refs, their count in two bytes.
    {140, "Refs", InList::own, [](Layout& o) { refs(o, 70); }},
    {152, "OptionalRecords", InList::own, [](Layout& o) {
         // Three records of three lengths: a null reference stands alone, one followed by FFFF has
         // nothing more, and one followed by another number has 36 bytes after it. Four more bytes
         // close the payload, after the last record.
         o.count(3).refId(0).refId(someRef).u16(0xFFFF).refId(someRef).u16(1).raw(filler(36))
          .raw(filler(4));
     }},
    {161, "88Bytes", InList::own, fixed(88)},
    {169, "NumberTwoRefsByte", InList::own,
     [](Layout& o) { o.raw(filler(4)).refId(someRef).refId(someRef).u8(0xFF); }},
    {174, "TwoTexts", InList::own, [](Layout& o) {
         o.raw(filler(4)).refId(someRef).text("Solitude").text("Blue Palace").raw(filler(32));
     }},
    {175, "Counted32Pairs", InList::own,
     [](Layout& o) { o.u32(2).refId(someRef).u32(1).refId(someRef).u32(2); }},
    {176, "EightBytes", InList::own, fixed(8)},
};
// clang-format on

// The types a walk cannot measure: the form is not understood from there on.
const ExtraCase extrasOfNoKnownLayout[] = {
    {108, "", InList::own, fixed(12)},
    {113, "", InList::own, fixed(12)},
    {26, "ARef", InList::own, [](Layout& o) { o.refId(someRef).raw(filler(12)); }},
    {45, "CharacterBit2", InList::own, character(characterBits | 1u << 2)},
    {45, "CharacterBit14", InList::own, character(1u << 14)},
};

struct PayloadSave {
    ItemsSave save;
    std::size_t extraAt = 0;       // of the extra's type byte, in the player's data
    std::size_t inventoryEnd = 0;  // in the player's data
};

// Builds a save with the player as its only form and the extra in one of two places. What follows
// the extra is the same in both, so the tests can share their expectations.
PayloadSave withExtra(const ExtraCase& c) {
    PayloadSave s;
    Layout p;
    p.raw(noPlace()).u32(0).u32(0x300021A2);
    const auto putExtra = [&] {
        // Noted before the type byte, because a form that is not understood reports the offset of
        // that byte and not of its payload.
        s.extraAt = p.at();
        p.u8(c.type);
        c.payload(p);
    };
    // The player's own list is flagged as present in both cases, so for a stack's extra its count
    // of 0 still has to be written.
    p.count(c.list == InList::own ? 1 : 0);
    if (c.list == InList::own) putExtra();
    // The sword's list counts the extra only when it goes there. The enchantment comes after it,
    // so it is found only if the payload was measured rightly.
    p.count(2).refId(ironSword).u32(1).count(1).count(c.list == InList::stack ? 2 : 1);
    if (c.list == InList::stack) putExtra();
    p.u8(155).refId(swordEnchantment).u16(1500);
    // The second stack shows that the walk is still in step after the first, and its charge of 7
    // cannot be mistaken for the sword's 1500.
    p.refId(goldRing).u32(1).count(1).count(1).u8(155).refId(ringEnchantment).u16(7);
    s.inventoryEnd = p.at();
    p.count(26).u8(1).u8(2).u8(0).u8(0).u8(0).text("BShkbAnimationGraph");
    Forms forms;
    forms.forms.push_back(
        {player, movedFlag | inventoryFlag | animationFlag | ownListFlag, 1, 74, 1, true, p.bytes});
    s.save = layOut(forms);
    return s;
}

class ExtraPayloads : public ::testing::TestWithParam<ExtraCase> {};

TEST_P(ExtraPayloads, ReadToTheirExactEnd) {
    const PayloadSave s = withExtra(GetParam());

    const gamesave::Reading reading = readExactly(s.save.bytes);

    ASSERT_TRUE(reading.problems.empty()) << describe(reading);
    const gamesave::ChangeFormItems& items = reading.items;
    EXPECT_TRUE(items.notUnderstood.empty());
    EXPECT_EQ(items.formsRead, 1u);
    EXPECT_TRUE(items.player.read);
    // The strictest check of the length: a walk could find both enchantments by luck, but it would
    // not also end at this byte.
    EXPECT_EQ(items.player.inventoryEnd, s.inventoryEnd);
    EXPECT_EQ(items.player.inventoryEntries, 2u);
    ASSERT_EQ(items.enchantedItems.size(), 2u);
    EXPECT_EQ(items.enchantedItems[0].enchantment, swordEnchantment);
    // In the case where the extra is itself an enchantment, with a charge of 90, the list holds
    // two, and the expected values are those of the later one.
    EXPECT_EQ(items.enchantedItems[0].maximumCharge, 1500);
    EXPECT_EQ(items.enchantedItems[1].enchantment, ringEnchantment);
    EXPECT_EQ(items.enchantedItems[1].maximumCharge, 7);
}

INSTANTIATE_TEST_SUITE_P(LaidOutSave, ExtraPayloads, ::testing::ValuesIn(extraPayloads),
                         [](const auto& test) { return testName(test.param); });

// Cut one byte short of its payload's end, an extra is a problem at its form, here an item's
// own list and nothing after it: the walk never reads past what is missing as if it were there.
TEST(ExtraPayloads, EachCutOneByteShortIsAProblemAtItsForm) {
    for (const ExtraCase& c : extraPayloads) {
        SCOPED_TRACE(testName(c));
        Layout d;
        // The chest has only its own list and neither a place nor an inventory, so the cut payload
        // is the last thing in the data.
        d.count(1).u8(c.type);
        const std::size_t payloadAt = d.at();
        c.payload(d);
        // Without a payload the byte removed would be the type itself, which is another problem
        // than the one tested here.
        if (d.at() == payloadAt) continue;  // nothing to cut
        d.bytes.pop_back();
        Forms forms;
        // Two-byte lengths are needed: the case with 70 floats has 4 + 70 * 4 bytes of payload,
        // more than one byte can state. The cut is made before layOut, so the header's length is
        // true and only the extra is short.
        forms.forms.push_back({chest, ownListFlag, 0, 74, 1, false, d.bytes});
        const ItemsSave save = layOut(forms);

        const gamesave::Reading reading = readExactly(save.bytes);

        ASSERT_EQ(reading.problems.size(), 1u) << describe(reading);
        EXPECT_EQ(reading.problems[0].offset, save.formOffsets[0]);
        EXPECT_NE(reading.problems[0].text.find("its data ends"), std::string::npos)
            << reading.problems[0].text;
        EXPECT_EQ(reading.items.formsRead, 0u);
        EXPECT_EQ(reading.items.formsNotRead, 1u);
    }
}

class ExtrasOfNoKnownLayout : public ::testing::TestWithParam<ExtraCase> {};

// An unknown length is no damage, so no problem is expected, but nothing after the extra can be
// trusted to be in step. All these cases are in the player's own list, in front of the inventory,
// and so no item is found.
TEST_P(ExtrasOfNoKnownLayout, StopTheFormWhereTheyBegin) {
    const PayloadSave s = withExtra(GetParam());

    const gamesave::Reading reading = readExactly(s.save.bytes);

    EXPECT_TRUE(reading.problems.empty()) << describe(reading);
    const gamesave::ChangeFormItems& items = reading.items;
    EXPECT_EQ(items.formsRead, 0u);
    EXPECT_EQ(items.formsNotRead, 1u);
    EXPECT_FALSE(items.player.read);
    ASSERT_EQ(items.notUnderstood.size(), 1u);
    EXPECT_EQ(items.notUnderstood[0].refId, player);
    EXPECT_EQ(items.notUnderstood[0].extraType, GetParam().type);
    EXPECT_EQ(items.notUnderstood[0].extraOffset, s.extraAt);
    EXPECT_TRUE(items.enchantedItems.empty());
}

INSTANTIATE_TEST_SUITE_P(LaidOutSave, ExtrasOfNoKnownLayout,
                         ::testing::ValuesIn(extrasOfNoKnownLayout),
                         [](const auto& test) { return testName(test.param); });

// ---- Damaged change forms ----

struct DamagedForms {
    const char* name;
    std::function<void(Forms&)> damage;
    std::size_t form;  // where the problem is: at that form, or at its data
    // Data that runs past the part is reported where the data begins. The other problems in the
    // table are reported at the form's header.
    bool atItsData;
    const char* words;  // null: no problem, but the form is not understood
    std::uint32_t formsRead, formsNotRead;
    std::size_t enchantedItems, createdItems;  // found all the same
};

void PrintTo(const DamagedForms& c, std::ostream* out) { *out << c.name; }

// Shifts everything from that offset on, so offsets noted behind it no longer hold.
void insertAt(Bytes& data, std::size_t at, const Bytes& bytes) {
    data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin(), bytes.end());
}

// In the first case the inventory's count is at byte 45 and the data is cut to 50. The count takes
// one byte and the first entry's reference three, up to 48, so of the four bytes of its number
// only byte 49 is left, as the words say. The expected totals are the sound save's 5 and 3 less
// what the damaged form no longer gives; items found before the damage stay.
const DamagedForms damagedForms[] = {
    {"CutInsideTheInventory", [](Forms& f) { f.forms[0].data.resize(f.playerInventory + 5); }, 0,
     false,
     "in change form 1 of 5 (reference id 400014), at byte 49 of its 50 bytes of inflated data: "
     "expected inventory entry 1 of 5 (4 bytes), its data ends after 1 byte",
     3, 1, 3, 1},
    {"ZlibStreamShortOfItsStatedSize", [](Forms& f) { f.forms[0].statedInflatedMore = 10; }, 0,
     false, "to inflate from its", 3, 1, 3, 1},
    {"ZlibStreamDamaged",
     [](Forms& f) {
         // The good stream has to be made here first, since the field is empty unless a test sets
         // it. Its last byte belongs to the checksum, so the data inflates in full and only the
         // check fails.
         f.forms[0].stream = tests::storedZlib(f.forms[0].data);
         f.forms[0].stream->back() ^= 1;  // its check
     },
     0, false, "its zlib stream is damaged", 3, 1, 3, 1},
    {"MoreInflatedThanZlibCanMake", [](Forms& f) { f.forms[3].statedInflatedMore = 0x7FFFFFFF; }, 3,
     false, "no zlib stream of that length", 3, 1, 4, 3},
    {"ExtraTypeOfNoKnownLayout",
     [](Forms& f) {
         Bytes& data = f.forms[1].data;
         // Raises the sword's count of extras from 2 to 3 to match the one put in next. A one-byte
         // vsval holds its value above the two width bits, hence the shift.
         data[f.chestFirstList] = 3 << 2;
         insertAt(data, f.chestFirstList + 1, {108, 1, 2, 3});
     },
     1, false, nullptr, 3, 1, 4, 2},
    {"EntriesPastTheEnd", [](Forms& f) { f.forms[1].data[0] = 40 << 2; }, 1, false,
     "expected inventory entry 3 of 40", 3, 1, 5, 3},
    {"ExtrasPastTheEnd", [](Forms& f) { f.forms[4].data[31] = 60 << 2; }, 4, false,
     "expected the type of extra 4 of 60", 3, 1, 5, 3},
    {"DataLongerThanItsPart", [](Forms& f) { f.forms[4].statedLengthMore = 100; }, 4, true,
     "expected the data of change form 5 of 5", 3, 0, 4, 3},
};

class DamagedChangeForms : public ::testing::TestWithParam<DamagedForms> {};

TEST_P(DamagedChangeForms, TheProblemAtItsFormAndTheOtherFormsRead) {
    const DamagedForms& c = GetParam();
    Forms forms = itemForms();
    c.damage(forms);
    // Laid out after the damage, so the forms behind a longer or shorter one still begin where
    // their headers say, and only the chosen form is wrong.
    const ItemsSave save = layOut(forms);

    const gamesave::Reading reading = readExactly(save.bytes);

    const gamesave::ChangeFormItems& items = reading.items;
    // The expectations here are those of the only case without words, the chest with an extra of
    // type 108. Another such case would need its own form and type in the table.
    if (c.words == nullptr) {
        EXPECT_TRUE(reading.problems.empty()) << describe(reading);
        ASSERT_EQ(items.notUnderstood.size(), 1u);
        EXPECT_EQ(items.notUnderstood[0].offset, save.formOffsets[c.form]);
        EXPECT_EQ(items.notUnderstood[0].refId, chest);
        EXPECT_EQ(items.notUnderstood[0].extraType, 108);
        // The new extra went in right behind the count, so the noted offset still names the count
        // and the extra's type byte is one further.
        EXPECT_EQ(items.notUnderstood[0].extraOffset, forms.chestFirstList + 1);
    } else {
        ASSERT_EQ(reading.problems.size(), 1u) << describe(reading);
        const gamesave::Problem& problem = reading.problems.front();
        EXPECT_EQ(problem.offset,
                  c.atItsData ? save.dataOffsets[c.form] : save.formOffsets[c.form]);
        EXPECT_NE(problem.text.find(c.words), std::string::npos) << problem.text;
        EXPECT_TRUE(items.notUnderstood.empty());
    }
    EXPECT_EQ(items.formsRead, c.formsRead);
    EXPECT_EQ(items.formsNotRead, c.formsNotRead);
    EXPECT_EQ(items.enchantedItems.size(), c.enchantedItems);
    EXPECT_EQ(items.createdItems.size(), c.createdItems);
}

INSTANTIATE_TEST_SUITE_P(LaidOutSave, DamagedChangeForms, ::testing::ValuesIn(damagedForms),
                         [](const auto& test) { return std::string(test.param.name); });

// Cut anywhere inside the change forms, the walk stays inside what is left.
TEST(LaidOutSave, EveryCutOfTheChangeFormsIsAProblem) {
    // The last cut leaves 39 bytes of the ring's 68, so every size tried ends inside the change
    // forms, in a header or in data.
    for (std::size_t size = sound.formOffsets[0]; size < sound.dataOffsets.back() + 40; ++size) {
        const Bytes cut(sound.bytes.begin(),
                        sound.bytes.begin() + static_cast<std::ptrdiff_t>(size));
        const gamesave::Reading reading = readExactly(cut);
        ASSERT_FALSE(reading.problems.empty()) << "cut to " << size;
        // An offset equal to the size is allowed, as it names the place where the bytes end.
        // Together with the exact heap block in readExactly this checks both what is reported and
        // what is read.
        for (const gamesave::Problem& p : reading.problems) ASSERT_LE(p.offset, size);
    }
}

}  // namespace
