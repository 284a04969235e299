/*
 * Builds the JSON object for a pair's co-save, from the general to the particular: the file as
 * found on disk, then its header, data files, blocks and totals. cosaveJson drives it and has
 * blockJson write each block, whose contents blockContents gathers from the record functions. The
 * values are copied from the inspection rather than worked out from bytes again.
 */
#include "inspector/json_report/cosave_json_report.h"

#include <string>
#include <vector>

#include "inspector/cosave/format.h"
#include "inspector/wording/verdict_words.h"

namespace tools {

namespace {

using cosave::hex8;

// There is no default case, so that a compiler can point out an owner added later; the return
// after the switch serves otherPlugin.
const char* ownerName(Owner owner) {
    switch (owner) {
        case Owner::extender:
            return "extender";
        case Owner::sigilward:
            return "sigilward";
        case Owner::otherPlugin:
            break;
    }
    return "other";
}

// A record's type as its four characters and in hexadecimal, the first members of its object.
Json typed(std::uint32_t type) {
    return {{"type", jsonText(cosave::fourCharacters(type))}, {"typeHex", hex8(type)}};
}

Json headerJson(const CosaveInspection& inspection) {
    const cosave::Reading& reading = inspection.reading;
    // Null in place of the object tells that no header was read, where zeros could pass for real
    // values.
    if (!reading.headerRead) return nullptr;
    const cosave::FileHeader& header = reading.header;
    return {
        {"formatVersion", header.formatVersion},
        {"extenderVersion", hex8(header.extenderVersion)},
        {"extender", cosave::extenderVersionText(header.extenderVersion)},
        {"runtimeVersion", hex8(header.runtimeVersion)},
        {"runtimeIsSigilwards", inspection.runtimeIsSigilwards()},
        {"blockCount", header.blockCount},
    };
}

Json runJson(const RecordRun& run) {
    Json json = typed(run.type);
    json["version"] = run.version;
    json["offset"] = run.offset;
    json["records"] = run.records;
    json["bytes"] = run.bytes;
    // These two members exist only for a run that carries a data file list. The count is written
    // from its own field and not from the number of names, so that the two can be compared.
    if (run.dataFiles) {
        json["dataFileCount"] = run.dataFiles->counted;
        json["dataFiles"] = jsonTexts(run.dataFiles->names);
    }
    return json;
}

Json sigilwardRecordJson(const SigilwardRecord& facts) {
    const cosave::Record& record = facts.record;
    Json json = typed(record.type);
    json["version"] = record.version;
    json["offset"] = record.headerOffset;
    json["length"] = record.length;
    // Written apart from length, so that a difference between the two shows.
    json["lengthInFile"] = record.presentLength;
    json["holdsEntries"] = facts.holdsEntries;
    Json entries = Json::array();
    for (const FlaggedEntry& entry : facts.entries) entries.push_back(entryJson(entry));
    json["entries"] = std::move(entries);
    json["leftoverBytes"] = facts.leftoverBytes;
    // Follows from the reasons: true exactly when there is at least one to list.
    json["flagged"] = !facts.reasons.empty();
    json["flaggedReasons"] = jsonTexts(facts.reasons);
    return json;
}

// Gathers up to three kinds of object into one array, in a fixed order: runs, Sigilward's records,
// then counts by type. An empty list adds nothing, so a block with none of them gives an empty
// array.
Json blockContents(const BlockFacts& facts) {
    Json records = Json::array();
    for (const RecordRun& run : facts.runs) records.push_back(runJson(run));
    for (const SigilwardRecord& record : facts.sigilwardRecords)
        records.push_back(sigilwardRecordJson(record));
    for (const TypeCount& counted : facts.types) {
        Json type = typed(counted.type);
        type["records"] = counted.records;
        records.push_back(std::move(type));
    }
    return records;
}

Json blockJson(const BlockFacts& facts) {
    const cosave::Block& block = facts.block;
    Json json = {
        {"number", facts.number},
        {"offset", block.headerOffset},
        {"uniqueId", hex8(block.uniqueId)},
        {"uniqueIdText", jsonText(cosave::fourCharacters(block.uniqueId))},
        {"owner", ownerName(facts.owner)},
        {"recordCount", block.recordCount},
        {"recordsRead", block.records.size()},
        {"length", block.length},
        {"lengthInFile", block.presentLength},
    };
    // The key depends on the owner: another plugin's block has recordTypes and no records member,
    // so whoever reads the document must look for the right one.
    json[facts.owner == Owner::otherPlugin ? "recordTypes" : "records"] = blockContents(facts);
    return json;
}

}  // namespace

Json cosaveJson(const PairInspection& pair) {
    Json json = fileOnDiskJson(pair.cosaveFile, cosaveState(pair), cosaveStateText(pair));
    // Without an inspection the object ends with what fileOnDiskJson gave, and the members below
    // are left out rather than set to null.
    if (!pair.cosave) return json;
    const CosaveInspection& inspection = *pair.cosave;
    json["fileSize"] = inspection.reading.fileSize;
    json["sound"] = inspection.sound();
    json["isCosave"] = inspection.reading.isCosave;
    json["ofAnotherRuntime"] = inspection.reading.ofAnotherRuntime;
    json["header"] = headerJson(inspection);
    // Cast so that the code page is written as a number.
    json["codePage"] = static_cast<unsigned>(inspection.codePage);
    const cosave::DataFileList* list = inspection.dataFiles();
    // Null means there is no list, which differs from a list without names.
    json["dataFiles"] = list != nullptr ? jsonTexts(list->names) : Json(nullptr);
    Json blocks = Json::array();
    for (const BlockFacts& facts : inspection.blocks) blocks.push_back(blockJson(facts));
    json["blocks"] = std::move(blocks);
    json["sigilward"] = {
        {"blocks", inspection.sigilwardBlocks},
        {"entries", inspection.entries},
        {"flaggedEntries", inspection.flaggedEntries},
        {"flaggedRecords", inspection.flaggedRecords},
    };
    // The problems are only counted here, not listed.
    json["problemCount"] = inspection.problems.size();
    return json;
}

}  // namespace tools
