/*
 * Turns a plug-in's bytes into its header, a list of its top groups of five record types, and the
 * records in those groups. `readPlugin` reads the layout first, stepping from group header to
 * group header, and goes on to the records only if that walk came to its end. Bytes that are not
 * at hand stop or skip a step without a problem and leave the reading incomplete, to be run again
 * from the start. Contents that do not fit become problems, and what was read before them is kept.
 */
#include "inspector/datafiles/plugin.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>

#include "inspector/filebytes/hex.h"
#include "inspector/filebytes/problems.h"
#include "inspector/gamesave/inflate.h"

namespace datafiles {

namespace {

using filebytes::Bytes;
using filebytes::get16;
using filebytes::get32;

constexpr std::size_t recordHeaderSize = 24;
constexpr std::size_t groupHeaderSize = 24;
constexpr std::size_t subrecordHeaderSize = 6;
constexpr std::uint32_t groupType = typeCode("GRUP");
constexpr std::uint32_t longSizeType = typeCode("XXXX");
// This flag and the next are tested on the TES4 record, the two after them on the records inside
// groups.
constexpr std::uint32_t masterFlag = 0x1;
constexpr std::uint32_t localizedFlag = 0x80;
constexpr std::uint32_t deletedFlag = 0x20;
constexpr std::uint32_t compressedFlag = 0x00040000;
// zlib's deflate packs at most about 1032 to 1; a record whose stated inflated size could not
// come from its stream is not inflated, nor one above the largest a record of these types
// could hold.
constexpr std::uint64_t inflateRatioLimit = 1032;
// 64 MiB, 67108864 bytes: the most that `readRecord` sets aside for one record's inflated data.
constexpr std::uint64_t largestInflatedRecord = 64u << 20;

std::string number(std::uint64_t value) { return std::to_string(value); }
std::string quotedType(std::uint32_t code) {
    std::string text = typeName(code);
    text.insert(text.begin(), '"');
    text += '"';
    return text;
}

// Every problem of a plug-in goes through here, with its kind.
void report(std::vector<Problem>& problems, std::uint64_t offset, ProblemKind kind,
            std::string text) {
    problems.push_back({offset, kind, std::move(text)});
}

// Copies the bit pattern and does not convert the number: 0x3F800000 becomes 1.0.
float floatAt(Bytes bytes, std::size_t at) {
    const std::uint32_t bits = get32(bytes, at);
    float value = 0;
    static_assert(sizeof value == sizeof bits);
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Bytes after the first zero are dropped; a field without a zero is taken whole.
std::string zeroTerminated(Bytes field) {
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return std::string(field.begin(), end);
}

// Where a subrecord lies, for problems: its offset in the file, or, inside a compressed
// record's inflated data, the record's own offset with the place in words.
struct Place {
    // For plain data, where the record's data starts in the file; for inflated data, where the
    // record's header starts, since a place in inflated bytes has no file offset of its own.
    std::uint64_t fileOffset;
    bool inflated;
    std::size_t at;  // of the subrecord's header, in the record's (inflated) data

    // A subrecord 10 bytes into the data of a record at 1000 is reported at 1034 (1024 + 10) if
    // plain, and at 1000 if compressed.
    std::uint64_t offset() const { return inflated ? fileOffset : fileOffset + at; }
    std::string words() const {
        return inflated ? " (at byte " + number(at) + " of the record's inflated data)" : "";
    }
};

// `bytes` is a view into the record's data, which for a compressed record is a buffer local to
// `readRecord`. Whoever gets a Field has to copy what it keeps.
struct Field {
    std::uint32_t type;
    Bytes bytes;
    Place place;
};

// Walks the subrecords of a record's data, calling `use` with each; a subrecord cut short by
// the data's end is the last.
template <class Use>
void walkSubrecords(Bytes data, std::uint64_t dataOffset, bool inflated, const std::string& owner,
                    std::vector<Problem>& problems, Use&& use) {
    std::size_t at = 0;
    // Set by an XXXX subrecord for the header that follows it, so it has to outlive one turn of
    // the loop.
    std::optional<std::uint32_t> longSize;
    const auto place = [&](std::size_t where) { return Place{dataOffset, inflated, where}; };
    while (at < data.size()) {
        const Place here = place(at);
        if (data.size() - at < subrecordHeaderSize) {
            report(problems, here.offset(), ProblemKind::doesNotFit,
                   "expected a subrecord header (6 bytes) in " + owner + here.words() +
                       ", its data ends after " + byteCount(data.size() - at));
            return;
        }
        const std::uint32_t type = get32(data, at);
        // A subrecord's own size has 16 bits and ends at 65535. A longer one has an XXXX subrecord
        // in front whose 4 bytes give the real size, say 70000, and its own size field is then
        // ignored.
        const std::uint64_t size = longSize ? *longSize : get16(data, at + 4);
        // The long size counts for one subrecord only; left set, it would replace the sizes of all
        // that follow.
        longSize.reset();
        const std::size_t start = at + subrecordHeaderSize;
        // The header check above makes `start` at most `data.size()`, so the subtraction cannot
        // wrap. A subrecord that fails here is not passed to `use`, but those before it already
        // were.
        if (size > data.size() - start) {
            report(problems, here.offset(), ProblemKind::doesNotFit,
                   "expected the " + number(size) + " bytes of subrecord " + quotedType(type) +
                       " in " + owner + here.words() + ", its data ends after " +
                       byteCount(data.size() - start));
            return;
        }
        const Bytes bytes = data.subspan(start, static_cast<std::size_t>(size));
        if (type == longSizeType) {
            // With any other length `longSize` stays unset, and the next subrecord is read by its
            // own 16-bit size.
            if (size == 4)
                longSize = get32(bytes, 0);
            else
                report(problems, here.offset(), ProblemKind::doesNotFit,
                       "expected 4 bytes in an XXXX subrecord of " + owner + here.words() +
                           ", found " + byteCount(size));
        } else {
            use(Field{type, bytes, here});
        }
        at = start + static_cast<std::size_t>(size);
    }
}

// The fixed-size fields: a problem and false when the subrecord is shorter.
bool holds(const Field& field, std::size_t size, const std::string& owner,
           std::vector<Problem>& problems) {
    // A longer field is accepted and its further bytes are not looked at.
    if (field.bytes.size() >= size) return true;
    report(problems, field.place.offset(), ProblemKind::doesNotFit,
           "expected at least " + byteCount(size) + " in subrecord " + quotedType(field.type) +
               " of " + owner + field.place.words() + ", found " + byteCount(field.bytes.size()));
    return false;
}

// In a localized plug-in the field holds a string id, otherwise the text itself. If the id has not
// exactly 4 bytes, the result carries its offset but `present` is not set.
LocalText localText(const Field& field, bool localized, const std::string& owner,
                    std::vector<Problem>& problems) {
    LocalText text;
    text.offset = field.place.offset();
    if (!localized) {
        text.present = true;
        text.bytes = zeroTerminated(field.bytes);
        return text;
    }
    if (field.bytes.size() != 4) {
        report(problems, field.place.offset(), ProblemKind::doesNotFit,
               "expected a 4-byte string id in subrecord " + quotedType(field.type) + " of " +
                   owner + field.place.words() + " (the plug-in is localized), found " +
                   byteCount(field.bytes.size()));
        return text;
    }
    text.present = true;
    text.isId = true;
    text.id = get32(field.bytes, 0);
    return text;
}

// What a subrecord means depends on the record's type as well as its own: DATA is read only in
// effect records, ENIT only in potions. Subrecords not named here are passed over without a
// problem. One that comes twice overwrites the earlier value, except EFID, which adds an effect
// each time.
void readField(PluginRecord& record, const Field& field, bool localized, const std::string& owner,
               std::vector<Problem>& problems) {
    const std::uint32_t t = field.type;
    // Too short a field is reported and gives nullopt, so the member it was meant for keeps its
    // value.
    const auto id = [&]() -> std::optional<std::uint32_t> {
        if (!holds(field, 4, owner, problems)) return std::nullopt;
        return get32(field.bytes, 0);
    };
    if (t == typeCode("EDID")) {
        record.editorId = zeroTerminated(field.bytes);
    } else if (t == typeCode("FULL")) {
        record.name = localText(field, localized, owner, problems);
    } else if (record.type == effectType && t == typeCode("DNAM")) {
        record.description = localText(field, localized, owner, problems);
    } else if (record.type == effectType && t == typeCode("DATA")) {
        if (const auto flags = id()) record.effectFlags = *flags;
    } else if ((record.type == enchantmentType || record.type == potionType) &&
               t == typeCode("EFID")) {
        // Starts a new effect with its base effect alone; the numbers come with the EFIT that
        // follows.
        if (const auto effect = id()) record.effects.push_back({.baseEffect = *effect});
    } else if ((record.type == enchantmentType || record.type == potionType) &&
               t == typeCode("EFIT")) {
        if (record.effects.empty()) {
            report(problems, field.place.offset(), ProblemKind::doesNotFit,
                   "expected an EFID subrecord before EFIT in " + owner + field.place.words() +
                       ", found none");
        } else if (holds(field, 12, owner, problems)) {
            // EFIT does not name its effect: it belongs to the last EFID. EFID, EFIT, EFID, EFIT
            // therefore gives two filled effects, and the order of the subrecords must be kept.
            PluginEffect& effect = record.effects.back();
            effect.magnitude = floatAt(field.bytes, 0);
            effect.area = get32(field.bytes, 4);
            effect.duration = get32(field.bytes, 8);
        }
    } else if (record.type == potionType && t == typeCode("ENIT")) {
        // The flags are the second four bytes, so 8 are needed although the first four are not
        // used.
        if (holds(field, 8, owner, problems)) record.potionFlags = get32(field.bytes, 4);
    } else if ((record.type == weaponType || record.type == armourType) && t == typeCode("EITM")) {
        if (const auto enchantment = id()) record.enchantment = *enchantment;
    } else if ((record.type == weaponType || record.type == armourType) && t == typeCode("EAMT")) {
        if (holds(field, 2, owner, problems)) record.enchantmentAmount = get16(field.bytes, 0);
    } else if ((record.type == weaponType && t == typeCode("CNAM")) ||
               (record.type == armourType && t == typeCode("TNAM"))) {
        // Weapons name their template item in CNAM and armour in TNAM; both end up in the same
        // member.
        if (const auto item = id()) record.templateItem = *item;
    }
}

std::string recordWords(std::uint32_t type, std::uint32_t formId) {
    return "the " + typeName(type) + " record " + filebytes::hex8(formId);
}

// One record of a named group, its header at `at` in the group's bytes; false when it is not
// kept (deleted, of another type, or unreadable).
bool readRecord(Bytes record, std::uint64_t offset, std::uint32_t label, bool localized,
                PluginRecord& out, std::vector<Problem>& problems) {
    // The caller has checked that the 24 header bytes and all the data are in `record`. The size
    // at byte 4 is not read again, as the caller has already cut `record` to it.
    const std::uint32_t type = get32(record, 0);
    const std::uint32_t flags = get32(record, 8);
    const std::uint32_t formId = get32(record, 12);
    const std::string owner = recordWords(type, formId);
    if (type != label) {
        report(problems, offset, ProblemKind::notKnown,
               "expected a " + typeName(label) + " record in the " + typeName(label) +
                   " group, found a " + quotedType(type) + " record: skipped");
        return false;
    }
    // Deleted records are dropped without a problem, before their data is looked at.
    if ((flags & deletedFlag) != 0) return false;
    Bytes data = record.subspan(recordHeaderSize);
    // Declared outside the branch below because `data` views it until the subrecords have been
    // walked.
    ByteVector inflated;
    const bool compressed = (flags & compressedFlag) != 0;
    if (compressed) {
        const std::uint64_t dataOffset = offset + recordHeaderSize;
        if (data.size() < 4) {
            report(problems, dataOffset, ProblemKind::doesNotFit,
                   "expected the inflated size (4 bytes) of compressed " + owner +
                       ", its data holds " + byteCount(data.size()));
            return false;
        }
        const std::uint32_t inflatedSize = get32(data, 0);
        const Bytes stream = data.subspan(4);
        // Checked before the buffer is resized, so that a wrong size cannot claim memory. A stream
        // of 99 bytes may state at most 100 * 1032 = 103200 bytes.
        if (inflatedSize > largestInflatedRecord ||
            inflatedSize > (stream.size() + 1) * inflateRatioLimit) {
            report(problems, dataOffset, ProblemKind::doesNotFit,
                   "expected an inflated size that " + byteCount(stream.size()) +
                       " of zlib stream could hold in " + owner + ", found " +
                       number(inflatedSize));
            return false;
        }
        inflated.resize(inflatedSize);
        if (!gamesave::inflateZlib(stream, inflated)) {
            // The 4 bytes skipped are the inflated size, so the problem points at the stream
            // itself.
            report(problems, dataOffset + 4, ProblemKind::doesNotFit,
                   "expected a zlib stream inflating to " + byteCount(inflatedSize) + " in " +
                       owner + ", found " + byteCount(stream.size()) + " that do not");
            return false;
        }
        data = inflated;
    }
    // Reset only when the data is ready; every return of false comes before this and leaves `out`
    // as it was.
    out = PluginRecord{};
    out.type = type;
    out.formId = formId;
    out.offset = offset;
    walkSubrecords(data, compressed ? offset : offset + recordHeaderSize, compressed, owner,
                   problems,
                   [&](const Field& field) { readField(out, field, localized, owner, problems); });
    // Problems in subrecords do not drop the record: it is kept with the fields that could be
    // read.
    return true;
}

// The records of one named group, whose bytes from its header on are `group`. Gives the offset
// of a top group found inside it, where the walk over the top groups goes on.
std::optional<std::uint64_t> readGroupRecords(Bytes group, const TopGroup& top, bool localized,
                                              std::uint64_t fileSize,
                                              std::vector<PluginRecord>& records,
                                              std::vector<Problem>& problems) {
    const std::string name = typeName(top.label);
    // The group's bytes were clipped to the end of the file, so a record that does not fit is put
    // down to the file's end and not to the group's size.
    const bool cut = top.runsPastFile;
    const std::string ends = cut ? "the file ends" : "the " + name + " group ends";
    const ProblemKind cutKind = cut ? ProblemKind::fileEnds : ProblemKind::doesNotFit;
    std::size_t at = groupHeaderSize;
    while (at < group.size()) {
        const std::uint64_t offset = top.offset + at;
        const std::size_t left = group.size() - at;
        if (left < recordHeaderSize) {
            report(problems, offset, cutKind,
                   "expected a record header (24 bytes) in the " + name + " group, " + ends +
                       " after " + byteCount(left));
            return std::nullopt;
        }
        const std::uint32_t type = get32(group, at);
        // In a record this size counts the data alone, in a group it includes the 24-byte header.
        // A size of 40 therefore moves `at` by 64 past a record and by 40 past a group.
        const std::uint64_t size = get32(group, at + 4);
        if (type == groupType) {
            const std::int32_t kind = static_cast<std::int32_t>(get32(group, at + 12));
            // Type 0 marks a top group, which cannot lie inside another, so the size of the group
            // around it is too large. The records before it are kept, and the caller walks on from
            // its offset.
            if (kind == 0) {
                report(problems, top.offset + 4, ProblemKind::doesNotFit,
                       "expected the " + name + " group to end at byte " +
                           number(top.offset + top.size) + " as its size says, found the " +
                           typeName(get32(group, at + 8)) + " top group at byte " + number(offset) +
                           " inside it");
                return offset;
            }
            // A group inside a group of these types is not the game's layout: passed over.
            if (size < groupHeaderSize || size > left) {
                report(problems, offset + 4, cutKind,
                       "expected a group inside the " + name + " group of 24 to " + number(left) +
                           " bytes, found a size of " + number(size));
                return std::nullopt;
            }
            at += static_cast<std::size_t>(size);
            continue;
        }
        if (size > left - recordHeaderSize) {
            report(problems, offset + 4, cutKind,
                   "expected the " + number(size) + " bytes of " +
                       recordWords(type, get32(group, at + 12)) + ", " + ends + " after " +
                       byteCount(left - recordHeaderSize));
            return std::nullopt;
        }
        const auto length = static_cast<std::size_t>(recordHeaderSize + size);
        PluginRecord record;
        if (readRecord(group.subspan(at, length), offset, top.label, localized, record, problems))
            records.push_back(std::move(record));
        at += length;
    }
    // Reached when the bytes present end exactly on a record's or inner group's border, so nothing
    // above has reported the missing rest. The returns inside the loop have reported their own
    // problem.
    if (cut)
        report(problems, top.offset + 4, ProblemKind::fileEnds,
               "expected the " + name + " group's " + byteCount(top.size) + " from byte " +
                   number(top.offset) + ", the file ends after " +
                   byteCount(fileSize - top.offset) + " of them");
    return std::nullopt;
}

// The walk over the top groups from `from` on, as far as their headers are at hand.
void walkTopGroups(FileReads& reads, PluginLayout& layout, std::uint64_t from) {
    std::vector<Problem>& problems = layout.problems;
    const std::uint64_t size = reads.size();
    std::uint64_t at = from;
    while (at < size) {
        // This and the other breaks still set `walked`: the file's contents end the walk there,
        // and fetching more bytes would not change that.
        if (size - at < groupHeaderSize) {
            report(
                problems, at, ProblemKind::fileEnds,
                "expected a group header (24 bytes), the file ends after " + byteCount(size - at));
            break;
        }
        const std::optional<Bytes> header = reads.look(at, groupHeaderSize);
        // The header is not at hand yet. `walked` is not set here, so after a first walk
        // `readPlugin` does not go on to the records.
        if (!header) return;
        const std::uint32_t type = get32(*header, 0);
        const std::uint64_t groupSize = get32(*header, 4);
        const std::uint32_t label = get32(*header, 8);
        const auto kind = static_cast<std::int32_t>(get32(*header, 12));
        // Without the GRUP signature the next four bytes cannot be taken as a group's size, so
        // there is no way to find the header after this one.
        if (type != groupType) {
            report(problems, at, ProblemKind::notKnown,
                   "expected a top group (\"GRUP\") at byte " + number(at) + ", found " +
                       filebytes::quoted(header->first(4)) + ": the groups after it are not read");
            break;
        }
        // A smaller size would put the next header inside this one, and a size of 0 would repeat
        // the same header without end.
        if (groupSize < groupHeaderSize) {
            report(problems, at + 4, ProblemKind::doesNotFit,
                   "expected a group size of at least 24 bytes, its header's, found " +
                       number(groupSize) + ": the groups after it are not read");
            break;
        }
        // Its size is still good for stepping over it, so the walk goes on.
        if (kind != 0)
            report(problems, at + 12, ProblemKind::notKnown,
                   "expected a top group (group type 0), found group type " + number(kind) +
                       ": skipped");
        ++layout.topGroups;
        const bool pastFile = groupSize > size - at;
        if (kind == 0 && isNamedType(label)) {
            // A group that runs past the file is listed too, and its records are read as far as
            // they go. `readGroupRecords` then reports the cut; groups that are not listed are
            // reported just below.
            layout.namedGroups.push_back({label, at, groupSize, pastFile});
        } else if (pastFile) {
            report(problems, at + 4, ProblemKind::fileEnds,
                   "expected the " + typeName(label) + " group's " + byteCount(groupSize) +
                       " from byte " + number(at) + ", the file ends after " +
                       byteCount(size - at) + " of them");
        }
        if (pastFile) break;
        // The size includes the header: a group of 300 bytes at 500 is followed by the next header
        // at 800.
        at += groupSize;
    }
    layout.walked = true;
}

void readHeaderRecord(Bytes record, PluginLayout& layout) {
    PluginHeader& header = layout.header;
    const std::uint32_t flags = get32(record, 8);
    header.master = (flags & masterFlag) != 0;
    header.localized = (flags & localizedFlag) != 0;
    // The TES4 record starts at byte 0 of the file, so its data's file offset is the header size
    // itself.
    walkSubrecords(record.subspan(recordHeaderSize), recordHeaderSize, false, "the TES4 record",
                   layout.problems, [&](const Field& field) {
                       if (field.type == typeCode("HEDR")) {
                           // Leaves only this subrecord unread; the walk goes on to the masters.
                           if (!holds(field, 12, "the TES4 record", layout.problems)) return;
                           header.version = floatAt(field.bytes, 0);
                           header.recordCount = get32(field.bytes, 4);
                       } else if (field.type == typeCode("MAST")) {
                           header.masters.push_back(zeroTerminated(field.bytes));
                       }
                   });
}

}  // namespace

// The first letter is in the lowest byte, as in a little-endian read: "TES4" is 0x34534554.
// Unprintable bytes become '?', so the name has four characters for any code and can go into a
// message.
std::string typeName(std::uint32_t code) {
    std::string name(4, ' ');
    for (int i = 0; i < 4; ++i) {
        const auto c = static_cast<char>(code >> (8 * i) & 0xFF);
        name[static_cast<std::size_t>(i)] = c >= 0x20 && c < 0x7F ? c : '?';
    }
    return name;
}

// Decides which groups are fetched whole; the others are stepped over by their headers. A type
// added here also needs its subrecords handled in `readField`.
bool isNamedType(std::uint32_t code) {
    return code == effectType || code == enchantmentType || code == weaponType ||
           code == armourType || code == potionType;
}

PluginLayout readPluginLayout(FileReads& reads) {
    PluginLayout layout;
    std::vector<Problem>& problems = layout.problems;
    const std::uint64_t size = reads.size();
    const std::size_t shown = static_cast<std::size_t>(std::min<std::uint64_t>(size, 4));
    // Asks for no more than the file has, so that a file shorter than a header can still be judged
    // by its first bytes.
    const std::optional<Bytes> start =
        reads.look(0, static_cast<std::size_t>(std::min<std::uint64_t>(size, recordHeaderSize)));
    // Bytes not at hand leave `walked` false, while the returns after a problem below set it:
    // those files are finished with, and another run would find the same.
    if (!start) return layout;
    if (!filebytes::opensWith(*start, "TES4")) {
        report(problems, 0, ProblemKind::notKnown,
               "expected the signature \"TES4\" of a plug-in's header record, found " +
                   filebytes::quoted(start->first(shown)) + ": not a plug-in");
        layout.walked = true;
        return layout;
    }
    layout.isPlugin = true;
    if (size < recordHeaderSize) {
        report(problems, 0, ProblemKind::fileEnds,
               "expected the TES4 record's header (24 bytes), the file " +
                   (size == 0 ? std::string("is empty") : "ends after " + byteCount(size)));
        layout.walked = true;
        return layout;
    }
    const std::uint64_t dataSize = get32(*start, 4);
    // The size check above keeps this subtraction from wrapping.
    if (dataSize > size - recordHeaderSize) {
        report(problems, 4, ProblemKind::fileEnds,
               "expected the TES4 record's " + byteCount(dataSize) +
                   " of data, the file ends after " + byteCount(size - recordHeaderSize));
        layout.walked = true;
        return layout;
    }
    const auto recordSize = static_cast<std::size_t>(recordHeaderSize + dataSize);
    // Looked at again from byte 0, as `readHeaderRecord` needs the flags in the header along with
    // the data.
    const std::optional<Bytes> record = reads.look(0, recordSize);
    if (!record) return layout;
    readHeaderRecord(*record, layout);
    layout.headerRead = true;
    // The first top group follows directly: with 100 bytes of data it starts at 124.
    layout.header.groupsStart = recordSize;
    walkTopGroups(reads, layout, recordSize);
    return layout;
}

namespace {

// The part of the group that the file has: a group of 500 bytes at 900 in a file of 1000 gives
// 100. Listed groups start before the file's end, so the subtraction cannot wrap.
std::size_t presentSize(const TopGroup& group, std::uint64_t fileSize) {
    return static_cast<std::size_t>(std::min(group.size, fileSize - group.offset));
}

}  // namespace

bool wantNamedGroups(FileReads& reads, const PluginLayout& layout) {
    bool all = true;
    // `want` stands before `&& all` so that it is called for every group. The other way round, the
    // first group not at hand would keep the later ones from being asked for.
    for (const TopGroup& group : layout.namedGroups)
        all = reads.want(group.offset, presentSize(group, reads.size())) && all;
    return all;
}

std::vector<PluginRecord> readNamedGroups(FileReads& reads, PluginLayout& layout,
                                          std::vector<Problem>& problems) {
    std::vector<PluginRecord> records;
    // Index, not iterator: a walk resumed inside a group adds the groups after it.
    for (std::size_t i = 0; i < layout.namedGroups.size(); ++i) {
        // A copy, because `walkTopGroups` below may add to `namedGroups` and move its elements,
        // which would leave a reference dangling.
        const TopGroup group = layout.namedGroups[i];
        const std::optional<ByteVector> bytes =
            reads.take(group.offset, presentSize(group, reads.size()));
        // Groups that are at hand are still read when an earlier one is not.
        if (!bytes) continue;
        const std::optional<std::uint64_t> resumeAt = readGroupRecords(
            *bytes, group, layout.header.localized, reads.size(), records, problems);
        if (resumeAt) {
            walkTopGroups(reads, layout, *resumeAt);
            // The resumed walk reports into `layout.problems`. They are handed on and cleared at
            // once, so that a second resumed walk does not add them again.
            problems.insert(problems.end(), layout.problems.begin(), layout.problems.end());
            layout.problems.clear();
        }
    }
    return records;
}

PluginReading readPlugin(FileSource& source, const std::string& file,
                         std::vector<NeededRange>& needs) {
    FileReads reads(source, file, needs);
    PluginReading reading;
    reading.layout = readPluginLayout(reads);
    reading.problems = reading.layout.problems;
    // Has to be empty before `readNamedGroups`, which appends this list after a resumed walk and
    // would otherwise repeat the problems just copied.
    reading.layout.problems.clear();
    if (reading.layout.walked)
        reading.records = readNamedGroups(reads, reading.layout, reading.problems);
    // The layout's problems were added before the records' problems, although their places in the
    // file are mixed.
    sortByOffset(reading.problems);
    // False when any bytes were not at hand; `records` may then lack whole groups.
    reading.complete = !reads.missed();
    return reading;
}

}  // namespace datafiles
