/*
 * Converts a co-save between blocks of records in memory and little-endian bytes, and packs lists
 * of names in a smaller format of their own. Encoding works from the inside out: a block's records
 * go into a separate buffer first, because the block header before them states their total size.
 * Decoding follows the same nesting with one cursor for the file and one for each block, both over
 * the same bytes. Damage past the file header is noted as text in the reading, next to whatever
 * could still be read.
 */
#include "sim/cosave_file.h"

#include <cstdio>

namespace sim {

namespace {

// Five 32-bit fields: signature, three versions and the block count.
constexpr std::size_t headerSize = 20;

// Lowest byte first, whatever the host's byte order: 0x00000114 becomes 14 01 00 00.
void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A cursor that never reads past the end it was given.
struct Reader {
    const std::vector<std::uint8_t>& bytes;
    std::size_t at;
    std::size_t end;

    // Unsigned, so `at` must not pass `end`, or the difference would wrap to a huge size.
    std::size_t left() const { return end - at; }
    // With fewer than four bytes left it returns false and changes neither the value nor the
    // position.
    bool get32(std::uint32_t& value) {
        if (left() < 4) return false;
        value = 0;
        for (int shift = 0; shift < 32; shift += 8)
            value |= static_cast<std::uint32_t>(bytes[at++]) << shift;
        return true;
    }
};

std::string hex(std::uint32_t value) {
    char text[12];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

// The count comes from the file and merely bounds the loop: each round uses up at least the 12
// header bytes, so a count that is too high ends at the first incomplete header.
void readRecords(Reader& block, std::uint32_t count, CosaveBlock& into,
                 std::vector<std::string>& problems) {
    for (std::uint32_t r = 0; r < count; ++r) {
        CosaveRecord record;
        if (!block.get32(record.type) || !block.get32(record.version) ||
            !block.get32(record.length)) {
            problems.push_back("block " + hex(into.uniqueId) + ": record " + std::to_string(r) +
                               " of " + std::to_string(count) + " has no complete header");
            return;
        }
        // A record that claims 100 bytes where 40 are left keeps length 100 but gets 40 bytes of
        // data, so the caller can still see the mismatch.
        const std::size_t available = record.length < block.left() ? record.length : block.left();
        if (available < record.length)
            problems.push_back("block " + hex(into.uniqueId) + ": record " + std::to_string(r) +
                               " claims " + std::to_string(record.length) + " bytes, holds " +
                               std::to_string(available));
        // Positions count from the start of the whole file, since a block's cursor shares the
        // file's byte vector.
        record.data.assign(block.bytes.begin() + static_cast<std::ptrdiff_t>(block.at),
                           block.bytes.begin() + static_cast<std::ptrdiff_t>(block.at + available));
        block.at += available;
        into.records.push_back(std::move(record));
    }
    if (block.left() != 0)
        problems.push_back("block " + hex(into.uniqueId) + ": " + std::to_string(block.left()) +
                           " bytes after its last record");
}

}  // namespace

CosaveRecord makeRecord(std::uint32_t type, std::uint32_t version, std::vector<std::uint8_t> data) {
    // The size is taken before the data is moved away.
    const auto length = static_cast<std::uint32_t>(data.size());
    return CosaveRecord{type, version, length, std::move(data)};
}

const CosaveBlock* CosaveFile::block(std::uint32_t uniqueId) const {
    // The first of several blocks with the same id wins. The pointer leads into `blocks` and lasts
    // only until that vector changes.
    for (const CosaveBlock& candidate : blocks)
        if (candidate.uniqueId == uniqueId) return &candidate;
    return nullptr;
}

void appendLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value) { put32(out, value); }

void appendRecord(std::vector<std::uint8_t>& out, const CosaveRecord& record) {
    put32(out, record.type);
    put32(out, record.version);
    // Writes the length the record states, not the size of its data, so a record whose two
    // disagree is encoded that way.
    put32(out, record.length);
    out.insert(out.end(), record.data.begin(), record.data.end());
}

void appendBlock(std::vector<std::uint8_t>& out, std::uint32_t uniqueId, std::uint32_t recordCount,
                 const std::vector<std::uint8_t>& recordBytes) {
    put32(out, uniqueId);
    put32(out, recordCount);
    put32(out, static_cast<std::uint32_t>(recordBytes.size()));
    out.insert(out.end(), recordBytes.begin(), recordBytes.end());
}

std::vector<std::uint8_t> encodeFileHeader(const CosaveFile& file, std::uint32_t blockCount) {
    std::vector<std::uint8_t> out;
    put32(out, cosaveSignature);
    put32(out, file.formatVersion);
    put32(out, file.extenderVersion);
    put32(out, file.runtimeVersion);
    put32(out, blockCount);
    return out;
}

std::vector<std::uint8_t> encodeCosave(const CosaveFile& file) {
    std::vector<std::uint8_t> out =
        encodeFileHeader(file, static_cast<std::uint32_t>(file.blocks.size()));
    for (const CosaveBlock& block : file.blocks) {
        std::vector<std::uint8_t> records;
        for (const CosaveRecord& record : block.records) appendRecord(records, record);
        // A claimed record count replaces the real one in the header, while the byte length still
        // comes from the encoded records. With two records and a claim of 5, the header says 5
        // over the bytes of two.
        appendBlock(
            out, block.uniqueId,
            block.claimedRecordCount.value_or(static_cast<std::uint32_t>(block.records.size())),
            records);
    }
    return out;
}

CosaveReading decodeCosave(const std::vector<std::uint8_t>& bytes) {
    CosaveReading reading;
    Reader file{bytes, 0, bytes.size()};
    std::uint32_t signature = 0, blockCount = 0;
    if (bytes.size() < headerSize) {
        reading.problems.push_back("shorter than the 20-byte header");
        return reading;
    }
    // The size check above guarantees these five reads succeed, so their results are not tested.
    file.get32(signature);
    file.get32(reading.file.formatVersion);
    file.get32(reading.file.extenderVersion);
    file.get32(reading.file.runtimeVersion);
    file.get32(blockCount);
    if (signature != cosaveSignature) {
        reading.problems.push_back("no \"SKSE\" signature");
        return reading;
    }
    if (reading.file.formatVersion != cosaveFormatVersion) {
        reading.problems.push_back("format version " + std::to_string(reading.file.formatVersion) +
                                   " is not 1");
        return reading;
    }
    // Set once signature and format version match; problems found from here on leave it true.
    reading.usable = true;
    for (std::uint32_t b = 0; b < blockCount; ++b) {
        CosaveBlock block;
        std::uint32_t recordCount = 0, length = 0;
        if (!file.get32(block.uniqueId) || !file.get32(recordCount) || !file.get32(length)) {
            reading.problems.push_back("block " + std::to_string(b) + " of " +
                                       std::to_string(blockCount) + " has no complete header");
            break;
        }
        // The length is compared with what is left rather than added to the position first, as
        // that sum could wrap in 32 bits. At position 32 with 50 bytes left, a claim of 80 gives
        // an end of 82.
        Reader inBlock{bytes, file.at, file.at + (length < file.left() ? length : file.left())};
        if (inBlock.end - inBlock.at < length)
            reading.problems.push_back("block " + hex(block.uniqueId) + " claims " +
                                       std::to_string(length) + " bytes, the file holds " +
                                       std::to_string(inBlock.end - inBlock.at));
        readRecords(inBlock, recordCount, block, reading.problems);
        // The next block starts at this one's stated end, however far its records were read, so a
        // bad record does not shift the blocks after it.
        file.at = inBlock.end;
        reading.file.blocks.push_back(std::move(block));
    }
    if (file.left() != 0)
        reading.problems.push_back(std::to_string(file.left()) + " bytes after the last block");
    return reading;
}

// One count byte, then for each name a 16-bit length, low byte first, and its characters without a
// terminator: "A.esm" alone gives 01 05 00 41 2E 65 73 6D.
std::vector<std::uint8_t> encodeModList(const std::vector<std::string>& names) {
    std::vector<std::uint8_t> out;
    out.push_back(static_cast<std::uint8_t>(names.size()));
    for (const std::string& name : names) {
        const auto length = static_cast<std::uint16_t>(name.size());
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.insert(out.end(), name.begin(), name.begin() + length);
    }
    return out;
}

std::vector<std::string> decodeModList(const std::vector<std::uint8_t>& data) {
    std::vector<std::string> names;
    if (data.empty()) return names;
    std::size_t at = 1;
    // `at` stays within the data because each advance is checked first, so the subtraction cannot
    // wrap. A list cut short yields the whole names before the cut, with no error.
    for (unsigned i = 0; i < data[0] && data.size() - at >= 2; ++i) {
        const std::size_t length = data[at] | static_cast<std::size_t>(data[at + 1]) << 8;
        at += 2;
        if (data.size() - at < length) break;
        names.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(at),
                           data.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    }
    return names;
}

bool writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose comes first so that the file is closed even after a short write. Its result counts
    // too, since buffered bytes may reach the disk only then.
    return std::fclose(out) == 0 && written;
}

std::vector<std::uint8_t> readFileBytes(const std::string& path, bool* exists) {
    std::vector<std::uint8_t> bytes;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened and an empty one both return no bytes; `exists`, which may be
    // null, tells them apart.
    if (exists != nullptr) *exists = in != nullptr;
    if (in == nullptr) return bytes;
    unsigned char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) != 0;)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(in);
    return bytes;
}

}  // namespace sim
