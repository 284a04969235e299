/*
 * Builds one JSON document per save pair and prints it, or an array of such documents. For each
 * pair the verdict is worked out first, since its words depend on it, then the members are
 * gathered from the builders for the pair, the game save and the co-save. Everything is held in
 * memory as a Json value and goes to the stream only when it is complete.
 */
#include "inspector/json_report/json_report.h"

#include <string>

#include "inspector/inspection/verdict.h"
#include "inspector/json_report/cosave_json_report.h"
#include "inspector/json_report/game_save_json_report.h"
#include "inspector/json_report/json_values.h"
#include "inspector/wording/verdict_words.h"

#ifndef SIGILWARD_VERSION
#error "the build gives the project's version"
#endif

namespace tools {

namespace {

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

Json verdictJson(const Verdict& verdict, const VerdictWords& words) {
    Json warnings = Json::array();
    for (const Warning& warning : words.warnings)
        warnings.push_back({{"kind", warningName(warning.kind)}, {"text", jsonText(warning.text)}});
    return {
        {"status", static_cast<unsigned>(verdict.status)},
        {"text", jsonText(words.text)},
        {"enchantments", orNull(verdict.enchantments)},
        {"kept", verdict.kept},
        {"notKept", verdict.notKept},
        {"unknown", verdict.unknown},
        {"notes", jsonTexts(words.notes)},
        {"warnings", std::move(warnings)},
        {"saveText", orNull(words.saveText)},
        {"listText", jsonText(words.listText)},
        {"dataFolderText", orNull(words.dataFolderText)},
    };
}

Json pairJson(const PairInspection& pair) {
    // No value unless both times can be compared. The division cuts toward zero, unlike the floor
    // used for a file's own time: 1999 gives 1, and -1999 gives -1.
    const std::optional<std::int64_t> apart = pair.millisecondsApart();
    return {
        {"modifiedSecondsApart", apart ? Json(*apart / 1000) : Json(nullptr)},
        {"cosaveMayBeStale", pair.cosaveMayBeStale()},
    };
}

Json problemsJson(const PairInspection& pair) {
    Json problems = Json::array();
    // Puts the problems of both files into one list, with "file" telling whose they are. The
    // offset counts within that file, so it means nothing without it.
    const auto add = [&](const char* file, const std::vector<filebytes::Problem>& found) {
        for (const filebytes::Problem& problem : found)
            problems.push_back(
                {{"file", file}, {"offset", problem.offset}, {"text", jsonText(problem.text)}});
    };
    if (pair.gameSave) add("gameSave", pair.gameSave->reading.problems);
    if (pair.cosave) add("cosave", pair.cosave->problems);
    return problems;
}

Json document(const PairInspection& pair) {
    const Verdict verdict = verdictOf(pair);
    Json json = {
        {"tool", {{"name", "sigilward-cosave"}, {"version", SIGILWARD_VERSION}}},
        {"schemaVersion", jsonSchemaVersion},
        {"verdict", verdictJson(verdict, verdictWords(pair, verdict))},
        {"pair", pairJson(pair)},
        {"gameSave", gameSaveJson(pair)},
        {"cosave", cosaveJson(pair)},
    };
    // Has to follow the list above: keys are written in the order they are added, which puts these
    // members between "cosave" and "problems".
    addGameSaveContents(json, pair);
    json["problems"] = problemsJson(pair);
    json["dataFolder"] = dataFolderJson(pair);
    return json;
}

// dump throws on a string that is not UTF-8, which is why text from files goes through jsonText on
// its way in.
void print(std::ostream& out, const Json& json) { out << json.dump(2) << '\n'; }

}  // namespace

void printJsonReport(std::ostream& out, const PairInspection& pair) { print(out, document(pair)); }

void printJsonReports(std::ostream& out, const std::vector<PairInspection>& pairs, bool asArray) {
    // The number of pairs also counts: no pairs print as an empty array even when asArray is
    // false, and two or more always print as an array.
    if (!asArray && pairs.size() == 1) {
        printJsonReport(out, pairs.front());
        return;
    }
    Json documents = Json::array();
    for (const PairInspection& pair : pairs) documents.push_back(document(pair));
    print(out, documents);
}

}  // namespace tools
