/*
 * Walks an extra-data list one extra at a time, keeping the few facts about the item that
 * ItemExtras holds and stepping over every other payload. The list never gives a payload's length,
 * so the length comes from a compile-time table of layouts, or from a helper that follows the
 * counts and flags inside the payload. Each layout must take up exactly its bytes: one byte too
 * few and the next type would be read from the middle of data. One Cursor is passed down and moves
 * forward through all of it. A false result means the list cannot be followed for damage or a bad
 * count, while `known` false ends the walk without calling the data damaged.
 */
#include "inspector/gamesave/item_extras.h"

#include <string>

#include "inspector/filebytes/hex.h"
#include "inspector/gamesave/format.h"

namespace gamesave {

namespace {

// The payload of each extra type seen on real change forms, or described publicly for the
// enchantment (155) and the poison (62). Types absent here have no known layout.
enum class Payload : std::uint8_t {
    // Layout starts with this value, so a type the table does not set ends up here and stops the
    // list.
    unknown,
    fixed,            // `size` bytes
    displayName,      // 153: ref, ref, 32-bit K; a text when both refs are 0 and K is -2
    enchantment,      // 155: ref, 16-bit maximum charge
    poison,           // 62: ref, 32-bit doses
    worn,             // 22
    wornLeft,         // 23
    count,            // 36: 16-bit
    charge,           // 40: float
    aliases,          // 136: n x (ref, 32-bit)
    refThenUnknown,   // 26: ref; when it is not 0, the rest is not known
    refBytePairs,     // 27: n x (ref, 8-bit)
    character,        // 45
    packages,         // 50
    eightByteItems,   // 52: n x 8 bytes
    floats,           // 68: n x 4 bytes
    textFiveRefs,     // 76: a text, 5 bytes, 4 refs
    refBytePairsAnd,  // 91: n x (ref, 8-bit), ref, 8-bit
    refGroups,        // 92: 11 bytes, ref, n x (4 bytes, m refs)
    refEightBytes,    // 111: n x (ref, 8 bytes)
    refFiveBytes,     // 120: n x (ref, 5 bytes)
    pathPoints,       // 135: 19 bytes, n x 31 bytes
    refs,             // 140: n refs
    optionalRecords,  // 152
    twoTexts,         // 174: 4 bytes, ref, a text, a text, 32 bytes
    counted32Pairs,   // 175: 32-bit n, n x (ref, 32-bit)
};

// `size` counts only for Payload::fixed; the other layouts leave it 0 and work out their length
// while reading. It is 8 bits wide, so a fixed payload above 255 bytes would not fit; the largest
// set below is 88.
struct Layout {
    Payload payload = Payload::unknown;
    std::uint8_t size = 0;
};

// The size in the file, 3 bytes, not the 4 that a RefId takes in memory: sizeof(RefId) would be
// wrong in the sums below.
constexpr std::size_t ref = refIdSize;

// One entry for each value an 8-bit type can have, so readExtra indexes it without a range check.
struct LayoutTable {
    Layout types[256];

