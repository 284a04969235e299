/*
 * Writes the finished inspection of a save pair as one JSON object. printJsonReport opens the root
 * and passes a single JsonWriter from function to function, so the order of the calls is the order
 * of the members. Functions such as writeHeader and writeProblems write their own key and need an
 * open object; writeRun, writeEntry, writeSigilwardRecord and writeBlock write a bare object and
 * need an open array. Form ids, type codes and versions such as the runtime's go out as
 * hexadecimal text, offsets and counts through member() as they are.
 */
#include "inspector/report/json_report.h"

#include <string>
#include <vector>

#include "inspector/cosave/format.h"
#include "inspector/report/json_writer.h"
#include "inspector/report/save_json_report.h"

namespace tools {

namespace {

using cosave::hex8;

// The switch has no default, so a compiler can warn when a new owner is left out; such a value
// would be reported as "other".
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

// Adds two members to the object already open rather than an object of its own.
void writeType(JsonWriter& json, std::uint32_t type) {
    json.member("type", cosave::fourCharacters(type));
    json.member("typeHex", hex8(type));
}

// An empty list is still written, as [], so readers of the report find the member in either case.
void writeTexts(JsonWriter& json, const char* name, const std::vector<std::string>& texts) {
    json.key(name);
    json.beginArray();
    for (const std::string& text : texts) json.string(text);
    json.endArray();
}

void writeHeader(JsonWriter& json, const cosave::Reading& reading, bool sigilwardsRuntime) {
    json.key("header");
    // The key is already out, so a value must follow on both paths: null here, so that fields
    // never read are not reported as if they were zeros.
    if (!reading.headerRead) {
        json.null();
        return;
    }
    const cosave::FileHeader& header = reading.header;
    json.beginObject();
    // member() chooses the JSON form by the field's C++ type, so changing a type in the struct can
    // change the report: a bool becomes true or false, a float that is not finite becomes null.
    json.member("formatVersion", header.formatVersion);
    json.member("extenderVersion", hex8(header.extenderVersion));
    json.member("extender", cosave::extenderVersionText(header.extenderVersion));
    json.member("runtimeVersion", hex8(header.runtimeVersion));
    json.member("runtimeIsSigilwards", sigilwardsRuntime);
    json.member("blockCount", header.blockCount);
    json.endObject();
}

void writeProblems(JsonWriter& json, const std::vector<cosave::Problem>& problems) {
    json.key("problems");
    json.beginArray();
    for (const cosave::Problem& problem : problems) {
        json.beginObject();
        json.member("offset", problem.offset);
        json.member("text", problem.text);
        json.endObject();
    }
    json.endArray();
}

void writeRun(JsonWriter& json, const RecordRun& run) {
    json.beginObject();
    writeType(json, run.type);
    json.member("version", run.version);
    json.member("offset", run.offset);
    json.member("records", run.records);
    json.member("bytes", run.bytes);
    // Both members are left out, not null, for a run without a data-file list. The count is a
    // field of its own, not the size of the names array, so the two can be compared.
    if (run.dataFiles) {
        json.member("dataFileCount", run.dataFiles->counted);
        writeTexts(json, "dataFiles", run.dataFiles->names);
    }
    json.endObject();
}

void writeEntry(JsonWriter& json, const FlaggedEntry& flagged) {
    const cosave::EnchantmentEntry& entry = flagged.entry;
    json.beginObject();
    json.member("offset", entry.offset);
    json.member("formId", hex8(entry.formId));
    json.member("cost", entry.cost);
    json.member("costFlags", entry.costFlags);
    json.member("conditionsCopied", entry.conditionsCopied);
    json.member("baseFormId", hex8(entry.baseFormId));
    // "flagged" holds the reasons themselves; an empty array means that none was given.
    writeTexts(json, "flagged", flagged.reasons);
    json.endObject();
}

void writeSigilwardRecord(JsonWriter& json, const SigilwardRecord& facts) {
    const cosave::Record& record = facts.record;
    json.beginObject();
    writeType(json, record.type);
    json.member("version", record.version);
    json.member("offset", record.headerOffset);
    json.member("length", record.length);
    // Written beside "length" so that a difference between the two shows in the report.
    json.member("lengthInFile", record.presentLength);
    json.member("holdsEntries", facts.holdsEntries);
    json.key("entries");
    json.beginArray();
    for (const FlaggedEntry& entry : facts.entries) writeEntry(json, entry);
    json.endArray();
    json.member("leftoverBytes", facts.leftoverBytes);
    writeTexts(json, "flagged", facts.reasons);
    json.endObject();
}

void writeBlockContents(JsonWriter& json, const BlockFacts& facts) {
    // The key tells readers which shape to expect: "recordTypes" for another plugin's block,
    // "records" for the rest. The three loops below fill this one array, in the order runs,
    // Sigilward's records, type counts; the elements differ in their members, but all begin with
    // "type" and "typeHex".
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
    // The number of records in the list, while "recordCount" is the block's own field: a count of
    // 5 with 3 records listed gives 5 and 3.
    json.member("recordsRead", block.records.size());
    json.member("length", block.length);
    json.member("lengthInFile", block.presentLength);
    writeBlockContents(json, facts);
    json.endObject();
}

void writeSummary(JsonWriter& json, const PairInspection& pair) {
    // Stands in when there is no co-save, so the members below are written either way. It is a
    // named local because the reference may bind to it until the function ends.
    const Inspection empty;
    const Inspection& inspection = pair.cosave ? *pair.cosave : empty;
    const CrossCheck& check = pair.crossCheck;
    json.key("summary");
    json.beginObject();
    json.member("text", cosaveSummary(pair));
    json.member("problems", inspection.problems.size());
    json.member("blocks", inspection.blocks.size());
    json.member("sigilwardBlocks", inspection.sigilwardBlocks);
    json.member("entries", inspection.entries);
    json.member("flaggedEntries", inspection.flaggedEntries);
    json.member("flaggedRecords", inspection.flaggedRecords);
    json.member("gameSaveText", gameSaveSummary(pair));
    json.member("line", pairSummaryLine(pair));
    // Without a game save this and the next member are 0, so a 0 alone does not say that a save
    // was read.
    json.member("gameSaveProblems", pair.gameSave ? pair.gameSave->reading.problems.size() : 0);
    json.member("enchantments", pair.gameSave ? pair.gameSave->enchantments() : 0);
    json.member("kept", check.kept);
    json.member("notKept", check.notKept);
    json.member("orphanEntries", check.orphans.size());
    json.endObject();
}

// Whether the co-save is there; its facts themselves are the document's top-level members.
void writeCosaveFile(JsonWriter& json, const FileOnDisk& file) {
    json.key("cosave");
    json.beginObject();
    json.member("file", file.path);
    json.member("found", file.read());
    json.key("error");
    // Exactly one branch must write a value, since the writer is waiting for the one that belongs
    // to "error".
    if (file.read())
        json.null();
    else
        json.string(file.error);
    json.endObject();
}

}  // namespace

// The co-save's facts stay at the top level, where scripts reading a co-save's report find
// them; without a co-save they are those of an empty file that is no co-save.
void printJsonReport(std::ostream& out, const PairInspection& pair) {
    const Inspection empty;
    const Inspection& inspection = pair.cosave ? *pair.cosave : empty;
    JsonWriter json(out);
    json.beginObject();
    json.member("file", pair.cosaveFile.path);
    json.member("fileSize", inspection.reading.fileSize);
    // Covers the pair, not the co-save alone, unlike the members around it.
    json.member("sound", pair.sound());
    json.member("isCosave", inspection.reading.isCosave);
    writeHeader(json, inspection.reading, inspection.runtimeIsSigilwards());
    writeProblems(json, inspection.problems);
    json.key("blocks");
    json.beginArray();
    // Blocks keep the order of the inspection's list; an empty list gives "blocks": [].
    for (const BlockFacts& facts : inspection.blocks) writeBlock(json, facts);
    json.endArray();
    writeCosaveFile(json, pair.cosaveFile);
    writeGameSave(json, pair);
    writeSummary(json, pair);
    // Closing the root leaves no level open, which makes the writer end the document with a line
    // break.
    json.endObject();
}

}  // namespace tools
