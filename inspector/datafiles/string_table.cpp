/*
 * Turns the bytes of one string table into a map from id to text. The count and data size at the
 * front fix where the entries end and the data block begins, and each entry is then followed to
 * its text. A table too short for its own entries yields no texts; past that point a fault costs
 * only the entry it is found in, and the loop goes on. Texts keep the file's bytes, with no code
 * page applied.
 */
#include "inspector/datafiles/string_table.h"

#include <algorithm>

#include "inspector/datafiles/texts.h"
#include "inspector/filebytes/hex.h"

namespace datafiles {

namespace {

using filebytes::get32;

constexpr std::size_t directoryStart = 8;
constexpr std::size_t entrySize = 8;

std::string number(std::uint64_t value) { return std::to_string(value); }

// Every problem of a string table goes through here, with its kind.
void report(StringTable& table, std::uint64_t offset, ProblemKind kind, std::string text) {
    table.problems.push_back({offset, kind, std::move(text)});
}

}  // namespace

std::optional<StringTableKind> stringTableKindOf(std::string_view fileName) {
    const std::string name = lowerAscii(fileName);
    if (name.ends_with(".strings")) return StringTableKind::strings;
    if (name.ends_with(".dlstrings")) return StringTableKind::dlstrings;
    if (name.ends_with(".ilstrings")) return StringTableKind::ilstrings;
    return std::nullopt;
}

StringTable readStringTable(filebytes::Bytes bytes, StringTableKind kind,
                            const std::unordered_set<std::uint32_t>* wanted) {
    StringTable table;
    if (bytes.size() < directoryStart) {
        report(table, 0, ProblemKind::fileEnds,
               "expected a string table's count and data size (8 bytes), the file " +
                   (bytes.empty() ? std::string("is empty")
                                  : "ends after " + byteCount(bytes.size())));
        return table;
    }
    table.count = get32(bytes, 0);
    const std::uint64_t dataSize = get32(bytes, 4);
    // Widened to 64 bits before multiplying: a count of 0x20000000 times 8 is 2^32, which in 32
    // bits would wrap to 0 and pass the check below.
    const std::uint64_t directoryEnd = directoryStart + std::uint64_t{table.count} * entrySize;
    if (directoryEnd > bytes.size()) {
        report(table, 0, ProblemKind::fileEnds,
               "expected " + number(table.count) + " entries (" +
                   byteCount(directoryEnd - directoryStart) +
                   ") after the count, the file ends after " +
                   byteCount(bytes.size() - directoryStart));
        return table;
    }
    const auto dataStart = static_cast<std::size_t>(directoryEnd);
    std::size_t dataEnd = bytes.size();
    // A data block cut short is reported but still read: its end stays at the end of the file, so
    // texts lying wholly in what is there are kept.
    if (dataSize > bytes.size() - dataStart) {
        report(table, 4, ProblemKind::fileEnds,
               "expected a data block of " + byteCount(dataSize) +
                   " after the entries, the file ends after " +
                   byteCount(bytes.size() - dataStart));
    } else {
        // Bytes after the stated block are left out, so no text can run on into them.
        dataEnd = dataStart + static_cast<std::size_t>(dataSize);
    }
    const filebytes::Bytes data = bytes.subspan(dataStart, dataEnd - dataStart);
    for (std::uint32_t i = 0; i < table.count; ++i) {
        const std::size_t entry = directoryStart + std::size_t{i} * entrySize;
        const std::uint32_t id = get32(bytes, entry);
        const std::uint32_t offset = get32(bytes, entry + 4);
        // Skipped before any check, so a faulty entry nobody wanted is not reported. Only texts
        // read successfully are in the map: when an id's first entry is faulty, a later one with
        // the same id can still supply its text.
        if ((wanted != nullptr && !wanted->contains(id)) || table.texts.contains(id)) continue;
        const std::string owner = "string " + number(id);
        // An offset equal to the size is refused too, as even an empty text needs its zero byte.
        if (offset >= data.size()) {
            report(table, entry + 4, ProblemKind::doesNotFit,
                   "expected the offset of " + owner + " inside the data block's " +
                       byteCount(data.size()) + ", found " + number(offset));
            continue;
        }
        filebytes::Bytes text = data.subspan(offset);
        if (kind != StringTableKind::strings) {
            if (text.size() < 4) {
                report(table, dataStart + offset, ProblemKind::doesNotFit,
                       "expected the length (4 bytes) of " + owner +
                           ", the data block ends after " + byteCount(text.size()));
                continue;
            }
            const std::uint64_t length = get32(text, 0);
            // The four length bytes are known to be there, so the subtraction cannot wrap. In a
            // text span of 10 bytes the length may be 6 at most.
            if (length > text.size() - 4) {
                report(table, dataStart + offset, ProblemKind::doesNotFit,
                       "expected the " + byteCount(length) + " of " + owner +
                           ", the data block ends after " + byteCount(text.size() - 4));
                continue;
            }
            text = text.subspan(4, static_cast<std::size_t>(length));
        }
        // The text stops at its first zero even if the length covers more: length 6 over "abc" and
        // three zeros gives "abc". A length of 0 leaves nothing to search and is reported as a
        // missing zero.
        const auto end = std::find(text.begin(), text.end(), std::uint8_t{0});
        if (end == text.end()) {
            report(table, dataStart + offset, ProblemKind::doesNotFit,
                   "expected the zero that ends " + owner + ", the " +
                       (kind == StringTableKind::strings ? "data block" : "text") + " ends first");
            continue;
        }
        table.texts.emplace(id, std::string(text.begin(), end));
    }
    // Entries may point anywhere in the data block, so problems found in entry order need not be
    // in offset order.
    sortByOffset(table.problems);
    return table;
}

}  // namespace datafiles
