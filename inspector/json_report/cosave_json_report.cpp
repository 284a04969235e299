#include "inspector/json_report/cosave_json_report.h"

#include <string>
#include <vector>

#include "inspector/cosave/format.h"
#include "inspector/inspection/verdict.h"
#include "inspector/json_report/file_json.h"
#include "inspector/wording/verdict_words.h"

namespace tools {

namespace {

using cosave::hex8;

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

void writeType(JsonWriter& json, std::uint32_t type) {
    json.member("type", cosave::fourCharacters(type));
    json.member("typeHex", hex8(type));
}

void writeTexts(JsonWriter& json, const std::vector<std::string>& texts) {
    json.beginArray();
    for (const std::string& text : texts) json.string(text);
    json.endArray();
}

void writeTexts(JsonWriter& json, const char* name, const std::vector<std::string>& texts) {
    json.key(name);
    writeTexts(json, texts);
}

// A form id of 0 is none.
std::optional<std::string> formIdOrNone(std::uint32_t formId) {
    if (formId == 0) return std::nullopt;
    return hex8(formId);
}

// 0 and 1 are the two values Sigilward writes; any other is flagged, with the value in the
// reason.
std::optional<bool> conditionsCopied(const cosave::EnchantmentEntry& entry) {
    if (entry.conditionsCopied > 1) return std::nullopt;
    return entry.conditionsCopied == 1;
}

void writeHeader(JsonWriter& json, const CosaveInspection& inspection) {
    const cosave::Reading& reading = inspection.reading;
    json.key("header");
    if (!reading.headerRead) {
        json.null();
        return;
    }
    const cosave::FileHeader& header = reading.header;
    json.beginObject();
    json.member("formatVersion", header.formatVersion);
    json.member("extenderVersion", hex8(header.extenderVersion));
    json.member("extender", cosave::extenderVersionText(header.extenderVersion));
    json.member("runtimeVersion", hex8(header.runtimeVersion));
    json.member("runtimeIsSigilwards", inspection.runtimeIsSigilwards());
    json.member("blockCount", header.blockCount);
    json.endObject();
}

void writeRun(JsonWriter& json, const RecordRun& run) {
    json.beginObject();
    writeType(json, run.type);
    json.member("version", run.version);
    json.member("offset", run.offset);
    json.member("records", run.records);
    json.member("bytes", run.bytes);
    if (run.dataFiles) {
        json.member("dataFileCount", run.dataFiles->counted);
        writeTexts(json, "dataFiles", run.dataFiles->names);
    }
    json.endObject();
}

void writeFlags(JsonWriter& json, const std::vector<std::string>& reasons) {
    json.member("flagged", !reasons.empty());
    writeTexts(json, "flaggedReasons", reasons);
}

}  // namespace

void writeEntry(JsonWriter& json, const FlaggedEntry& flagged) {
    const cosave::EnchantmentEntry& entry = flagged.entry;
    json.beginObject();
    json.member("offset", entry.offset);
    json.member("formId", hex8(entry.formId));
    json.member("cost", entry.cost);
    json.member("costFlags", hex8(entry.costFlags));
    json.member("conditionsCopied", conditionsCopied(entry));
    json.member("baseFormId", formIdOrNone(entry.baseFormId));
    writeFlags(json, flagged.reasons);
    json.endObject();
}

namespace {

void writeSigilwardRecord(JsonWriter& json, const SigilwardRecord& facts) {
    const cosave::Record& record = facts.record;
    json.beginObject();
    writeType(json, record.type);
    json.member("version", record.version);
    json.member("offset", record.headerOffset);
    json.member("length", record.length);
    json.member("lengthInFile", record.presentLength);
    json.member("holdsEntries", facts.holdsEntries);
    json.key("entries");
    json.beginArray();
    for (const FlaggedEntry& entry : facts.entries) writeEntry(json, entry);
    json.endArray();
    json.member("leftoverBytes", facts.leftoverBytes);
    writeFlags(json, facts.reasons);
    json.endObject();
}

void writeBlockContents(JsonWriter& json, const BlockFacts& facts) {
    json.key(facts.owner == Owner::otherPlugin ? "recordTypes" : "records");
    json.beginArray();
    for (const RecordRun& run : facts.runs) writeRun(json, run);
    for (const SigilwardRecord& record : facts.sigilwardRecords) writeSigilwardRecord(json, record);
    for (const TypeCount& counted : facts.types) {
        json.beginObject();
        writeType(json, counted.type);
        json.member("records", counted.records);
        json.endObject();
    }
    json.endArray();
}

void writeBlock(JsonWriter& json, const BlockFacts& facts) {
    const cosave::Block& block = facts.block;
    json.beginObject();
    json.member("number", facts.number);
    json.member("offset", block.headerOffset);
    json.member("uniqueId", hex8(block.uniqueId));
    json.member("uniqueIdText", cosave::fourCharacters(block.uniqueId));
    json.member("owner", ownerName(facts.owner));
    json.member("recordCount", block.recordCount);
    json.member("recordsRead", block.records.size());
    json.member("length", block.length);
    json.member("lengthInFile", block.presentLength);
    writeBlockContents(json, facts);
    json.endObject();
}

void writeSigilwardCounts(JsonWriter& json, const CosaveInspection& inspection) {
    json.key("sigilward");
    json.beginObject();
    json.member("blocks", inspection.sigilwardBlocks);
    json.member("entries", inspection.entries);
    json.member("flaggedEntries", inspection.flaggedEntries);
    json.member("flaggedRecords", inspection.flaggedRecords);
    json.endObject();
}

}  // namespace

void writeCosave(JsonWriter& json, const PairInspection& pair) {
    json.key("cosave");
    json.beginObject();
    writeFileOnDisk(json, pair.cosaveFile, cosaveState(pair), cosaveStateText(pair));
    if (!pair.cosave) {
        json.endObject();
        return;
    }
    const CosaveInspection& inspection = *pair.cosave;
    json.member("fileSize", inspection.reading.fileSize);
    json.member("sound", inspection.sound());
    json.member("isCosave", inspection.reading.isCosave);
    json.member("ofAnotherRuntime", inspection.reading.ofAnotherRuntime);
    writeHeader(json, inspection);
    json.member("codePage", static_cast<unsigned>(inspection.codePage));
    json.key("dataFiles");
    if (const cosave::DataFileList* list = inspection.dataFiles())
        writeTexts(json, list->names);
    else
        json.null();
    json.key("blocks");
    json.beginArray();
    for (const BlockFacts& facts : inspection.blocks) writeBlock(json, facts);
    json.endArray();
    writeSigilwardCounts(json, inspection);
    json.member("problemCount", inspection.problems.size());
    json.endObject();
}

}  // namespace tools