    constexpr LayoutTable() {
        // Known to have no payload, which is not the same as unknown: the walk goes straight on to
        // the next type byte. Should a number ever be set twice in this constructor, the later
        // line would win silently.
        for (int t : {29, 32, 61}) types[t] = {Payload::fixed, 0};
        for (int t : {28, 33, 142, 34, 35, 56, 69, 72, 101, 104, 112, 133, 146, 157, 164})
            types[t] = {Payload::fixed, ref};
        for (int t : {73, 156, 31, 44, 77, 84, 150}) types[t] = {Payload::fixed, 1};
        for (int t : {37, 39, 47, 30, 83, 93, 160, 85, 89}) types[t] = {Payload::fixed, 4};
        types[24] = {Payload::fixed, ref + 16};
        types[25] = {Payload::fixed, 2 * ref + 7};
        types[42] = {Payload::fixed, 2 + ref + 8};
        types[43] = {Payload::fixed, 25 + ref};
        types[46] = {Payload::fixed, 5};
        // 4 + 3 + 8 + 3 + 4 + 6 = 28 bytes. The sums are left open so that the places of the
        // reference ids can be seen.
        types[49] = {Payload::fixed, 4 + ref + 8 + ref + 4 + 2 * ref};
        types[79] = {Payload::fixed, 2};
        for (int t : {88, 106, 149}) types[t] = {Payload::fixed, ref + 4};
        types[102] = {Payload::fixed, 2 * ref};
        types[159] = {Payload::fixed, 6};
        types[161] = {Payload::fixed, 88};
        types[169] = {Payload::fixed, 4 + 2 * ref + 1};
        types[176] = {Payload::fixed, 8};
        types[153] = {Payload::displayName};
        types[155] = {Payload::enchantment};
        types[62] = {Payload::poison};
        types[22] = {Payload::worn};
        types[23] = {Payload::wornLeft};
        types[36] = {Payload::count};
        types[40] = {Payload::charge};
        types[136] = {Payload::aliases};
        types[26] = {Payload::refThenUnknown};
        types[27] = {Payload::refBytePairs};
        types[45] = {Payload::character};
        types[50] = {Payload::packages};
        types[52] = {Payload::eightByteItems};
        types[68] = {Payload::floats};
        types[76] = {Payload::textFiveRefs};
        types[91] = {Payload::refBytePairsAnd};
        types[92] = {Payload::refGroups};
        types[111] = {Payload::refEightBytes};
        types[120] = {Payload::refFiveBytes};
        types[135] = {Payload::pathPoints};
        types[140] = {Payload::refs};
        types[152] = {Payload::optionalRecords};
        types[174] = {Payload::twoTexts};
        types[175] = {Payload::counted32Pairs};
    }
};

constexpr LayoutTable layouts;

// n items of `size` bytes each, n a vsval.
bool skipItems(Cursor& in, std::uint64_t size, Described what) {
    // A vsval holds at most 30 bits and `size` is 64-bit, so the product cannot wrap round to a
    // small skip; a senseless count fails in skip instead.
    std::uint32_t n = 0;
    return readCount(in, n, what) && in.skip(n * size, what);
}

// The length in front of a text is a plain 16-bit number, not a vsval as the counts of items are.
bool skipText(Cursor& in, Described what) {
    std::uint16_t length = 0;
    return in.u16(length, what) && in.skip(length, what);
}

// The parts of a character's changed data (inside type 45), in the order they lie, by bit.
constexpr std::uint32_t characterBits = 1u << 0 | 1u << 1 | 1u << 3 | 1u << 4 | 1u << 5 | 1u << 6 |
                                        1u << 9 | 1u << 10 | 1u << 11 | 1u << 12 | 1u << 13 |
                                        1u << 24 | 1u << 25;

// The shift binds tighter than the &, so this is (flags >> n) & 1: flags 0x12 has bits 1 and 4
// set.
bool bit(std::uint32_t flags, int n) { return (flags >> n & 1u) != 0; }

// Gives false when the data ends inside it; `known` false for a bit of no known layout.
bool readCharacter(Cursor& in, bool& known, Described what) {
    std::uint32_t flags = 0;
    if (!in.skip(2 * ref, what) || !in.u32(flags, what)) return false;
    // Tested before any part is skipped: a part of unknown length would hide where the ones after
    // it start. Bit 2 or 7, for example, is not in characterBits, and gives true with `known`
    // false, so that the list counts as not understood and not as cut.
    known = (flags & ~characterBits) == 0;
    if (!known) return true;
    // The tests go in the order of the parts in the data, not of the bits: 6 comes before 4 and 3,
    // and 25 before 11. Some parts carry their own counts, so in another order a count would be
    // read from the wrong bytes.
    if (bit(flags, 0) && !in.skip(6, what)) return false;
    if (bit(flags, 1) && !in.skip(24, what)) return false;
    if (bit(flags, 6) && !skipItems(in, ref + 1, what)) return false;
    // One bit stands for three lists in a row, each with a count of its own, which may be 0.
    if (bit(flags, 4))
        for (int list = 0; list < 3; ++list)
            if (!skipItems(in, ref, what)) return false;
    if (bit(flags, 3) && !in.skip(20, what)) return false;
    if (bit(flags, 5) && !skipText(in, what)) return false;
    if (bit(flags, 9) && !in.skip(52, what)) return false;
    if (bit(flags, 10) && !in.skip(ref, what)) return false;
    if (bit(flags, 25) && !in.skip(2 * ref, what)) return false;
    // `set` is used for two separate flag bytes: the first says whether 10 bytes follow it, the
    // second, after a list of reference ids, whether two arrays follow.
    if (bit(flags, 11)) {
        std::uint8_t set = 0;
        if (!in.u8(set, what) || (set != 0 && !in.skip(ref + 4 + ref, what)) ||
            !skipItems(in, ref, what) || !in.u8(set, what))
            return false;
        if (set != 0) {
            std::uint32_t n = 0;
            // These two counts are plain 32-bit numbers. Widening comes before the multiplication,
            // since 0x40000000 * 4 would be 0 in 32 bits and skip nothing.
            if (!in.u32(n, what) || !in.skip(std::uint64_t{n} * 4, what) || !in.u32(n, what) ||
                !in.skip(std::uint64_t{n} * 4, what))
                return false;
        }
    }
    if (bit(flags, 24) && !in.skip(1, what)) return false;
    if (bit(flags, 12) && !in.skip(ref, what)) return false;
    return !bit(flags, 13) || in.skip(ref, what);
}

bool readPackages(Cursor& in, Described what) {
    std::uint32_t n = 0;
    if (!in.skip(ref, what) || !readCount(in, n, what)) return false;
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint32_t value = 0, m = 0;
        // `value` is read only to get past it: a vsval's width lies in its own first byte, so it
        // cannot be skipped as a fixed size. `m` counts single bytes.
        if (!in.skip(ref + 1, what) || !readCount(in, value, what) || !readCount(in, m, what) ||
            !in.skip(m, what))
            return false;
    }
    return true;
}

bool readRefGroups(Cursor& in, Described what) {
    std::uint32_t n = 0;
    // 14 bytes, then the groups. An empty group still takes 5: its 4 bytes and a one-byte count of
    // 0.
    if (!in.skip(11 + ref, what) || !readCount(in, n, what)) return false;
    for (std::uint32_t i = 0; i < n; ++i)
        if (!in.skip(4, what) || !skipItems(in, ref, what)) return false;
    return true;
}

bool readOptionalRecords(Cursor& in, Described what) {
    std::uint32_t n = 0;
    if (!readCount(in, n, what)) return false;
    for (std::uint32_t i = 0; i < n; ++i) {
        RefId id = 0;
        if (!in.refId(id, what)) return false;
        // An entry with id 0 is its 3 bytes alone. With an id it is 5 bytes when the number is
        // 0xFFFF, and 3 + 2 + 36 = 41 otherwise.
        if (id == 0) continue;
        std::uint16_t number = 0;
        if (!in.u16(number, what) || (number != 0xFFFF && !in.skip(36, what))) return false;
    }
    // These 4 bytes close the payload even when it has no entries.
    return in.skip(4, what);
}

bool readDisplayName(Cursor& in, ItemExtras& extras, Described what) {
    RefId a = 0, b = 0;
    std::uint32_t k = 0;
    if (!in.refId(a, what) || !in.refId(b, what) || !in.u32(k, what)) return false;
    // Otherwise the game builds the name itself: "Iron Sword (Fine)", a quest item's.
    if (a != 0 || b != 0 || k != 0xFFFFFFFEu) return true;
    // `named` follows the reading of the text, so a name cut short by the end of the data is not
    // taken as one.
    extras.named = in.text(extras.name, "the name the player gave the item");
    return extras.named;
}

// Gives false when the data ends inside the extra; `known` false for a layout not known.
bool readExtra(Cursor& in, std::uint8_t type, ItemExtras& extras, bool& known) {
    const auto what = [&] { return "the payload of extra type " + std::to_string(type); };
    const Layout layout = layouts.types[type];
    known = true;
    switch (layout.payload) {
        // Nothing has been read past the type byte here, and true is given because the data is not
        // at fault.
        case Payload::unknown:
            known = false;
            return true;
        case Payload::fixed:
            return in.skip(layout.size, what);
        case Payload::displayName:
            return readDisplayName(in, extras, what);
        case Payload::enchantment:
            // The flag is set only when both fields were there. After a cut the id may already be
            // filled in, so callers must go by `enchanted`, not by the id; poison works the same
            // way.
            extras.enchanted =
                in.refId(extras.enchantment, what) && in.u16(extras.maximumCharge, what);
            return extras.enchanted;
        case Payload::poison:
            extras.poisoned = in.refId(extras.poison, what) && in.u32(extras.doses, what);
            return extras.poisoned;
        case Payload::worn:
            extras.worn = Worn::yes;
            return true;
        case Payload::wornLeft:
            // Type 22 outranks 23 in either order: after 22 this leaves `yes` alone, and a 22 that
            // comes later overwrites `leftHand`.
            if (extras.worn == Worn::no) extras.worn = Worn::leftHand;
            return true;
        case Payload::count:
            extras.counted = in.u16(extras.count, what);
            return extras.counted;
        case Payload::charge:
            extras.charged = in.f32(extras.charge, what);
            return extras.charged;
        case Payload::aliases:
            return skipItems(in, ref + 4, what);
        // With id 0 the payload is these 3 bytes and the list goes on; with another id its length
        // cannot be told.
        case Payload::refThenUnknown: {
            RefId id = 0;
            if (!in.refId(id, what)) return false;
            known = id == 0;
            return true;
        }
        case Payload::refBytePairs:
            return skipItems(in, ref + 1, what);
        case Payload::character:
            return readCharacter(in, known, what);
        case Payload::packages:
            return readPackages(in, what);
        case Payload::eightByteItems:
            return skipItems(in, 8, what);
        case Payload::floats:
            return skipItems(in, 4, what);
        case Payload::textFiveRefs:
            return skipText(in, what) && in.skip(5 + 4 * ref, what);
        case Payload::refBytePairsAnd:
            return skipItems(in, ref + 1, what) && in.skip(ref + 1, what);
        case Payload::refGroups:
            return readRefGroups(in, what);
        case Payload::refEightBytes:
            return skipItems(in, ref + 8, what);
        case Payload::refFiveBytes:
            return skipItems(in, ref + 5, what);
        case Payload::pathPoints:
            // 12 + 3 + 12 + 3 + 1 = 31 bytes for each point, after the 19 skipped first.
            return in.skip(12 + ref + 4, what) && skipItems(in, 12 + ref + 12 + ref + 1, what);
        case Payload::refs:
            return skipItems(in, ref, what);
        case Payload::optionalRecords:
            return readOptionalRecords(in, what);
        case Payload::twoTexts:
            return in.skip(4 + ref, what) && skipText(in, what) && skipText(in, what) &&
                   in.skip(32, what);
        case Payload::counted32Pairs: {
            std::uint32_t n = 0;
            return in.u32(n, what) && in.skip(std::uint64_t{n} * (ref + 4), what);
        }
    }
    // Each Payload has a case that returns, so this is for a value added without one: it stops the
    // list instead of misreading it.
    known = false;
    return true;
}

}  // namespace

