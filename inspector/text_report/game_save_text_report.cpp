/*
 * Turns a game save inspection, and its cross-check with the co-save, into the text a maintainer
 * reads. The header function needs the save alone; the details function takes the whole pair,
 * because Sigilward's answers, the orphaned entries and the data file comparison rest on both
 * files. Details go from data files and the Data folder to enchantments, orphans, other items,
 * potions and change forms, and sections with nothing read are mostly left out or say so. Some
 * sentences refer to text "above", so the problems and the co-save's details have to be printed
 * earlier.
 */
#include "inspector/text_report/game_save_text_report.h"

#include <string>
#include <vector>

#include "inspector/cosave/format.h"
#include "inspector/filebytes/hex.h"
#include "inspector/wording/number_text.h"
#include "inspector/wording/time_text.h"
#include "inspector/wording/wording.h"

namespace tools {

namespace {

using cosave::plural;
using filebytes::hex8;

// A name past the end of its list is told as no name.
std::string nameOrNone(const std::string& name) {
    return name.empty() ? std::string("none") : oneLine(name);
}

// There are three outcomes. Lists that agree get one line and no names, since the co-save's
// details already print them. Lists that differ get the first difference and then the save's full
// list. Without a comparison, the save's list is printed alone if it was read.
void printDataFiles(std::ostream& out, const GameSaveInspection& save,
                    const DataFileComparison& c) {
    if (c.compared && c.agree) {
        out << "\nData files: the save's list and the co-save's 'MODS' list agree ("
            << plural(c.inSave, "data file") << ")\n";
        return;
    }
    // The index has two hexadecimal digits, like the lists. If the save lists 5 names and the
    // co-save the first 4 of them, the first difference is at 04, with the fifth name in the save
    // and "none" in the co-save.
    if (c.compared)
        out << "\nData files: the save's list and the co-save's 'MODS' list differ: the save lists "
            << c.inSave << ", the co-save " << c.inCosave << "; first at "
            << filebytes::hex(c.firstDifference, 2) << ": " << nameOrNone(c.saveName)
            << " in the save, " << nameOrNone(c.cosaveName) << " in the co-save\n";
    if (!save.reading.dataFilesRead) return;
    out << "\nThe game save's data files: " << plural(save.texts.dataFiles.size(), "data file")
        << '\n';
    for (std::size_t i = 0; i < save.texts.dataFiles.size(); ++i)
        out << "      " << filebytes::hex(i, 2) << "  " << oneLine(save.texts.dataFiles[i]) << '\n';
}

// Where a name came from, for the maintainer: a data file's names are marked, the tables' are
// as they always were.
std::string fromText(const NameFrom& from) {
    // The text brings its own leading comma, so callers append it straight after the name, and a
    // name from the tables gets nothing added.
    return from.table ? std::string() : ", from " + oneLine(from.dataFile);
}

// The effect's form, and its name when the tables know it.
std::string baseEffectText(const EffectFacts& facts) {
    std::string text = formText(facts.baseEffect);
    if (facts.named) text += " (" + oneLine(facts.named->name) + fromText(facts.named->from) + ")";
    return text;
}

void printEffect(std::ostream& out, const EffectFacts& facts) {
    out << "      effect " << baseEffectText(facts) << ": magnitude "
        << floatText(facts.effect.magnitude) << ", duration " << facts.effect.duration
        << " s, area " << facts.effect.area << " ft, cost " << floatText(facts.effect.cost) << '\n';
}

// The answer decides what must be there: kept reads answer.entry and notKept reads pair.cosave,
// both without a check. Whatever fills the cross-check has to keep to that.
void printAnswer(std::ostream& out, const SigilwardAnswer& answer, const PairInspection& pair) {
    const bool cosaveRead = pair.cosave && pair.cosave->reading.isCosave;
    out << "      " << answerText(answer, cosaveRead);
    if (answer.answer == Answer::kept) out << ", " << conditionsText(answer.entry->entry);
    // A missing entry means different things: in a sound co-save Sigilward holds none, but in a
    // damaged one the entry may have stood in the part that could not be read.
    if (answer.answer == Answer::notKept)
        out << (pair.cosave->sound()
                    ? ": Sigilward's entries hold none for it"
                    : ": no entry for it in what could be read of the damaged co-save");
    out << '\n';
}

// "charge 1200 of 1500"; a stack with no charge extra: "no charge extra, maximum 0".
std::string chargeText(const gamesave::EnchantedItem& item) {
    const std::string maximum = std::to_string(item.maximumCharge);
    // charged tells a stack without the extra from one whose charge has run down to 0, which would
    // read "charge 0 of 1500".
    if (!item.charged) return "no charge extra, maximum " + maximum;
    std::string text = "charge ";
    text += floatText(item.charge);
    return text + " of " + maximum;
}

// Both names are optional. Without the item's own name the line starts at the bracket, and without
// a base item name the bracket holds the form alone.
void printItem(std::ostream& out, const ItemFacts& item) {
    out << "      item ";
    if (!item.name.empty()) out << '"' << oneLine(item.name) << "\" ";
    out << "(" << formText(item.baseItem);
    if (item.baseItemName)
        out << ", " << oneLine(item.baseItemName->name) << fromText(item.baseItemName->from);
    out << ") x" << item.item.count << ", "
        << placeText(item.item.location.place, item.holder, item.cell) << ", worn "
        << (item.item.worn == gamesave::Worn::no    ? "no"
            : item.item.worn == gamesave::Worn::yes ? "yes"
                                                    : "in the left hand")
        << ", " << chargeText(item.item) << ", change form at byte " << item.item.offset << '\n';
}

// Gives the form id as well as the reference id stored in the save, in six hexadecimal digits, and
// the byte offset, so the enchantment can be found in the file. The effects, Sigilward's answer
// and the carrying items follow, in that order.
void printEnchantment(std::ostream& out, const MadeEnchantment& made, const SigilwardAnswer& answer,
                      const PairInspection& pair) {
    out << "    enchantment " << formIdText(made.form) << " (reference id "
        << filebytes::hex(made.form.refId, 6) << ", at byte " << made.offset << "), times used "
        << made.timesUsed << '\n';
    for (const EffectFacts& facts : made.effects) printEffect(out, facts);
    printAnswer(out, answer, pair);
    for (const ItemFacts& item : made.items) printItem(out, item);
}

// answers runs parallel to made: answers[i] belongs to made[i], so it must be at least as long and
// in the same order. The heading is printed for an empty list too, with the count 0.
void printList(std::ostream& out, const char* name, const std::vector<MadeEnchantment>& made,
               const std::vector<SigilwardAnswer>& answers, const PairInspection& pair) {
    out << "  " << name << ": " << made.size() << '\n';
    for (std::size_t i = 0; i < made.size(); ++i) printEnchantment(out, made[i], answers[i], pair);
}

void printEnchantments(std::ostream& out, const PairInspection& pair) {
    // Reads pair.gameSave without a check; printGameSaveDetails has returned before this point if
    // there is none.
    const GameSaveInspection& save = *pair.gameSave;
    out << "\nThe player's enchantments (from the game save):\n";
    // Says that the lists were not read, since a count of 0 would claim that the player made no
    // enchantments.
    if (!save.enchantmentsRead()) {
        out << "  not read: the save's created objects could not be found (see the problems "
               "above)\n";
        return;
    }
    printList(out, "weapons", save.weapons, pair.crossCheck.weapons, pair);
    printList(out, "worn items", save.wornItems, pair.crossCheck.wornItems, pair);
}

void printOrphans(std::ostream& out, const CrossCheck& check) {
    if (check.orphans.empty()) return;
    out << "\nSigilward's entries with no enchantment in the game save:\n";
    for (const FlaggedEntry& orphan : check.orphans) {
        out << "  form id " << hex8(orphan.entry.formId) << ", cost " << orphan.entry.cost;
        // An entry with reasons against it was already flagged in the co-save's details, so this
        // line refers back to them. An entry without reasons is well formed but has no enchantment
        // to go with, and the line says what becomes of it.
        if (!orphan.reasons.empty())
            out << ": flagged above, Sigilward could not have written it\n";
        else
            out << ": the next load finds no such enchantment and puts nothing back, and the "
                   "next save leaves the entry out\n";
    }
}

void printHolder(std::ostream& out, const HolderFacts& holder) {
    out << "      " << placeText(holder.held.location.place, holder.holder, holder.cell);
    // An origin of none means that the potion or poison is not on a weapon, so the place and the
    // count are enough.
    if (holder.weapon.origin != FormOrigin::none)
        out << ", on the weapon " << formText(holder.weapon);
    out << ": " << holder.held.count << ", change form at byte " << holder.held.offset << '\n';
}

void printPotions(std::ostream& out, const char* kind, const std::vector<MadePotion>& made) {
    for (const MadePotion& potion : made) {
        // The same layout serves potions and poisons, with kind as the only difference. "held by
        // none found" speaks of the search, not of the game: a holder in a change form that was
        // not understood would not show.
        out << "    " << kind << ' ' << formIdText(potion.form) << " (at byte " << potion.offset
            << "), times used " << potion.timesUsed << ", "
            << plural(potion.effects.size(), "effect")
            << (potion.holders.empty() ? ", held by none found\n" : ", held:\n");
        if (!potion.effects.empty()) out << "      " << effectsText(potion.effects) << '\n';
        for (const HolderFacts& holder : potion.holders) printHolder(out, holder);
    }
}

void printOtherItems(std::ostream& out, const GameSaveInspection& save) {
    if (save.otherEnchantedItems.empty()) return;
    out << "\nItems carrying an enchantment that is none of the player's made ones:\n";
    for (const ItemFacts& item : save.otherEnchantedItems) {
        // Only the reference id is given for the enchantment, as it is not among the made ones
        // that have effects and an answer to print.
        out << "    enchantment reference id " << filebytes::hex(item.item.enchantment, 6) << '\n';
        printItem(out, item);
    }
}

// assumed leaves the switch for the last return, whose words follow the language and a comma:
// "..., as no string table tells another".
const char* languageFromText(datafiles::LanguageFrom from) {
    switch (from) {
        case datafiles::LanguageFrom::given:
            return "from the game's ini";
        case datafiles::LanguageFrom::stringTables:
            return "told by the string tables there";
        case datafiles::LanguageFrom::assumed:
            break;
    }
    return "as no string table tells another";
}

// The Data folder the names came from, and what of it was read.
void printDataFolder(std::ostream& out, const GameSaveInspection& save) {
    // No Data folder means that no names were looked up in one, so the section is left out.
    if (!save.dataFolder) return;
    const DataFolderRead& folder = *save.dataFolder;
    const datafiles::GameNames& names = folder.names;
    out << "\nThe Data folder: " << oneLine(folder.path)
        << (folder.fromInstall ? ", where the game is installed" : ", as given") << "; language "
        << oneLine(names.language) << ", " << languageFromText(names.languageFrom) << '\n';
    // The number of files read is set against the save's own list, so files that were missing or
    // unreadable show as a gap between the two.
    out << "  data files read: " << names.filesRead.size() << " of the "
        << save.texts.dataFiles.size() << " the save lists; " << plural(names.forms.size(), "form")
        << " named\n";
    for (const std::string& table : names.stringTablesRead)
        out << "  string table " << oneLine(table) << '\n';
}

void printChangeForms(std::ostream& out, const GameSaveInspection& save) {
    // The numbers below come from walking the change forms, which needs the locations from the
    // save. Without them, zeros would look like a result.
    if (!save.reading.locationsRead) return;
    const gamesave::ChangeFormItems& items = save.reading.items;
    out << "\nChange forms: " << save.reading.changeFormsWalked << " walked of the "
        << save.reading.locations.changeFormCount << " the file counts; of those that can hold "
        << "items, " << items.formsRead << " read and " << items.formsNotRead << " not\n";
    // Each form that stopped the reading is given by two offsets: the form's place in the file,
    // and the place of the extra within the form's data. unsigned{} makes a byte-sized extra type
    // print as a number and not as a character.
    for (const gamesave::FormNotUnderstood& form : items.notUnderstood)
        out << "  not understood: the change form at byte " << form.offset << " (reference id "
            << filebytes::hex(form.refId, 6) << "), extra type " << unsigned{form.extraType}
            << " at byte " << form.extraOffset << " of its data\n";
}

}  // namespace

void printGameSaveHeader(std::ostream& out, const GameSaveInspection& save) {
    const gamesave::Reading& reading = save.reading;
    // None of the header's fields or texts can be told without a whole header, so the file's size
    // stands in for them.
    if (!reading.headerRead) {
        out << "    no whole game save header, " << cosave::byteCount(reading.fileSize) << '\n';
        return;
    }
    const gamesave::Header& h = reading.header;
    out << "    save " << h.saveNumber << ", save version " << h.saveVersion << " ("
        << runtimeText(reading.runtime) << ")";
    // The form version is told only along with the data files having been read. unsigned{} keeps a
    // byte-sized value from being printed as a character.
    if (reading.dataFilesRead) out << ", form version " << unsigned{reading.formVersion};
    out << ", " << cosave::byteCount(reading.fileSize) << '\n';
    out << "    " << oneLine(save.texts.playerName) << ", level " << h.playerLevel << ", "
        << oneLine(save.texts.race) << ", sex " << h.sex << ", experience "
        << floatText(h.experience) << " of " << floatText(h.experienceForNextLevel)
        << " for the next level, in " << oneLine(save.texts.location) << '\n';
    // The time is given twice, as readable UTC and as the raw file time, so that the stored value
    // can be compared exactly.
    out << "    time played " << oneLine(save.texts.timePlayed) << ", made "
        << utcText(unixSecondsFromFileTime(h.fileTime)) << " (file time " << h.fileTime
        << "), screenshot " << h.screenshotWidth << " x " << h.screenshotHeight;
    // The compression type is printed for a Special Edition save only; for another runtime the
    // field is passed over.
    if (reading.runtime == gamesave::SaveRuntime::specialEdition)
        out << ", compression type " << h.compressionType;
    out << '\n';
    // save.codePage is the one in use and reading.codePage the one the save's texts suggest. Both
    // are named when the user gave one, so a wrong choice can be noticed from garbled names.
    out << "    texts read as " << gamesave::codePageName(save.codePage)
        << (save.codePageGiven ? ", as --codepage says; the save's texts suggest " +
                                     gamesave::codePageName(reading.codePage)
                               : ", chosen from the save's texts")
        << '\n';
}

void printGameSaveDetails(std::ostream& out, const PairInspection& pair) {
    // A file that is not a game save has no details to give; its problems and the summary cover
    // it.
    if (!pair.gameSave || !pair.gameSave->reading.isSave) return;
    const GameSaveInspection& save = *pair.gameSave;
    printDataFiles(out, save, pair.crossCheck.dataFiles);
    printDataFolder(out, save);
    // For a save of another runtime the report stops after the data files and the Data folder, as
    // the sections below rest on data that is not read for it.
    if (save.ofAnotherRuntime()) return;
    printEnchantments(out, pair);
    printOrphans(out, pair.crossCheck);
    printOtherItems(out, save);
    // Potions and poisons depend on the same reading as the enchantments. If that failed,
    // printEnchantments has said so, and counts of 0 here would mislead.
    if (save.enchantmentsRead()) {
        out << "\nPotions and poisons the player made: " << plural(save.potions.size(), "potion")
            << ", " << plural(save.poisons.size(), "poison") << '\n';
        printPotions(out, "potion", save.potions);
        printPotions(out, "poison", save.poisons);
    }
    printChangeForms(out, save);
}

}  // namespace tools
