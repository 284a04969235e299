#include "inspector/json_report/game_save_json_report.h"

#include <string>
#include <vector>

#include "inspector/filebytes/hex.h"
#include "inspector/inspection/verdict.h"
#include "inspector/json_report/cosave_json_report.h"
#include "inspector/json_report/file_json.h"
#include "inspector/wording/time_text.h"
#include "inspector/wording/verdict_words.h"
#include "inspector/wording/wording.h"

namespace tools {

namespace {

using filebytes::hex8;

const char* originName(FormOrigin origin) {
    switch (origin) {
        case FormOrigin::none:
            return "none";
        case FormOrigin::dataFile:
            return "dataFile";
        case FormOrigin::createdInPlay:
            return "createdInPlay";
        case FormOrigin::pastTheList:
            return "pastTheList";
        case FormOrigin::notRead:
            return "notRead";
        case FormOrigin::notUnderstood:
            break;
    }
    return "notUnderstood";
}

const char* runtimeName(gamesave::SaveRuntime runtime) {
    switch (runtime) {
        case gamesave::SaveRuntime::sigilwards:
            return "1.9.32.0";
        case gamesave::SaveRuntime::older:
            return "older";
        case gamesave::SaveRuntime::specialEdition:
            return "specialEdition";
        case gamesave::SaveRuntime::notKnown:
            break;
    }
    return "notKnown";
}

const char* unitName(names::Unit unit) {
    switch (unit) {
        case names::Unit::percent:
            return "percent";
        case names::Unit::points:
            return "points";
        case names::Unit::level:
            return "level";
        case names::Unit::none:
            return "none";
        case names::Unit::notKnown:
            break;
    }
    return "notKnown";
}

const char* placeName(gamesave::ItemPlace place) {
    switch (place) {
        case gamesave::ItemPlace::withPlayer:
            return "withPlayer";
        case gamesave::ItemPlace::withActor:
            return "withActor";
        case gamesave::ItemPlace::inContainer:
            return "inContainer";
        case gamesave::ItemPlace::inWorld:
            break;
    }
    return "inWorld";
}

const char* wornName(gamesave::Worn worn) {
    switch (worn) {
        case gamesave::Worn::no:
            return "no";
        case gamesave::Worn::yes:
            return "yes";
        case gamesave::Worn::leftHand:
            break;
    }
    return "leftHand";
}

template <typename T>
std::optional<T> when(bool present, const T& value) {
    return present ? std::optional<T>(value) : std::nullopt;
}

void writeForm(JsonWriter& json, const char* name, const FormFacts& form) {
    json.key(name);
    json.beginObject();
    json.member("refId", filebytes::hex(form.refId, 6));
    json.member("formId", when(form.formId.has_value(), form.formId ? hex8(*form.formId) : ""));
    json.member("origin", originName(form.origin));
    json.member("dataFile", when(form.origin == FormOrigin::dataFile, form.dataFile));
    json.member("localId", when(form.origin == FormOrigin::dataFile,
                                form.formId ? localIdText(*form.formId) : ""));
    json.endObject();
}

void writeHeader(JsonWriter& json, const GameSaveInspection& save) {
    const gamesave::Reading& reading = save.reading;
    json.key("header");
    if (!reading.headerRead) {
        json.null();
        return;
    }
    const gamesave::Header& h = reading.header;
    json.beginObject();
    json.member("headerSize", h.headerSize);
    json.member("saveVersion", h.saveVersion);
    json.member("saveNumber", h.saveNumber);
    json.member("playerName", save.texts.playerName);
    json.member("playerLevel", h.playerLevel);
    json.member("location", save.texts.location);
    json.key("timePlayed");
    json.beginObject();
    json.member("text", save.texts.timePlayed);
    json.member("seconds",
                when(save.timePlayed.has_value(),
                     save.timePlayed ? save.timePlayed->totalSeconds() : std::uint64_t{0}));
    json.endObject();
    json.member("race", save.texts.race);
    json.member("sex", h.sex);
    json.member("experience", h.experience);
    json.member("experienceForNextLevel", h.experienceForNextLevel);
    json.member("fileTime", std::to_string(h.fileTime));
    json.member("made", isoText(unixSecondsFromFileTime(h.fileTime)));
    json.member("screenshotWidth", h.screenshotWidth);
    json.member("screenshotHeight", h.screenshotHeight);
    json.member("compressionType",
                when(reading.runtime == gamesave::SaveRuntime::specialEdition, h.compressionType));
    json.member("formVersion", when(reading.dataFilesRead, unsigned{reading.formVersion}));
    json.endObject();
}

void writeCodePage(JsonWriter& json, const GameSaveInspection& save) {
    json.key("codePage");
    json.beginObject();
    json.member("used", static_cast<unsigned>(save.codePage));
    json.member("chosen", static_cast<unsigned>(save.reading.codePage));
    json.member("given", save.codePageGiven);
    json.endObject();
}

void writeDataFiles(JsonWriter& json, const GameSaveInspection& save, const DataFileComparison& c) {
    json.key("dataFiles");
    if (save.reading.dataFilesRead) {
        json.beginArray();
        for (const std::string& name : save.texts.dataFiles) json.string(name);
        json.endArray();
    } else {
        json.null();
    }
    json.member("dataFilesAgree", when(c.compared, c.agree));
    json.key("dataFileDifference");
    if (!c.compared || c.agree) {
        json.null();
        return;
    }
    json.beginObject();
    json.member("inSave", c.inSave);
    json.member("inCosave", c.inCosave);
    json.member("index", c.firstDifference);
    json.member("saveName", when(!c.saveName.empty(), c.saveName));
    json.member("cosaveName", when(!c.cosaveName.empty(), c.cosaveName));
    json.endObject();
}

void writeEffect(JsonWriter& json, const EffectFacts& facts) {
    json.beginObject();
    json.member("offset", facts.effect.offset);
    writeForm(json, "baseEffect", facts.baseEffect);
    const names::KnownEffect* known = facts.known;
    json.member("name", when(known != nullptr, known ? known->name : ""));
    json.member("nameConfirmed", when(known != nullptr, known && known->confirmed));
    json.member("unit", when(known != nullptr,
                             std::string(unitName(known ? known->unit : names::Unit::none))));
    json.member("magnitude", facts.effect.magnitude);
    json.member("duration", facts.effect.duration);
    json.member("area", facts.effect.area);
    json.member("cost", facts.effect.cost);
    json.member("text", effectText(facts));
    json.endObject();
}

void writeEffects(JsonWriter& json, const std::vector<EffectFacts>& effects) {
    json.key("effects");
    json.beginArray();
    for (const EffectFacts& effect : effects) writeEffect(json, effect);
    json.endArray();
}

void writeLocation(JsonWriter& json, gamesave::ItemPlace place, const FormFacts& holder,
                   const FormFacts& cell) {
    json.key("location");
    json.beginObject();
    json.member("place", placeName(place));
    writeForm(json, "holder", holder);
    if (place == gamesave::ItemPlace::inWorld)
        writeForm(json, "cell", cell);
    else
        json.nullMember("cell");
    json.member("text", placeText(place, holder, cell));
    json.endObject();
}

void writeItem(JsonWriter& json, const ItemFacts& facts) {
    const gamesave::EnchantedItem& item = facts.item;
    json.beginObject();
    json.member("offset", item.offset);
    json.member("enchantmentRefId", filebytes::hex(item.enchantment, 6));
    json.member("name", when(item.named, facts.name));
    writeForm(json, "baseItem", facts.baseItem);
    json.member("baseItemName",
                when(facts.baseItemName != nullptr, facts.baseItemName ? *facts.baseItemName : ""));
    json.member("count", item.count);
    json.member("worn", wornName(item.worn));
    json.member("charge", when(item.charged, item.charge));
    json.member("maximumCharge", item.maximumCharge);
    writeLocation(json, item.location.place, facts.holder, facts.cell);
    json.member("text", itemText(facts));
    json.endObject();
}

void writeItems(JsonWriter& json, const std::vector<ItemFacts>& items) {
    json.beginArray();
    for (const ItemFacts& item : items) writeItem(json, item);
    json.endArray();
}

void writeAnswer(JsonWriter& json, const SigilwardAnswer& answer, bool cosaveRead) {
    json.key("sigilward");
    json.beginObject();
    json.member("kept", when(answer.answer != Answer::unknown, answer.answer == Answer::kept));
    json.member("text", answerText(answer, cosaveRead));
    if (answer.entry) {
        json.key("entry");
        writeEntry(json, *answer.entry);
    } else {
        json.nullMember("entry");
    }
    json.member("flagged", answer.flagged());
    json.endObject();
}

void writeEnchantment(JsonWriter& json, const MadeEnchantment& made, const SigilwardAnswer& answer,
                      bool cosaveRead) {
    json.beginObject();
    json.member("offset", made.offset);
    json.member("refId", filebytes::hex(made.form.refId, 6));
    json.member("formId", when(made.form.formId.has_value(),
                               made.form.formId ? hex8(*made.form.formId) : ""));
    json.member("kind", made.kind == EnchantmentKind::weapon ? "weapon" : "wornItem");
    json.member("name", made.name);
    json.member("title", enchantmentName(made));
    json.member("timesUsed", made.timesUsed);
    writeEffects(json, made.effects);
    json.member("effectsText", effectsText(made.effects));
    json.key("items");
    writeItems(json, made.items);
    writeAnswer(json, answer, cosaveRead);
    json.endObject();
}

void writeEnchantments(JsonWriter& json, const PairInspection& pair) {
    json.key("enchantments");
    const bool listed = pair.gameSave && pair.gameSave->enchantmentsRead() &&
                        gameSaveState(pair) != FileState::otherRuntime;
    if (!listed) {
        json.null();
        return;
    }
    const GameSaveInspection& save = *pair.gameSave;
    const bool cosaveRead = pair.cosave && pair.cosave->reading.isCosave;
    json.beginArray();
    for (std::size_t i = 0; i < save.weapons.size(); ++i)
        writeEnchantment(json, save.weapons[i], pair.crossCheck.weapons[i], cosaveRead);
    for (std::size_t i = 0; i < save.wornItems.size(); ++i)
        writeEnchantment(json, save.wornItems[i], pair.crossCheck.wornItems[i], cosaveRead);
    json.endArray();
}

void writeOrphans(JsonWriter& json, const CrossCheck& check) {
    json.key("orphanEntries");
    if (!check.orphansKnown) {
        json.null();
        return;
    }
    json.beginArray();
    for (const FlaggedEntry& orphan : check.orphans) writeEntry(json, orphan);
    json.endArray();
}

void writeHolder(JsonWriter& json, const HolderFacts& holder) {
    json.beginObject();
    json.member("offset", holder.held.offset);
    json.member("count", holder.held.count);
    writeLocation(json, holder.held.location.place, holder.holder, holder.cell);
    if (holder.weapon.origin == FormOrigin::none)
        json.nullMember("weapon");
    else
        writeForm(json, "weapon", holder.weapon);
    json.endObject();
}

void writePotions(JsonWriter& json, const char* name, const GameSaveInspection* save,
                  const std::vector<MadePotion>* made) {
    json.key(name);
    if (save == nullptr) {
        json.null();
        return;
    }
    json.beginArray();
    for (const MadePotion& potion : *made) {
        json.beginObject();
        json.member("offset", potion.offset);
        json.member("refId", filebytes::hex(potion.form.refId, 6));
        json.member("formId", when(potion.form.formId.has_value(),
                                   potion.form.formId ? hex8(*potion.form.formId) : ""));
        json.member("timesUsed", potion.timesUsed);
        writeEffects(json, potion.effects);
        json.key("holders");
        json.beginArray();
        for (const HolderFacts& holder : potion.holders) writeHolder(json, holder);
        json.endArray();
        json.endObject();
    }
    json.endArray();
}

void writeChangeForms(JsonWriter& json, const GameSaveInspection* save) {
    json.key("changeForms");
    if (save == nullptr || !save->reading.locationsRead) {
        json.null();
        return;
    }
    const gamesave::ChangeFormItems& items = save->reading.items;
    json.beginObject();
    json.member("count", save->reading.locations.changeFormCount);
    json.member("walked", save->reading.changeFormsWalked);
    json.member("holdingItemsRead", items.formsRead);
    json.member("holdingItemsNotRead", items.formsNotRead);
    json.key("notUnderstood");
    json.beginArray();
    for (const gamesave::FormNotUnderstood& form : items.notUnderstood) {
        json.beginObject();
        json.member("offset", form.offset);
        json.member("refId", filebytes::hex(form.refId, 6));
        json.member("extraType", unsigned{form.extraType});
        json.member("extraOffset", form.extraOffset);
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

}  // namespace

void writeGameSave(JsonWriter& json, const PairInspection& pair) {
    json.key("gameSave");
    json.beginObject();
    writeFileOnDisk(json, pair.gameSaveFile, gameSaveState(pair), gameSaveStateText(pair));
    if (!pair.gameSave) {
        json.endObject();
        return;
    }
    const GameSaveInspection& save = *pair.gameSave;
    json.member("fileSize", save.reading.fileSize);
    json.member("sound", save.sound());
    json.member("isSave", save.reading.isSave);
    json.member("runtime", runtimeName(save.reading.runtime));
    writeHeader(json, save);
    writeCodePage(json, save);
    writeDataFiles(json, save, pair.crossCheck.dataFiles);
    json.key("createdObjects");
    json.beginObject();
    json.member("found", save.reading.createdObjects.found);
    json.member("decoded", save.reading.createdObjects.decoded);
    json.endObject();
    json.member("itemsRead", save.itemsRead());
    json.member("problemCount", save.reading.problems.size());
    json.endObject();
}

void writeGameSaveContents(JsonWriter& json, const PairInspection& pair) {
    writeEnchantments(json, pair);
    writeOrphans(json, pair.crossCheck);
    const bool read = pair.gameSave && pair.gameSave->enchantmentsRead() &&
                      gameSaveState(pair) != FileState::otherRuntime;
    const GameSaveInspection* save = read ? &*pair.gameSave : nullptr;
    writePotions(json, "potions", save, save ? &save->potions : nullptr);
    writePotions(json, "poisons", save, save ? &save->poisons : nullptr);
    json.key("otherEnchantedItems");
    if (save == nullptr)
        json.null();
    else
        writeItems(json, save->otherEnchantedItems);
    writeChangeForms(json, pair.gameSave ? &*pair.gameSave : nullptr);
}

}  // namespace tools
