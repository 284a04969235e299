/*
 * Turns a co-save's bytes into an Inspection, and an Inspection into a one-line summary. inspect
 * has the file split into blocks, then gathers facts by each block's owner: runs of records for
 * the extender, judged records and entries for Sigilward, a tally of types for other plugins.
 * Sigilward's totals are added up block by block, and summaryLine only reads them, so it needs an
 * Inspection that inspect has filled.
 */
#include "inspector/report/inspection.h"

#include <algorithm>
#include <utility>

#include "inspector/cosave/format.h"

namespace tools {

namespace {

Owner ownerOf(std::uint32_t uniqueId) {
    if (uniqueId == cosave::extenderUniqueId) return Owner::extender;
    if (uniqueId == cosave::sigilwardUniqueId) return Owner::sigilward;
    return Owner::otherPlugin;
}

// Both type and version must match. A list of another version is treated as an ordinary record and
// its contents are not read.
bool isDataFileList(const cosave::Record& record) {
    return record.type == cosave::dataFileListType && record.version == cosave::dataFileListVersion;
}

// Folds neighbouring records of one type and version into a run, keeping file order. Only the last
// run is looked at, so records A, A, B, A of one version give three runs, of 2, 1 and 1 records. A
// data file list always gets a run of its own, and its problems are also added to the caller's.
std::vector<RecordRun> extenderRuns(cosave::Bytes file, const cosave::Block& block,
                                    std::vector<cosave::Problem>& problems) {
    std::vector<RecordRun> runs;
    for (const cosave::Record& record : block.records) {
        if (isDataFileList(record)) {
            RecordRun run{record.type, record.version, record.headerOffset, 1, record.length, {}};
            run.dataFiles =
                cosave::readDataFileList(cosave::recordData(file, record), record.dataOffset);
            problems.insert(problems.end(), run.dataFiles->problems.begin(),
                            run.dataFiles->problems.end());
            runs.push_back(std::move(run));
            continue;
        }
        if (!runs.empty() && !runs.back().dataFiles && runs.back().type == record.type &&
            runs.back().version == record.version) {
            ++runs.back().records;
            runs.back().bytes += record.length;
            continue;
        }
        runs.push_back({record.type, record.version, record.headerOffset, 1, record.length, {}});
    }
    return runs;
}

// Counts records by type wherever they stand in the block, in order of first appearance: A, B, A
// gives A 2 and B 1.
std::vector<TypeCount> typeTally(const cosave::Block& block) {
    std::vector<TypeCount> types;
    for (const cosave::Record& record : block.records) {
        auto seen = std::find_if(types.begin(), types.end(),
                                 [&](const TypeCount& t) { return t.type == record.type; });
        if (seen == types.end())
            types.push_back({record.type, 1});
        else
            ++seen->records;
    }
    return types;
}

// Sigilward reads its block's records in order and stops at the first that is not 'DATA'
// version 1; it writes one such record, and nothing when it has no entries.
std::vector<SigilwardRecord> sigilwardRecords(cosave::Bytes file, const cosave::Block& block) {
    std::vector<SigilwardRecord> records;
    bool dataSeen = false;
    // The loop goes on past a record at which Sigilward's load would stop, so entries after it are
    // still listed and counted.
    for (const cosave::Record& record : block.records) {
        SigilwardRecord facts{record, false, {}, 0, {}};
        if (record.type != cosave::sigilwardRecordType) {
            facts.reasons.push_back("not a record of Sigilward's: its load stops here");
        } else if (record.version != cosave::sigilwardRecordVersion) {
            facts.reasons.push_back("Sigilward reads 'DATA' version 1 only: its load stops here");
        } else {
            facts.holdsEntries = true;
            const cosave::Bytes data = cosave::recordData(file, record);
            for (const cosave::EnchantmentEntry& entry :
                 cosave::readEnchantmentEntries(data, record.dataOffset))
                facts.entries.push_back({entry, cosave::impossibleEntryReasons(entry)});
            // Bytes after the last whole entry: 47 bytes of data hold two 20-byte entries and
            // leave 7.
            facts.leftoverBytes = data.size() % cosave::sigilwardEntrySize;
            if (facts.leftoverBytes != 0)
                facts.reasons.push_back("the last " + cosave::byteCount(facts.leftoverBytes) +
                                        " are no whole 20-byte entry");
            if (dataSeen) facts.reasons.push_back("Sigilward writes one 'DATA' record, not two");
            // An empty record leaves no bytes over, so the check above does not catch it and it
            // needs its own.
            if (record.length == 0) facts.reasons.push_back("Sigilward writes no empty record");
            dataSeen = true;
        }
        records.push_back(std::move(facts));
    }
    return records;
}

// Needs the reasons already filled in, so it must run after sigilwardRecords and before the facts
// are moved away.
void count(Inspection& inspection, const BlockFacts& facts) {
    if (facts.owner != Owner::sigilward) return;
    ++inspection.sigilwardBlocks;
    for (const SigilwardRecord& record : facts.sigilwardRecords) {
        // A record counts once however many reasons it has. Its flagged entries are counted apart,
        // so a record with none of its own reasons may still hold flagged entries.
        inspection.flaggedRecords += record.reasons.empty() ? 0 : 1;
        inspection.entries += record.entries.size();
        for (const FlaggedEntry& entry : record.entries)
            inspection.flaggedEntries += entry.reasons.empty() ? 0 : 1;
    }
}

}  // namespace

bool Inspection::runtimeIsSigilwards() const {
    return reading.header.runtimeVersion == cosave::sigilwardRuntime;
}

Inspection inspect(std::string fileName, cosave::Bytes file) {
    Inspection inspection;
    inspection.fileName = std::move(fileName);
    inspection.reading = cosave::readCosave(file);
    // A copy, because extenderRuns adds the data file list's problems to it; reading.problems
    // stays as the reader left it.
    inspection.problems = inspection.reading.problems;
    for (const cosave::Block& block : inspection.reading.blocks) {
        BlockFacts facts;
        // Numbers start at 1, and this relies on the block being pushed only at the end of the
        // loop.
        facts.number = inspection.blocks.size() + 1;
        facts.block = block;
        facts.owner = ownerOf(block.uniqueId);
        if (facts.owner == Owner::extender)
            facts.runs = extenderRuns(file, block, inspection.problems);
        else if (facts.owner == Owner::sigilward)
            facts.sigilwardRecords = sigilwardRecords(file, block);
        else
            facts.types = typeTally(block);
        count(inspection, facts);
        inspection.blocks.push_back(std::move(facts));
    }
    // The data file list's problems were appended after the reader's, so they are put back in file
    // order here. The sort is stable to keep problems at one offset in the order they were found.
    std::stable_sort(
        inspection.problems.begin(), inspection.problems.end(),
        [](const cosave::Problem& a, const cosave::Problem& b) { return a.offset < b.offset; });
    return inspection;
}

std::string summaryLine(const Inspection& inspection) {
    const std::size_t problems = inspection.problems.size();
    if (!inspection.reading.isCosave)
        return "not a co-save the script extender reads (" +
               cosave::plural(problems, "problem", "problems") + ")";
    std::string line =
        inspection.sound()
            ? "sound co-save, " + cosave::plural(inspection.blocks.size(), "block", "blocks")
            : "damaged co-save (" + cosave::plural(problems, "problem", "problems") + "), " +
                  cosave::plural(inspection.blocks.size(), "block", "blocks") + " read";
    // This must come before the next test: a damaged co-save may have lost Sigilward's block, so
    // only a sound one allows the conclusion that there was none.
    if (inspection.sigilwardBlocks == 0 && !inspection.sound())
        return line + "; no block of Sigilward's read";
    if (inspection.sigilwardBlocks == 0)
        return line +
               "; no block of Sigilward's: it had nothing to keep in this save, or was "
               "not installed";
    line += "; Sigilward's block holds " + cosave::plural(inspection.entries, "entry", "entries");
    if (inspection.sigilwardBlocks > 1)
        line += " in " + std::to_string(inspection.sigilwardBlocks) + " blocks";
    // With 12 entries, 2 of them flagged, in one block with one flagged record, the line ends
    // "holds 12 entries, 2 flagged; 1 record flagged".
    line += inspection.flaggedEntries == 0
                ? std::string(", none flagged")
                : ", " + std::to_string(inspection.flaggedEntries) + " flagged";
    if (inspection.flaggedRecords != 0)
        line += "; " + cosave::plural(inspection.flaggedRecords, "record", "records") + " flagged";
    return line;
}

}  // namespace tools
