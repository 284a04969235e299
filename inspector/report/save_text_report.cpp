/*
 * Prints the game save's part of the text report, section by section, from a finished pair
 * inspection. Where the JSON document writes null, this text mostly leaves a section out or says
 * in words why it is missing. How far it gets depends on the reading: without an inspection it
 * ends after the header, and without a recognised save after the data files. Whether the co-save
 * is sound is worked out once and handed down to the answers, where it changes what a missing
 * entry means.
 */
#include "inspector/report/save_text_report.h"

#include <string>
#include <vector>

#include "inspector/cosave/format.h"
#include "inspector/filebytes/hex.h"
#include "inspector/report/text_lines.h"

namespace tools {

namespace {

using filebytes::hex8;

void printHeader(std::ostream& out, const PairInspection& pair) {
    out << "\nGame save: " << pair.gameSaveFile.path << '\n';
    // The path is already printed, so the reason stands under it; an absent file and one that
    // could not be read are worded apart.
    if (!pair.gameSave) {
        out << (pair.gameSaveFile.state == FileOnDisk::State::absent ? "  no game save there: "
                                                                     : "  cannot be read: ")
            << pair.gameSaveFile.error << '\n';
        return;
    }
    const gamesave::Reading& reading = pair.gameSave->reading;
    // The file size is still told, as it may be all that is known of such a file.
    if (!reading.headerRead) {
        out << "  no whole game save header, " << cosave::byteCount(reading.fileSize) << '\n';
        return;
    }
    const gamesave::Header& h = reading.header;
    // The texts come from the player's file and go through oneLine, so a line break in a name
    // prints as \x0A and cannot split the report's line.
    out << "  save " << h.saveNumber << ", " << oneLine(h.playerName) << ", level " << h.playerLevel
        << ", in " << oneLine(h.location) << ", game date " << oneLine(h.gameDate) << ", made "
        << fileTimeText(h.fileTime) << '\n';
    out << "  save version " << h.saveVersion;
    // Widened to unsigned because a stream prints an 8-bit integer as a character, not as a
    // number.
    if (reading.dataFilesRead) out << ", form version " << unsigned{reading.formVersion};
    out << ", " << cosave::byteCount(reading.fileSize) << '\n';
}

void printProblems(std::ostream& out, const SaveInspection& save) {
    if (save.reading.problems.empty()) return;
    out << "\nProblems in the game save:\n";
    for (const gamesave::Problem& problem : save.reading.problems)
        out << "  at byte " << problem.offset << ": " << problem.text << '\n';
}

// A name past the end of its list is told as no name.
std::string nameOrNone(const std::string& name) {
    return name.empty() ? std::string("none") : oneLine(name);
}

void printDataFiles(std::ostream& out, const DataFileComparison& c) {
    // With nothing to compare the section is left out, so its absence does not mean that the lists
    // agree.
    if (!c.compared) return;
    if (c.agree) {
        out << "\nData files: the save's list and the co-save's 'MODS' list agree ("
            << cosave::plural(c.inSave, "data file") << ")\n";
        return;
    }
    // The place of the first difference is given in two hexadecimal digits, like the top byte of a
    // form id: index 10 prints as 0A.
    out << "\nData files: the save's list and the co-save's 'MODS' list differ: the save lists "
        << c.inSave << ", the co-save " << c.inCosave << "; first at "
        << filebytes::hex(c.firstDifference, 2) << ": " << nameOrNone(c.saveName)
        << " in the save, " << nameOrNone(c.cosaveName) << " in the co-save\n";
}

// Words the two usual combinations and prints the raw values of the others. A flag of 1 names the
// base form, and 0 with base 0 means none copied; 0 with another base, or a flag of 2, falls to
// the last branch.
void printConditions(std::ostream& out, const cosave::EnchantmentEntry& entry) {
    if (entry.conditionsCopied == 1)
        out << "conditions from " << hex8(entry.baseFormId);
    else if (entry.conditionsCopied == 0 && entry.baseFormId == 0)
        out << "no conditions copied";
    else
        out << "conditions copied " << entry.conditionsCopied << ", base "
            << hex8(entry.baseFormId);
}

void printAnswer(std::ostream& out, const SigilwardAnswer& answer, bool cosaveSound) {
    switch (answer.answer) {
        case Answer::kept: {
            // Relies on a kept answer having its entry, which is not tested here.
            const cosave::EnchantmentEntry& entry = answer.entry->entry;
            out << "      kept by Sigilward: cost " << entry.cost << " put back at every load, ";
            printConditions(out, entry);
            // Qualifies the promise just printed: a flagged entry may not be put back, even though
            // it matches this enchantment.
            if (answer.flagged()) out << "; but its entry is flagged above and may not be put back";
            out << '\n';
            return;
        }
        case Answer::notKept:
            out << "      not kept by Sigilward: its cost is worked out anew at every load, so the "
                   "item's gold value and charge use go up after a reload; ";
            // A missing entry tells something about the enchantment only if the whole co-save
            // could be read; in a damaged one the entry may simply be lost.
            out << (cosaveSound ? "it was most likely made before Sigilward was installed, or in "
                                  "a game without it\n"
                                : "no entry for it in what could be read of the damaged co-save\n");
            return;
        case Answer::unknown:
            return;  // said once for all, or the enchantment's own id is not understood
    }
}

void printEnchantment(std::ostream& out, const MadeEnchantment& made, const SigilwardAnswer& answer,
                      bool cosaveSound) {
    // Prints the bare form id when it resolved; otherwise formText gives the reference id and says
    // that it is not understood.
    out << "    enchantment " << (made.form.formId ? hex8(*made.form.formId) : formText(made.form))
        << ", times used " << made.timesUsed << '\n';
    for (const EffectFacts& facts : made.effects)
        out << "      effect " << formText(facts.baseEffect) << ": magnitude "
            << floatText(facts.effect.magnitude) << ", duration " << facts.effect.duration
            << " s, area " << facts.effect.area << " ft\n";
    printAnswer(out, answer, cosaveSound);
}

void printList(std::ostream& out, const char* name, const std::vector<MadeEnchantment>& made,
               const std::vector<SigilwardAnswer>& answers, bool cosaveSound) {
    out << "  " << name << ": " << made.size() << '\n';
    // The two lists run in step, so answers must hold an element for each enchantment in made.
    for (std::size_t i = 0; i < made.size(); ++i)
        printEnchantment(out, made[i], answers[i], cosaveSound);
}

void printEnchantments(std::ostream& out, const PairInspection& pair) {
    const SaveInspection& save = *pair.gameSave;
    // The heading comes before the test, so that the message about a failed reading has its place
    // under it.
    out << "\nThe player's enchantments (from the game save):\n";
    if (!save.enchantmentsRead()) {
        out << "  not read: the save's created objects could not be found (see the problems "
               "above)\n";
        return;
    }
    // Being inspected is not enough: a file that was read but is not a co-save leaves the answers
    // unknown too.
    const bool cosaveRead = pair.cosave && pair.cosave->reading.isCosave;
    // Said once here because printAnswer stays silent on unknown answers; with no enchantments
    // there is nothing to explain.
    if (!cosaveRead && save.enchantments() != 0)
        out << "  what Sigilward does for them is unknown: "
            << (pair.cosave ? "the co-save could not be read" : "there is no co-save to say")
            << '\n';
    // The test of cosaveRead must come first, since it keeps an empty cosave from being
    // dereferenced.
    const bool cosaveSound = cosaveRead && pair.cosave->sound();
    printList(out, "weapons", save.weapons, pair.crossCheck.weapons, cosaveSound);
    printList(out, "worn items", save.wornItems, pair.crossCheck.wornItems, cosaveSound);
}

void printOrphans(std::ostream& out, const CrossCheck& check) {
    // Prints nothing both when there are no orphans and when they are not known; the JSON document
    // tells the two apart.
    if (check.orphans.empty()) return;
    out << "\nSigilward's entries with no enchantment in the game save:\n";
    for (const FlaggedEntry& orphan : check.orphans) {
        out << "  form id " << hex8(orphan.entry.formId) << ", cost " << orphan.entry.cost;
        // An entry with reasons points back to the flags printed earlier; one without is merely
        // left over, so its fate at the next load and save is told.
        if (!orphan.reasons.empty())
            out << ": flagged above, Sigilward could not have written it\n";
        else
            out << ": the next load finds no such enchantment and puts nothing back, and the "
                   "next save leaves the entry out\n";
    }
}

}  // namespace

void printGameSaveParts(std::ostream& out, const PairInspection& pair) {
    printHeader(out, pair);
    // The sections below dereference the inspection, so this return has to come before them.
    if (!pair.gameSave) return;
    const SaveInspection& save = *pair.gameSave;
    printProblems(out, save);
    printDataFiles(out, pair.crossCheck.dataFiles);
    // Problems and data files are printed before this test, so a file that is not a save still
    // shows what was wrong with it.
    if (!save.reading.isSave) return;
    printEnchantments(out, pair);
    printOrphans(out, pair.crossCheck);
    // The counts would read as zero if the created objects had not been found, so the line is left
    // out then.
    if (save.enchantmentsRead())
        out << "\nPotions and poisons the player made: " << cosave::plural(save.potions(), "potion")
            << ", " << cosave::plural(save.poisons(), "poison") << '\n';
}

}  // namespace tools
