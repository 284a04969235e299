/*
 * Streams the game save's facts into the JSON writer as one object, in the order the members
 * appear. Most helpers write their key first and then a value or null, so a reader finds the same
 * members whether or not a fact is known. The exception is a game save that was not inspected: its
 * object ends after the error. The enchantments are paired by position with the answers of the
 * cross-check, which must have been made from the same inspection.
 */
#include "inspector/report/save_json_report.h"

#include <string>
#include <vector>

#include "inspector/filebytes/hex.h"

namespace tools {

namespace {

using filebytes::hex8;

// Presence is passed apart from the text, so an empty text that is present stays a string. The
// text argument is evaluated even when absent, which is why callers test their optional before
// dereferencing it and pass an empty text otherwise.
void stringOrNull(JsonWriter& json, const char* name, bool present, const std::string& text) {
    json.key(name);
    if (present)
        json.string(text);
    else
        json.null();
}

void writeHeader(JsonWriter& json, const gamesave::Reading& reading) {
    json.key("header");
    // A header that was not read makes this one member null; the members after it are still
    // written.
    if (!reading.headerRead) {
        json.null();
        return;
    }
    const gamesave::Header& h = reading.header;
    json.beginObject();
    json.member("saveVersion", h.saveVersion);
    json.member("saveNumber", h.saveNumber);
    json.member("playerName", h.playerName);
    json.member("playerLevel", h.playerLevel);
    json.member("location", h.location);
    json.member("gameDate", h.gameDate);
    json.member("race", h.raceEditorId);
    json.member("sex", h.sex);
    json.member("fileTime", h.fileTime);
    // The same moment as fileTime, cut to the minute for people; the raw count beside it keeps the
    // full precision.
    json.member("made", fileTimeText(h.fileTime));
    // Known only once the data files were read, so it can be null inside a header that is
    // otherwise complete.
    json.key("formVersion");
    if (reading.dataFilesRead)
        json.number(reading.formVersion);
    else
        json.null();
    json.endObject();
}

void writeProblems(JsonWriter& json, const std::vector<gamesave::Problem>& problems) {
    json.key("problems");
    json.beginArray();
    for (const gamesave::Problem& problem : problems) {
        json.beginObject();
        json.member("offset", problem.offset);
        json.member("text", problem.text);
        json.endObject();
    }
    json.endArray();
}

// Writes the list and then one of three outcomes: not compared gives null and null, agreement
// gives true and null, a difference gives false and an object that describes it.
void writeDataFiles(JsonWriter& json, const SaveInspection& save, const DataFileComparison& c) {
    json.key("dataFiles");
    json.beginArray();
    for (const std::string& name : save.reading.dataFiles) json.string(name);
    json.endArray();
    json.key("dataFilesAgree");
    if (c.compared)
        json.boolean(c.agree);
    else
        json.null();
    json.key("dataFileDifference");
    if (!c.compared || c.agree) {
        json.null();
        return;
    }
    json.beginObject();
    json.member("inSave", c.inSave);
    json.member("inCosave", c.inCosave);
    json.member("index", c.firstDifference);
    // An empty name stands for no name at that index on this side, so it becomes null and not an
    // empty string.
    stringOrNull(json, "saveName", !c.saveName.empty(), c.saveName);
    stringOrNull(json, "cosaveName", !c.cosaveName.empty(), c.cosaveName);
    json.endObject();
}

void writeEffect(JsonWriter& json, const EffectFacts& facts) {
    const FormFacts& base = facts.baseEffect;
    json.beginObject();
    // Written even when the id does not resolve, so that the reference can still be looked up in
    // the save.
    json.member("baseEffectRefId", filebytes::hex(base.refId, 6));
    stringOrNull(json, "baseEffect", base.formId.has_value(),
                 base.formId ? hex8(*base.formId) : "");
    // The file name needs a form of a data file, while localId below needs just a resolved id.
    // Form FF000801 thus gives dataFile null, localId 000801 and createdInPlay true.
    stringOrNull(json, "dataFile", base.origin == FormOrigin::dataFile, base.dataFile);
    stringOrNull(json, "localId", base.formId.has_value(),
                 base.formId ? localIdText(*base.formId) : "");
    json.member("createdInPlay", base.origin == FormOrigin::createdInPlay);
    json.member("magnitude", facts.effect.magnitude);
    json.member("duration", facts.effect.duration);
    json.member("area", facts.effect.area);
    json.endObject();
}

void writeAnswer(JsonWriter& json, const SigilwardAnswer& answer) {
    json.key("sigilward");
    json.beginObject();
    json.key("kept");
    // Three answers in one member: null for unknown, true for kept, false for notKept.
    if (answer.answer == Answer::unknown)
        json.null();
    else
        json.boolean(answer.answer == Answer::kept);
    // Tests the entry itself, not the answer, before reading it.
    if (answer.entry) {
        const cosave::EnchantmentEntry& entry = answer.entry->entry;
        json.member("cost", entry.cost);
        json.member("costFlags", entry.costFlags);
        json.member("conditionsCopied", entry.conditionsCopied);
        json.member("baseFormId", hex8(entry.baseFormId));
    } else {
        // These names must match the members of the branch above, or the object's shape would
        // change with the answer.
        for (const char* name : {"cost", "costFlags", "conditionsCopied", "baseFormId"}) {
            json.key(name);
            json.null();
        }
    }
    json.member("flagged", answer.flagged());
    json.endObject();
}

void writeEnchantment(JsonWriter& json, const MadeEnchantment& made,
                      const SigilwardAnswer& answer) {
    json.beginObject();
    json.member("offset", made.offset);
    json.member("refId", filebytes::hex(made.form.refId, 6));
    stringOrNull(json, "formId", made.form.formId.has_value(),
                 made.form.formId ? hex8(*made.form.formId) : "");
    json.member("timesUsed", made.timesUsed);
    json.key("effects");
    json.beginArray();
    for (const EffectFacts& effect : made.effects) writeEffect(json, effect);
    json.endArray();
    writeAnswer(json, answer);
    json.endObject();
}

// Item i of made belongs to answer i. The loop is bounded by made alone, so answers must be at
// least as long.
void writeList(JsonWriter& json, const char* name, const std::vector<MadeEnchantment>& made,
               const std::vector<SigilwardAnswer>& answers) {
    json.key(name);
    json.beginArray();
    for (std::size_t i = 0; i < made.size(); ++i) writeEnchantment(json, made[i], answers[i]);
    json.endArray();
}

void writeEnchantments(JsonWriter& json, const PairInspection& pair) {
    // Needs a game save that was inspected; writeGameSave returns before this call when there is
    // none.
    const SaveInspection& save = *pair.gameSave;
    json.key("enchantments");
    // Null means that the created objects were not found; two empty lists mean that they were
    // found and hold no enchantments.
    if (!save.enchantmentsRead()) {
        json.null();
        return;
    }
    json.beginObject();
    writeList(json, "weapons", save.weapons, pair.crossCheck.weapons);
    writeList(json, "wornItems", save.wornItems, pair.crossCheck.wornItems);
    json.endObject();
}

void writeOrphans(JsonWriter& json, const CrossCheck& check) {
    json.key("orphanEntries");
    // Null says that orphans could not be determined, an empty array that there are none.
    if (!check.orphansKnown) {
        json.null();
        return;
    }
    json.beginArray();
    for (const FlaggedEntry& orphan : check.orphans) {
        json.beginObject();
        json.member("formId", hex8(orphan.entry.formId));
        json.member("cost", orphan.entry.cost);
        json.member("costFlags", orphan.entry.costFlags);
        json.member("baseFormId", hex8(orphan.entry.baseFormId));
        // A single reason is enough to flag the entry; the reasons themselves are not written
        // here.
        json.member("flagged", !orphan.reasons.empty());
        json.endObject();
    }
    json.endArray();
}

// Keeps a count that is not known from passing for a true zero: potions are null when the created
// objects were not found, and 0 when they were found without any.
void writeCount(JsonWriter& json, const char* name, bool known, std::size_t count) {
    json.key(name);
    if (known)
        json.number(count);
    else
        json.null();
}

}  // namespace

void writeGameSave(JsonWriter& json, const PairInspection& pair) {
    json.key("gameSave");
    json.beginObject();
    json.member("file", pair.gameSaveFile.path);
    json.member("found", pair.gameSaveFile.read());
    // The key is written before the branch, so each path must give it exactly one value: the
    // error's text here, or the null after the branch.
    json.key("error");
    if (!pair.gameSave) {
        json.string(pair.gameSaveFile.error);
        json.endObject();
        return;
    }
    json.null();
    const SaveInspection& save = *pair.gameSave;
    json.member("fileSize", save.reading.fileSize);
    json.member("isSave", save.reading.isSave);
    json.member("sound", save.sound());
    writeHeader(json, save.reading);
    writeProblems(json, save.reading.problems);
    // The comparison comes from the cross-check, as do the answers and orphans below; the rest is
    // the save's own.
    writeDataFiles(json, save, pair.crossCheck.dataFiles);
    writeEnchantments(json, pair);
    writeOrphans(json, pair.crossCheck);
    writeCount(json, "potions", save.enchantmentsRead(), save.potions());
    writeCount(json, "poisons", save.enchantmentsRead(), save.poisons());
    json.endObject();
}

}  // namespace tools
