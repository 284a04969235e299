/*
 * Turns co-save contents into the file's bytes and back, and moves whole files between memory and
 * disk. Encoding works from the inside out: records become bytes first, because the block header
 * before them holds their total size, and the file header takes the block count. A writer that
 * collects its own record bytes can call the same pieces directly. Decoding leaves the parsing to
 * the inspector's reader and copies what it found into this side's types. No state is kept between
 * calls.
 */
#include "sim/extender/cosave_file.h"

#include <cstdio>
#include <string>
#include <utility>

#include "inspector/cosave/data_files.h"
#include "inspector/cosave/reader.h"
#include "inspector/filebytes/little_endian.h"

namespace sim {

using filebytes::put32;

CosaveRecord makeRecord(std::uint32_t type, std::uint32_t version, std::vector<std::uint8_t> data) {
    // Taken before the move below empties data.
    const auto length = static_cast<std::uint32_t>(data.size());
    return CosaveRecord{type, version, length, std::move(data)};
}

// The first match in file order wins if an id occurs twice. The pointer leads into blocks, so
// changing that vector can invalidate it.
const CosaveBlock* CosaveFile::block(std::uint32_t uniqueId) const {
    for (const CosaveBlock& candidate : blocks)
        if (candidate.uniqueId == uniqueId) return &candidate;
    return nullptr;
}

void appendRecord(std::vector<std::uint8_t>& out, const CosaveRecord& record) {
    put32(out, record.type);
    put32(out, record.version);
    put32(out, record.length);
    out.insert(out.end(), record.data.begin(), record.data.end());
}

// The byte length covers the record headers as well as their data: one record with 4 data bytes
// gives 12 + 4 = 16.
void appendBlock(std::vector<std::uint8_t>& out, std::uint32_t uniqueId, std::uint32_t recordCount,
                 const std::vector<std::uint8_t>& recordBytes) {
    put32(out, uniqueId);
    put32(out, recordCount);
    put32(out, static_cast<std::uint32_t>(recordBytes.size()));
    out.insert(out.end(), recordBytes.begin(), recordBytes.end());
}

// The signature is the constant, not a field of file, and the count is the caller's, so
// file.blocks is not looked at here.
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
        // A claimed count goes out in place of the real one, so a damaged block keeps its wrong
        // count when encoded again; its byte length still comes from the bytes present.
        appendBlock(
            out, block.uniqueId,
            block.claimedRecordCount.value_or(static_cast<std::uint32_t>(block.records.size())),
            records);
    }
    return out;
}

CosaveReading decodeCosave(const std::vector<std::uint8_t>& bytes) {
    const cosave::Reading read = cosave::readCosave(bytes);
    CosaveReading reading;
    reading.usable = read.isCosave;
    for (const cosave::Problem& problem : read.problems)
        reading.problems.push_back("at byte " + std::to_string(problem.offset) + ": " +
                                   problem.text);
    // Without a header the version fields keep CosaveFile's defaults, so they say nothing about
    // the bytes read.
    if (read.headerRead) {
        reading.file.formatVersion = read.header.formatVersion;
        reading.file.extenderVersion = read.header.extenderVersion;
        reading.file.runtimeVersion = read.header.runtimeVersion;
    }
    for (const cosave::Block& block : read.blocks) {
        CosaveBlock copy{block.uniqueId, {}};
        for (const cosave::Record& record : block.records) {
            const cosave::Bytes data = cosave::recordData(bytes, record);
            // Keeps the header's length even where data is shorter, and copies the data so that
            // the result does not depend on bytes.
            copy.records.push_back(
                {record.type, record.version, record.length, {data.begin(), data.end()}});
        }
        // Set only on a mismatch: a header claiming 3 records with 2 found stores 3.
        if (block.records.size() != block.recordCount) copy.claimedRecordCount = block.recordCount;
        reading.file.blocks.push_back(std::move(copy));
    }
    return reading;
}

std::vector<std::uint8_t> encodeModList(const std::vector<std::string>& names) {
    std::vector<std::uint8_t> out;
    out.push_back(static_cast<std::uint8_t>(names.size()));
    for (const std::string& name : names) {
        // Both the length field and the characters copied use this 16-bit value, so they agree;
        // 300 characters give the bytes 0x2C, 0x01.
        const auto length = static_cast<std::uint16_t>(name.size());
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.insert(out.end(), name.begin(), name.begin() + length);
    }
    return out;
}

std::vector<std::string> decodeModList(const std::vector<std::uint8_t>& data) {
    return cosave::readDataFileList(data, 0).names;
}

bool writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    // An empty vector may hold no buffer at all, which fwrite must not be handed.
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Closing comes first so that the file is closed even after a failed write; its result counts
    // because buffered bytes may reach the disk only then.
    return std::fclose(out) == 0 && written;
}

std::vector<std::uint8_t> readFileBytes(const std::string& path, bool* exists) {
    std::vector<std::uint8_t> bytes;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (exists != nullptr) *exists = in != nullptr;
    if (in == nullptr) return bytes;
    unsigned char chunk[4096];
    // A file of 10000 bytes arrives as 4096, 4096 and 1808 bytes; the next read gives 0 and ends
    // the loop.
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) != 0;)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(in);
    return bytes;
}

}  // namespace sim
