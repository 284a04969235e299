// What the start-up, log and co-save tests share: one run of the game with the real plug-in,
// the banner every start writes, and co-save entries spelled out byte by byte, so a test
// states the on-disk layout itself rather than borrowing the plug-in's own record type.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "sim/cosave_file.h"
#include "sim/scenario.h"

namespace session {

inline const std::string banner =
    "Sigilward SKSE Plugin\nby Vessmoor\n\n"
    "{ Fixes player-enchanted items having inflated gold value }\n"
    "{ and draining higher amounts of charge after game reload }\n\n";

inline constexpr std::uint32_t dataType = 0x44415441;  // 'DATA'

// One run of the game: a world and an extender; the caller keeps the TempHome, so that two
// runs one after the other can share the same Documents folder.
struct GameRun {
    explicit GameRun(sim::HostOptions options = {}) : extender(options) {}

    ::testing::AssertionResult start() {
        if (extender.loadPlugin(sim::pluginPath())) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "plug-in did not start: " << extender.start().problem;
    }

    sim::GameWorld world;
    sim::ScriptExtender extender;
};

// The log with the banner taken off the front; a log that does not open with the banner comes
// back whole behind a marker, so the comparison that follows fails and shows it.
inline std::string afterBanner(const std::string& log) {
    if (log.compare(0, banner.size(), banner) == 0) return log.substr(banner.size());
    return "<no banner>" + log;
}

// One 20-byte entry of the plug-in's 'DATA' record.
struct Entry {
    std::uint32_t formId = 0;
    std::uint32_t costFlags = 0;
    std::uint32_t cost = 0;
    std::uint32_t conditionsCopied = 0;
    std::uint32_t baseFormId = 0;
    bool operator==(const Entry&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Entry& e) {
    return out << std::hex << "{formId 0x" << e.formId << ", costFlags 0x" << e.costFlags
               << ", cost 0x" << e.cost << ", copied " << e.conditionsCopied << ", base 0x"
               << e.baseFormId << "}" << std::dec;
}

inline void appendLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline std::vector<std::uint8_t> entryBytes(const std::vector<Entry>& entries) {
    std::vector<std::uint8_t> bytes;
    for (const Entry& e : entries)
        for (std::uint32_t field :
             {e.formId, e.costFlags, e.cost, e.conditionsCopied, e.baseFormId})
            appendLittleEndian(bytes, field);
    return bytes;
}

inline sim::CosaveRecord dataRecord(const std::vector<Entry>& entries) {
    return sim::makeRecord(dataType, 1, entryBytes(entries));
}

// A co-save holding only the plug-in's block with these records.
inline sim::CosaveFile cosaveOf(std::vector<sim::CosaveRecord> records) {
    sim::CosaveFile file;
    file.blocks.push_back({sim::sigilwardUniqueId, std::move(records)});
    return file;
}

// The entries of the one 'DATA' record version 1 of the plug-in's block; a failure when the
// block holds anything else or its length is no whole number of entries.
inline ::testing::AssertionResult savedEntries(const sim::CosaveFile& file,
                                               std::vector<Entry>& entries) {
    entries.clear();
    const sim::CosaveBlock* block = file.block(sim::sigilwardUniqueId);
    if (block == nullptr) return ::testing::AssertionFailure() << "no block for 'VSMR'";
    if (block->records.size() != 1)
        return ::testing::AssertionFailure() << block->records.size() << " records, not 1";
    const sim::CosaveRecord& record = block->records.front();
    if (record.type != dataType || record.version != 1)
        return ::testing::AssertionFailure()
               << std::hex << "record 0x" << record.type << " version " << record.version;
    if (record.length != record.data.size() || record.data.size() % 20 != 0)
        return ::testing::AssertionFailure()
               << "record length " << record.length << ", data " << record.data.size() << " bytes";
    for (std::size_t at = 0; at < record.data.size(); at += 20) {
        std::uint32_t fields[5] = {};
        for (int f = 0; f < 5; ++f)
            for (int b = 0; b < 4; ++b)
                fields[f] |= std::uint32_t{record.data[at + 4 * f + b]} << (8 * b);
        entries.push_back({fields[0], fields[1], fields[2], fields[3], fields[4]});
    }
    return ::testing::AssertionSuccess();
}

inline std::vector<sim::CosaveOp> operations(const std::vector<sim::CosaveCall>& calls) {
    std::vector<sim::CosaveOp> ops;
    for (const sim::CosaveCall& call : calls) ops.push_back(call.op);
    return ops;
}

}  // namespace session
