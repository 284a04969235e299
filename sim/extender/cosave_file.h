// The script extender's co-save file (<save name>.skse beside the game's save), in its on-disk
// layout, so a co-save written by one process loads in a later one and a dump tool can read
// it. Every field is a little-endian unsigned 32-bit number:
//   header, 20 bytes: "SKSE", format version 1, extender version, runtime version, block count
//   per plug-in, 12 bytes: unique id, record count, byte length of the rest of the block
//   per record, 12 bytes: type, version, data length; then the data
// The extender's own block (unique id 0) comes first, opening with its list of data files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "inspector/cosave/format.h"
#include "sim/extender/host_records.h"

namespace sim {

// The file's layout is the one the inspector's reader declares, on this side of the platform too.
inline constexpr std::uint32_t cosaveSignature = cosave::fileSignatureNumber;
inline constexpr std::uint32_t cosaveFormatVersion = cosave::knownFormatVersion;
inline constexpr std::uint32_t extenderVersion = 0x01070030;  // 1.7.3
inline constexpr std::uint32_t cosaveRuntimeVersion = 0x09200000;
inline constexpr std::uint32_t extenderUniqueId = cosave::extenderUniqueId;  // its own block
// The loaded data files, version 0: the first record of the extender's block.
inline constexpr std::uint32_t modListRecord = cosave::dataFileListType;
inline constexpr std::uint32_t modListVersion = cosave::dataFileListVersion;

struct CosaveRecord {
    std::uint32_t type = 0;
    std::uint32_t version = 0;
    // As the record's header says. A damaged co-save claims more than it holds: then data
    // is shorter, and reading the record gives only what data has.
    std::uint32_t length = 0;
    std::vector<std::uint8_t> data;
};

// A record whose header length is its data's.
CosaveRecord makeRecord(std::uint32_t type, std::uint32_t version, std::vector<std::uint8_t> data);

struct CosaveBlock {
    std::uint32_t uniqueId = 0;
    std::vector<CosaveRecord> records;
    // As the block's header says, when it is not the number of records (a damaged file).
    std::optional<std::uint32_t> claimedRecordCount{};
};

struct CosaveFile {
    std::uint32_t formatVersion = cosaveFormatVersion;
    std::uint32_t extenderVersion = sim::extenderVersion;
    std::uint32_t runtimeVersion = cosaveRuntimeVersion;
    std::vector<CosaveBlock> blocks;  // in file order

    // The block of that plug-in, or null.
    const CosaveBlock* block(std::uint32_t uniqueId) const;
};

// The file's bytes. Counts and the block length are taken from the contents; a record's
// header carries its `length`, followed by its data as it is.
std::vector<std::uint8_t> encodeCosave(const CosaveFile& file);

// The pieces of the file, for a writer that makes a block's bytes as it goes.
// The record's header (with its `length`), then its data as it is.
void appendRecord(std::vector<std::uint8_t>& out, const CosaveRecord& record);
void appendBlock(std::vector<std::uint8_t>& out, std::uint32_t uniqueId, std::uint32_t recordCount,
                 const std::vector<std::uint8_t>& recordBytes);
std::vector<std::uint8_t> encodeFileHeader(const CosaveFile& file, std::uint32_t blockCount);

struct CosaveReading {
    bool usable = false;  // false: no co-save header (too short, no "SKSE", format not 1)
    CosaveFile file;      // everything that could be read
    std::vector<std::string> problems;  // what was wrong, each with its offset in the file
};

// Reads whatever bytes it is given without reading past them, with the co-save reader the
// inspector uses (cosave/reader.h), walking the blocks as the extender does. A block or record
// cut short is kept with what there is: a record then has less data than `length`.
CosaveReading decodeCosave(const std::vector<std::uint8_t>& bytes);

// The extender's list of loaded data files, as its 'MODS' record version 0 holds it: an 8-bit
// count, then each name as a 16-bit length and its characters without a NUL. The decoder gives
// the names up to the first that the data does not hold whole.
std::vector<std::uint8_t> encodeModList(const std::vector<std::string>& names);
std::vector<std::string> decodeModList(const std::vector<std::uint8_t>& data);

// Whole files. readFileBytes gives an empty vector when the file cannot be read; exists says
// which it was.
bool writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> readFileBytes(const std::string& path, bool* exists = nullptr);

}  // namespace sim
