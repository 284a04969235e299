/*
 * Turns the bytes of one co-save into the facts that a report prints. inspectCosave parses the
 * file, then walks the blocks once: the owner of a block decides which one of its three detail
 * lists is filled, and the Sigilward totals grow as each block is done. Problems found inside
 * data-file lists join those of the parse and are sorted by offset once the walk is over. File
 * names stay raw bytes until the last step, because the code page is chosen from the names of all
 * blocks together.
 */
#include "inspector/inspection/cosave_inspection.h"

#include <algorithm>
#include <utility>

#include "inspector/cosave/format.h"
#include "inspector/filebytes/problems.h"

namespace tools {

namespace {

Owner ownerOf(std::uint32_t uniqueId) {
    if (uniqueId == cosave::extenderUniqueId) return Owner::extender;
    if (uniqueId == cosave::sigilwardUniqueId) return Owner::sigilward;
    return Owner::otherPlugin;
}

// Both type and version must match: a record of the same type with another version is folded into
// runs like any other and its data is not read.
bool isDataFileList(const cosave::Record& record) {
    return record.type == cosave::dataFileListType && record.version == cosave::dataFileListVersion;
}

// Only the last run is compared, so file order survives: types A, A, B, A give three runs of 2, 1
// and 1 records. A data-file list gets a run of its own and so also ends the run before it.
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

// Unlike the extender's runs, records need not be neighbours to be counted together: A, B, A gives
// A 2, B 1.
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
    // The walk goes on past a record that would stop Sigilward's load, so the records after it are
    // still described and their entries still counted.
    std::vector<SigilwardRecord> records;
    bool dataSeen = false;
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
            // With 47 bytes of data, 47 % 20 leaves 7 after two whole entries.
            facts.leftoverBytes = data.size() % cosave::sigilwardEntrySize;
            if (facts.leftoverBytes != 0)
                facts.reasons.push_back("the last " + cosave::byteCount(facts.leftoverBytes) +
                                        " are no whole 20-byte entry");
            // Tested before the flag is set, so the first 'DATA' version 1 record passes and each
            // later one gets the reason.
            if (dataSeen) facts.reasons.push_back("Sigilward writes one 'DATA' record, not two");
            // Asks the length in the header, not the size of the data obtained: a record that
            // claims bytes is not called empty.
            if (record.length == 0) facts.reasons.push_back("Sigilward writes no empty record");
            dataSeen = true;
        }
        records.push_back(std::move(facts));
    }
    return records;
}

// A record is flagged for its own reasons only. One with three entries, one of them impossible,
// and no reasons of its own adds 3 to entries, 1 to flaggedEntries and 0 to flaggedRecords.
void count(CosaveInspection& inspection, const BlockFacts& facts) {
    if (facts.owner != Owner::sigilward) return;
    ++inspection.sigilwardBlocks;
    for (const SigilwardRecord& record : facts.sigilwardRecords) {
        inspection.flaggedRecords += record.reasons.empty() ? 0 : 1;
        inspection.entries += record.entries.size();
        for (const FlaggedEntry& entry : record.entries)
            inspection.flaggedEntries += entry.reasons.empty() ? 0 : 1;
    }
}

// The names as the game wrote them, in its language's code page, made UTF-8.
void decodeNames(CosaveInspection& inspection, std::optional<gamesave::CodePage> given) {
    std::vector<RecordRun*> lists;
    std::vector<std::string_view> names;
    for (BlockFacts& facts : inspection.blocks)
        for (RecordRun& run : facts.runs)
            if (run.dataFiles) {
                lists.push_back(&run);
                names.insert(names.end(), run.dataFiles->names.begin(), run.dataFiles->names.end());
            }
    // The views in `names` point into the strings that the loop below overwrites, so the choice
    // has to be made before the first name is converted.
    inspection.codePage = given ? *given : gamesave::chooseCodePage(names);
    // Must run once per inspection: a second pass would take the UTF-8 bytes for code page text
    // and garble every non-ASCII name.
    for (RecordRun* run : lists)
        for (std::string& name : run->dataFiles->names)
            name = gamesave::utf8FromCodePage(name, inspection.codePage);
}

}  // namespace

bool CosaveInspection::runtimeIsSigilwards() const {
    return reading.header.runtimeVersion == cosave::sigilwardRuntime;
}

// The first list found in an extender block decides: if it has problems, or holds 4 names where 5
// were counted, the answer is null even when a later list is whole. The pointer leads into this
// inspection and lasts no longer than its blocks.
const cosave::DataFileList* CosaveInspection::dataFiles() const {
    for (const BlockFacts& facts : blocks) {
        if (facts.owner != Owner::extender) continue;
        for (const RecordRun& run : facts.runs)
            if (run.dataFiles) {
                const cosave::DataFileList& list = *run.dataFiles;
                const bool whole = list.problems.empty() && list.names.size() == list.counted;
                return whole ? &list : nullptr;
            }
    }
    return nullptr;
}

CosaveInspection inspectCosave(std::string fileName, cosave::Bytes file,
                               std::optional<gamesave::CodePage> codePage) {
    CosaveInspection inspection;
    inspection.fileName = std::move(fileName);
    inspection.reading = cosave::readCosave(file);
    inspection.signatureFound = filebytes::opensWith(file, cosave::fileSignature);
    // A copy, so reading.problems keeps what the parse alone found while this list also takes in
    // the data-file lists' problems.
    inspection.problems = inspection.reading.problems;
    for (const cosave::Block& block : inspection.reading.blocks) {
        BlockFacts facts;
        facts.number = inspection.blocks.size() + 1;
        facts.block = block;
        facts.owner = ownerOf(block.uniqueId);
        if (facts.owner == Owner::extender)
            facts.runs = extenderRuns(file, block, inspection.problems);
        else if (facts.owner == Owner::sigilward)
            facts.sigilwardRecords = sigilwardRecords(file, block);
        else
            facts.types = typeTally(block);
        // Has to come after the block's records are filled in and before `facts` is moved from.
        count(inspection, facts);
        inspection.blocks.push_back(std::move(facts));
    }
    filebytes::sortByOffset(inspection.problems);
    decodeNames(inspection, codePage);
    return inspection;
}

}  // namespace tools
