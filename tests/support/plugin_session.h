// What every test that plays the game shares: one run of the game with the real plug-in, the
// banner every start writes, and the plug-in's co-save record as the file holds it. The capture
// fixture and the fire world build on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "sim/extender/cosave_file.h"
#include "sim/extender/extender_block.h"
#include "sim/scenario.h"
#include "tests/support/sigilward_entries.h"

namespace session {

inline const std::string banner =
    "Sigilward SKSE Plugin\nby Vessmoor\n\n"
    "{ Fixes player-enchanted items having inflated gold value }\n"
    "{ and draining higher amounts of charge after game reload }\n\n";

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

inline sim::CosaveRecord dataRecord(const std::vector<tests::SigilwardEntry>& entries) {
    return sim::makeRecord(tests::sigilwardRecordType, tests::sigilwardRecordVersion,
                           tests::encodeEntries(entries));
}

// A co-save as the script extender writes one: its own block, then the plug-in's block with
// these records.
inline sim::CosaveFile cosaveOf(std::vector<sim::CosaveRecord> records) {
    sim::CosaveFile file;
    file.blocks.push_back(sim::extenderBlock({"Skyrim.esm", "Update.esm"}));
    file.blocks.push_back({tests::sigilwardUniqueId, std::move(records)});
    return file;
}

// The entries of the one 'DATA' record version 1 of the plug-in's block; a failure when the
// block holds anything else or its length is no whole number of entries.
inline ::testing::AssertionResult savedEntries(const sim::CosaveFile& file,
                                               std::vector<tests::SigilwardEntry>& entries) {
    entries.clear();
    const sim::CosaveBlock* block = file.block(tests::sigilwardUniqueId);
    if (block == nullptr) return ::testing::AssertionFailure() << "no block for 'VSMR'";
    if (block->records.size() != 1)
        return ::testing::AssertionFailure() << block->records.size() << " records, not 1";
    const sim::CosaveRecord& record = block->records.front();
    if (record.type != tests::sigilwardRecordType ||
        record.version != tests::sigilwardRecordVersion)
        return ::testing::AssertionFailure()
               << std::hex << "record 0x" << record.type << " version " << record.version;
    if (record.length != record.data.size() || record.data.size() % tests::sigilwardEntrySize != 0)
        return ::testing::AssertionFailure()
               << "record length " << record.length << ", data " << record.data.size() << " bytes";
    entries = tests::decodeEntries(record.data);
    return ::testing::AssertionSuccess();
}

// The same entries, or none when the co-save holds no such record.
inline std::vector<tests::SigilwardEntry> savedEntriesOrNone(const sim::CosaveFile& file) {
    std::vector<tests::SigilwardEntry> entries;
    if (!savedEntries(file, entries)) entries.clear();
    return entries;
}

inline std::vector<sim::CosaveOp> operations(const std::vector<sim::CosaveCall>& calls) {
    std::vector<sim::CosaveOp> ops;
    for (const sim::CosaveCall& call : calls) ops.push_back(call.op);
    return ops;
}

}  // namespace session
