/*
 * Turns an inspected game save into members of the JSON document, with small functions that build
 * one value each from facts already worked out and nest from the top-level builders down to items,
 * effects and forms. Null stands for what was not read or does not apply, an empty array for a
 * list that was read and holds nothing, so the two must not be swapped. Keys come out in the order
 * they are added. gameSaveJson builds a value of its own, while addGameSaveContents appends to a
 * document the caller has begun.
 */
#include "inspector/json_report/game_save_json_report.h"

#include <string>
#include <vector>

#include "inspector/filebytes/hex.h"
#include "inspector/inspection/verdict.h"
#include "inspector/wording/time_text.h"
#include "inspector/wording/verdict_words.h"
#include "inspector/wording/wording.h"

namespace tools {

namespace {

using filebytes::hex8;

// The strings are part of the JSON schema, so renaming an enumerator must not change them. With no
// default case a compiler can warn about an enumerator that is not handled; the last one breaks
// out to the final return, which also serves a value outside the enum. The other name functions
// here are built the same way.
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
            // This one runtime is written as its version number, the others as words, so a reader
            // has to compare with this exact string.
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

// Writes a form reference at whatever depth it was resolved. The data file is given only when the
// form comes from one, and the local id needs the full form id as well, so a data file can stand
// beside a null localId. An unresolved form still gives an object, with its refId and origin, and
// not null.
Json formJson(const FormFacts& form) {
    const bool ofADataFile = form.origin == FormOrigin::dataFile;
    return {
        {"refId", filebytes::hex(form.refId, 6)},
        {"formId", form.formId ? Json(hex8(*form.formId)) : Json(nullptr)},
        {"origin", originName(form.origin)},
        {"dataFile", ofADataFile ? Json(jsonText(form.dataFile)) : Json(nullptr)},
        {"localId", ofADataFile && form.formId ? Json(localIdText(*form.formId)) : Json(nullptr)},
    };
}

// Gives null for the whole header when it was not read. Two members have conditions of their own:
// compressionType is null except for a Special Edition save, and formVersion depends on the data
// files having been read, not on the header. The raw fileTime goes out as a decimal string,
// because a present-day count of 100-nanosecond steps since 1601 is above 2^53 and a reader that
// keeps numbers as doubles would round it; "made" is the same moment as readable text.
Json headerJson(const GameSaveInspection& save) {
    const gamesave::Reading& reading = save.reading;
    if (!reading.headerRead) return nullptr;
    const gamesave::Header& h = reading.header;
    const bool specialEdition = reading.runtime == gamesave::SaveRuntime::specialEdition;
    return {
        {"headerSize", h.headerSize},
        {"saveVersion", h.saveVersion},
        {"saveNumber", h.saveNumber},
        {"playerName", jsonText(save.texts.playerName)},
        {"playerLevel", h.playerLevel},
        {"location", jsonText(save.texts.location)},
        {"timePlayed",
         {{"text", jsonText(save.texts.timePlayed)},
          {"seconds", save.timePlayed ? Json(save.timePlayed->totalSeconds()) : Json(nullptr)}}},
        {"race", jsonText(save.texts.race)},
        {"sex", h.sex},
        {"experience", h.experience},
        {"experienceForNextLevel", h.experienceForNextLevel},
        {"fileTime", std::to_string(h.fileTime)},
        {"made", isoText(unixSecondsFromFileTime(h.fileTime))},
        {"screenshotWidth", h.screenshotWidth},
        {"screenshotHeight", h.screenshotHeight},
        {"compressionType", specialEdition ? Json(h.compressionType) : Json(nullptr)},
        {"formVersion", reading.dataFilesRead ? Json(unsigned{reading.formVersion}) : nullptr},
    };
}

Json differenceJson(const DataFileComparison& c) {
    // Null has two meanings here, lists not compared and lists that agree; "dataFilesAgree" in
    // gameSaveJson tells them apart with null and true. Past this line there is a first difference
    // to report, and a side whose name is empty there gets null.
    if (!c.compared || c.agree) return nullptr;
    return {
        {"inSave", c.inSave},
        {"inCosave", c.inCosave},
        {"index", c.firstDifference},
        {"saveName", c.saveName.empty() ? Json(nullptr) : Json(jsonText(c.saveName))},
        {"cosaveName", c.cosaveName.empty() ? Json(nullptr) : Json(jsonText(c.cosaveName))},
    };
}

// "Skyrim.esm", the data file that named it; "table", the tool's own tables; null when nothing
// named it.
Json fromJson(const std::optional<NameFrom>& from) {
    if (!from) return nullptr;
    return from->table ? Json("table") : Json(jsonText(from->dataFile));
}

// Without a name, the four members "name", "nameConfirmed", "unit" and "nameFrom" are all null
// together. A named effect whose unit is not known has the string "notKnown" instead, so null in
// "unit" means that the effect has no name. The numbers and the text are written in both cases.
Json effectJson(const EffectFacts& facts) {
    const std::optional<NamedEffect>& named = facts.named;
    return {
        {"offset", facts.effect.offset},
        {"baseEffect", formJson(facts.baseEffect)},
        {"name", named ? Json(jsonText(named->name)) : Json(nullptr)},
        {"nameConfirmed", named ? Json(named->confirmed) : Json(nullptr)},
        {"unit", named ? Json(unitName(named->unit)) : Json(nullptr)},
        {"nameFrom", fromJson(named ? std::optional<NameFrom>(named->from) : std::nullopt)},
        {"magnitude", facts.effect.magnitude},
        {"duration", facts.effect.duration},
        {"area", facts.effect.area},
        {"cost", facts.effect.cost},
        {"text", jsonText(effectText(facts))},
    };
}

Json effectsJson(const std::vector<EffectFacts>& effects) {
    // Json::array() is needed for the empty case: a default-made Json is null, and a vector
    // without effects would then read as effects that were not read.
    Json array = Json::array();
    for (const EffectFacts& effect : effects) array.push_back(effectJson(effect));
    return array;
}

// The cell is given only for an item lying in the world. The holder is written for every place, so
// a reader must look at "place" first to know what the holder stands for.
Json locationJson(gamesave::ItemPlace place, const FormFacts& holder, const FormFacts& cell) {
    return {
        {"place", placeName(place)},
        {"holder", formJson(holder)},
        {"cell", place == gamesave::ItemPlace::inWorld ? formJson(cell) : Json(nullptr)},
        {"text", jsonText(placeText(place, holder, cell))},
    };
}

// "name" is the item's own name, null unless it was given one, while "baseItemName" is the name
// found for its base item, so both, either or neither can be there. The charge is null for an item
// without a charge of its own; a charge that is there and has run down to 0 stays the number 0.
Json itemJson(const ItemFacts& facts) {
    const gamesave::EnchantedItem& item = facts.item;
    return {
        {"offset", item.offset},
        {"enchantmentRefId", filebytes::hex(item.enchantment, 6)},
        {"name", item.named ? Json(jsonText(facts.name)) : Json(nullptr)},
        {"baseItem", formJson(facts.baseItem)},
        {"baseItemName", facts.baseItemName ? Json(jsonText(facts.baseItemName->name)) : nullptr},
        {"baseItemNameFrom",
         fromJson(facts.baseItemName ? std::optional<NameFrom>(facts.baseItemName->from)
                                     : std::nullopt)},
        {"count", item.count},
        {"worn", wornName(item.worn)},
        {"charge", item.charged ? Json(item.charge) : Json(nullptr)},
        {"maximumCharge", item.maximumCharge},
        {"location", locationJson(item.location.place, facts.holder, facts.cell)},
        {"text", jsonText(itemText(facts))},
    };
}

Json itemsJson(const std::vector<ItemFacts>& items) {
    Json array = Json::array();
    for (const ItemFacts& item : items) array.push_back(itemJson(item));
    return array;
}

// "kept" has three values: true for kept, null for unknown and false for any other answer. A
// script that tests it only for truth would count unknown as not kept.
Json answerJson(const SigilwardAnswer& answer, bool cosaveRead) {
    return {
        {"kept", answer.answer != Answer::unknown ? Json(answer.answer == Answer::kept) : nullptr},
        {"text", answerText(answer, cosaveRead)},
        {"entry", answer.entry ? entryJson(*answer.entry) : Json(nullptr)},
        {"flagged", answer.flagged()},
    };
}

// Joins one enchantment of the save with the answer found for it in the co-save. "name" is null
// when nothing named the enchantment, whereas "title" is filled through enchantmentName in either
// case, so "title" is the one to show and "name" the one to test.
Json enchantmentJson(const MadeEnchantment& made, const SigilwardAnswer& answer, bool cosaveRead) {
    return {
        {"offset", made.offset},
        {"refId", filebytes::hex(made.form.refId, 6)},
        {"formId", made.form.formId ? Json(hex8(*made.form.formId)) : Json(nullptr)},
        {"kind", made.kind == EnchantmentKind::weapon ? "weapon" : "wornItem"},
        {"name", made.name ? Json(jsonText(made.name->name)) : Json(nullptr)},
        {"nameFrom", fromJson(made.name ? std::optional<NameFrom>(made.name->from) : std::nullopt)},
        {"title", jsonText(enchantmentName(made))},
        {"timesUsed", made.timesUsed},
        {"effects", effectsJson(made.effects)},
        {"effectsText", jsonText(effectsText(made.effects))},
        {"items", itemsJson(made.items)},
        {"sigilward", answerJson(answer, cosaveRead)},
    };
}

// The test that the save is there comes first, since the other two need it. Both enchantmentsJson
// and addGameSaveContents ask this function, which keeps the enchantments, potions, poisons and
// other items null together, also for a save of another runtime.
bool enchantmentsListed(const PairInspection& pair) {
    return pair.gameSave && pair.gameSave->enchantmentsRead() &&
           gameSaveState(pair) != FileState::otherRuntime;
}

// Lists weapons first, then worn items, in one array. The answer is found by position alone:
// crossCheck.weapons[i] belongs to save.weapons[i], and likewise for worn items, so the cross
// check has to hold one answer per enchantment in the same order. With two weapons and three worn
// items the array has five elements, and the third is wornItems[0] with crossCheck.wornItems[0].
Json enchantmentsJson(const PairInspection& pair) {
    if (!enchantmentsListed(pair)) return nullptr;
    const GameSaveInspection& save = *pair.gameSave;
    const bool read = cosaveRead(pair);
    Json array = Json::array();
    for (std::size_t i = 0; i < save.weapons.size(); ++i)
        array.push_back(enchantmentJson(save.weapons[i], pair.crossCheck.weapons[i], read));
    for (std::size_t i = 0; i < save.wornItems.size(); ++i)
        array.push_back(enchantmentJson(save.wornItems[i], pair.crossCheck.wornItems[i], read));
    return array;
}

Json orphansJson(const CrossCheck& check) {
    // Null says that it could not be told which entries are orphans; an empty array says that
    // there are none.
    if (!check.orphansKnown) return nullptr;
    Json array = Json::array();
    for (const FlaggedEntry& orphan : check.orphans) array.push_back(entryJson(orphan));
    return array;
}

// The weapon is null when its form has no origin, which keeps a holder without a weapon apart from
// one whose weapon could not be resolved.
Json holderJson(const HolderFacts& holder) {
    return {
        {"offset", holder.held.offset},
        {"count", holder.held.count},
        {"location", locationJson(holder.held.location.place, holder.holder, holder.cell)},
        {"weapon",
         holder.weapon.origin == FormOrigin::none ? Json(nullptr) : formJson(holder.weapon)},
    };
}

// Serves potions and poisons alike. The holders array is made anew for each potion and then moved
// into the object, which nlohmann-json's initializer list allows, so a long list of holders is not
// copied.
Json potionsJson(const std::vector<MadePotion>& made) {
    Json array = Json::array();
    for (const MadePotion& potion : made) {
        Json holders = Json::array();
        for (const HolderFacts& holder : potion.holders) holders.push_back(holderJson(holder));
        array.push_back({
            {"offset", potion.offset},
            {"refId", filebytes::hex(potion.form.refId, 6)},
            {"formId", potion.form.formId ? Json(hex8(*potion.form.formId)) : Json(nullptr)},
            {"timesUsed", potion.timesUsed},
            {"effects", effectsJson(potion.effects)},
            {"holders", std::move(holders)},
        });
    }
    return array;
}

Json changeFormsJson(const GameSaveInspection* save) {
    // The null test must come before the save is used. This asks only whether the locations were
    // read, not enchantmentsListed, so the change forms can be given for a save whose enchantments
    // are null.
    if (save == nullptr || !save->reading.locationsRead) return nullptr;
    const gamesave::ChangeFormItems& items = save->reading.items;
    Json notUnderstood = Json::array();
    for (const gamesave::FormNotUnderstood& form : items.notUnderstood)
        notUnderstood.push_back({
            {"offset", form.offset},
            {"refId", filebytes::hex(form.refId, 6)},
            {"extraType", unsigned{form.extraType}},
            {"extraOffset", form.extraOffset},
        });
    return {
        {"count", save->reading.locations.changeFormCount},
        {"walked", save->reading.changeFormsWalked},
        {"holdingItemsRead", items.formsRead},
        {"holdingItemsNotRead", items.formsNotRead},
        {"notUnderstood", std::move(notUnderstood)},
    };
}

const char* problemKindName(filebytes::ProblemKind kind) {
    switch (kind) {
        case filebytes::ProblemKind::fileEnds:
            return "fileEnds";
        case filebytes::ProblemKind::doesNotFit:
            return "doesNotFit";
        case filebytes::ProblemKind::notKnown:
            break;
    }
    return "notKnown";
}

const char* languageFromName(datafiles::LanguageFrom from) {
    switch (from) {
        case datafiles::LanguageFrom::given:
            // The language that was given is written as "ini", not under the enumerator's name.
            return "ini";
        case datafiles::LanguageFrom::stringTables:
            return "stringTables";
        case datafiles::LanguageFrom::assumed:
            break;
    }
    return "assumed";
}

}  // namespace

Json dataFolderJson(const PairInspection& pair) {
    // Null both when there is no save and when no Data folder was read for it. For the forms only
    // their number is written, as "formsNamed"; the names themselves stand with the effects and
    // items that use them.
    if (!pair.gameSave || !pair.gameSave->dataFolder) return nullptr;
    const DataFolderRead& folder = *pair.gameSave->dataFolder;
    const datafiles::GameNames& names = folder.names;
    Json problems = Json::array();
    for (const datafiles::FileProblem& problem : names.problems)
        problems.push_back({
            {"file", jsonText(problem.file)},
            {"member", problem.member.empty() ? Json(nullptr) : Json(jsonText(problem.member))},
            {"offset", problem.offset},
            {"kind", problemKindName(problem.kind)},
            {"text", jsonText(problem.text)},
        });
    return {
        {"path", jsonText(folder.path)},
        {"fromInstall", folder.fromInstall},
        {"language", jsonText(names.language)},
        {"languageFrom", languageFromName(names.languageFrom)},
        {"filesRead", jsonTexts(names.filesRead)},
        {"missingFiles", jsonTexts(names.missingFiles)},
        {"stringTablesRead", jsonTexts(names.stringTablesRead)},
        {"formsNamed", names.forms.size()},
        {"problems", std::move(problems)},
    };
}

Json gameSaveJson(const PairInspection& pair) {
    Json json = fileOnDiskJson(pair.gameSaveFile, gameSaveState(pair), gameSaveStateText(pair));
    // With no save read, only the members common to both files are returned: the ones below are
    // left out, not set to null, so a reader must allow for their absence. Below, each new key is
    // appended, and moving a line moves the member in the output.
    if (!pair.gameSave) return json;
    const GameSaveInspection& save = *pair.gameSave;
    const DataFileComparison& lists = pair.crossCheck.dataFiles;
    json["fileSize"] = save.reading.fileSize;
    json["sound"] = save.sound();
    json["isSave"] = save.reading.isSave;
    json["runtime"] = runtimeName(save.reading.runtime);
    json["header"] = headerJson(save);
    // "used" is the code page of the inspection and "chosen" that of the reading; both are written
    // as numbers, so a reader can see when they differ.
    json["codePage"] = {
        {"used", static_cast<unsigned>(save.codePage)},
        {"chosen", static_cast<unsigned>(save.reading.codePage)},
        {"given", save.codePageGiven},
    };
    // Tells a list that was not read, null, from a list that was read and is empty.
    json["dataFiles"] =
        save.reading.dataFilesRead ? jsonTexts(save.texts.dataFiles) : Json(nullptr);
    json["dataFilesAgree"] = lists.compared ? Json(lists.agree) : Json(nullptr);
    json["dataFileDifference"] = differenceJson(lists);
    json["createdObjects"] = {
        {"found", save.reading.createdObjects.found},
        {"decoded", save.reading.createdObjects.decoded},
    };
    json["itemsRead"] = save.itemsRead();
    // Only the count; the problems themselves are in the document's top-level "problems".
    json["problemCount"] = save.reading.problems.size();
    return json;
}

void addGameSaveContents(Json& document, const PairInspection& pair) {
    document["enchantments"] = enchantmentsJson(pair);
    document["orphanEntries"] = orphansJson(pair.crossCheck);
    // Points into the pair and is null unless the enchantments are listed, so one test decides the
    // three members below. The change forms take their own pointer, because they need only a save
    // that is there.
    const GameSaveInspection* save = enchantmentsListed(pair) ? &*pair.gameSave : nullptr;
    document["potions"] = save ? potionsJson(save->potions) : Json(nullptr);
    document["poisons"] = save ? potionsJson(save->poisons) : Json(nullptr);
    document["otherEnchantedItems"] = save ? itemsJson(save->otherEnchantedItems) : Json(nullptr);
    document["changeForms"] = changeFormsJson(pair.gameSave ? &*pair.gameSave : nullptr);
}

}  // namespace tools
