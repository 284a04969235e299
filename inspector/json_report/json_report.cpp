#include "inspector/json_report/json_report.h"

#include <string>

#include "inspector/inspection/verdict.h"
#include "inspector/json_report/cosave_json_report.h"
#include "inspector/json_report/game_save_json_report.h"
#include "inspector/json_report/json_writer.h"
#include "inspector/wording/verdict_words.h"

#ifndef SIGILWARD_VERSION
#error "the build gives the project's version"
#endif

namespace tools {

namespace {

void writeTool(JsonWriter& json) {
    json.key("tool");
    json.beginObject();
    json.member("name", "sigilward-cosave");
    json.member("version", SIGILWARD_VERSION);
    json.endObject();
}

void writeTexts(JsonWriter& json, const char* name, const std::vector<std::string>& texts) {
    json.key(name);
    json.beginArray();
    for (const std::string& text : texts) json.string(text);
    json.endArray();
}

const char* warningName(WarningKind kind) {
    switch (kind) {
        case WarningKind::staleCosave:
            return "staleCosave";
        case WarningKind::noCosave:
            return "noCosave";
        case WarningKind::noGameSave:
            return "noGameSave";
        case WarningKind::nameNotUsual:
            break;
    }
    return "nameNotUsual";
}

void writeVerdict(JsonWriter& json, const Verdict& verdict, const VerdictWords& words) {
    json.key("verdict");
    json.beginObject();
    json.member("status", static_cast<unsigned>(verdict.status));
    json.member("text", words.text);
    json.member("enchantments", verdict.enchantments);
    json.member("kept", verdict.kept);
    json.member("notKept", verdict.notKept);
    json.member("unknown", verdict.unknown);
    writeTexts(json, "notes", words.notes);
    json.key("warnings");
    json.beginArray();
    for (const Warning& warning : words.warnings) {
        json.beginObject();
        json.member("kind", warningName(warning.kind));
        json.member("text", warning.text);
        json.endObject();
    }
    json.endArray();
    json.member("saveText", words.saveText);
    json.member("listText", words.listText);
    json.endObject();
}

void writePair(JsonWriter& json, const PairInspection& pair) {
    json.key("pair");
    json.beginObject();
    const std::optional<std::int64_t> apart = pair.millisecondsApart();
    json.member("modifiedSecondsApart",
                apart ? std::optional<std::int64_t>(*apart / 1000) : std::nullopt);
    json.member("cosaveMayBeStale", pair.cosaveMayBeStale());
    json.endObject();
}

void writeProblems(JsonWriter& json, const PairInspection& pair) {
    json.key("problems");
    json.beginArray();
    const auto write = [&](const char* file, const std::vector<filebytes::Problem>& problems) {
        for (const filebytes::Problem& problem : problems) {
            json.beginObject();
            json.member("file", file);
            json.member("offset", problem.offset);
            json.member("text", problem.text);
            json.endObject();
        }
    };
    if (pair.gameSave) write("gameSave", pair.gameSave->reading.problems);
    if (pair.cosave) write("cosave", pair.cosave->problems);
    json.endArray();
}

void writeDocument(JsonWriter& json, const PairInspection& pair) {
    json.beginObject();
    writeTool(json);
    json.member("schemaVersion", jsonSchemaVersion);
    const Verdict verdict = verdictOf(pair);
    writeVerdict(json, verdict, verdictWords(pair, verdict));
    writePair(json, pair);
    writeGameSave(json, pair);
    writeCosave(json, pair);
    writeGameSaveContents(json, pair);
    writeProblems(json, pair);
    json.endObject();
}

}  // namespace

void printJsonReport(std::ostream& out, const PairInspection& pair) {
    JsonWriter json(out);
    writeDocument(json, pair);
}

void printJsonReports(std::ostream& out, const std::vector<PairInspection>& pairs, bool asArray) {
    if (!asArray && pairs.size() == 1) {
        printJsonReport(out, pairs.front());
        return;
    }
    JsonWriter json(out);
    json.beginArray();
    for (const PairInspection& pair : pairs) writeDocument(json, pair);
    json.endArray();
}

}  // namespace tools