bool readCount(Cursor& in, std::uint32_t& out, Described what) {
    const std::size_t at = in.at();
    std::uint8_t first = 0;
    if (!in.u8(first, what)) return false;
    // The low two bits of the first byte are the width and the bits above them the value, so one
    // byte holds 0 to 63: 0x14 has width 0 and gives 5.
    switch (first & 3u) {
        case 0:
            out = first >> 2;
            return true;
        case 1: {
            std::uint8_t second = 0;
            if (!in.u8(second, what)) return false;
            // Up to 16383, low byte first: the bytes 0x91 0x01 make 0x0191, or 401, and without
            // the two width bits that is 100.
            out = static_cast<std::uint32_t>(first | second << 8) >> 2;
            return true;
        }
        case 2: {
            std::uint8_t rest[3] = {};
            for (std::uint8_t& byte : rest)
                if (!in.u8(byte, what)) return false;
            // Each byte is made unsigned before its shift, since a byte promoted to int and
            // shifted by 24 could reach the sign bit. The bytes 02 00 04 00 make 0x00040002, which
            // gives 65536.
            out = (first | static_cast<std::uint32_t>(rest[0]) << 8 |
                   static_cast<std::uint32_t>(rest[1]) << 16 |
                   static_cast<std::uint32_t>(rest[2]) << 24) >>
                  2;
            return true;
        }
        default:
            // The problem points at `at`, taken before the first byte was read, as the cursor has
            // moved on by now.
            in.problem(at, ProblemKind::notKnown,
                       "expected " + what.text() +
                           " of width 0, 1 or 2 (1, 2 or 4 bytes), found width 3 (first byte " +
                           filebytes::hex(first, 2) + "), which is not understood");
            return false;
    }
}

ListOutcome readExtraList(Cursor& in, ItemExtras& extras) {
    extras = ItemExtras{};
    std::uint32_t count = 0;
    if (!readCount(in, count, "the count of an extra-data list")) return {ListRead::cut};
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = in.at();
        std::uint8_t type = 0;
        if (!in.u8(type, [&] {
                return "the type of extra " + std::to_string(i + 1) + " of " +
                       std::to_string(count) + " of an extra-data list";
            }))
            return {ListRead::cut};
        bool known = true;
        // A false result is handled first, whatever `known` says. On either early return `extras`
        // keeps what the extras before this one gave.
        if (!readExtra(in, type, extras, known)) return {ListRead::cut};
        if (!known) return {ListRead::notUnderstood, type, at};
    }
    return {};
}

}  // namespace gamesave
