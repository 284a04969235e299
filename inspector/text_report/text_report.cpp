/*
 * Prints the whole report for a pair of files: first what a player needs, then, if asked for, the
 * maintainer's details and a summary. The verdict is worked out once and its words are shared by
 * the opening text, the notes, the warnings, the header and the summary, so these cannot
 * contradict each other. The states of the two files decide what is shown: another runtime is told
 * as a plain paragraph, real damage under "Problems". The order of the sections matters, because
 * later ones refer to what stands above them.
 */
#include "inspector/text_report/text_report.h"

#include <algorithm>
#include <string>
#include <vector>

#include "inspector/cosave/format.h"
#include "inspector/filebytes/hex.h"
#include "inspector/inspection/verdict.h"
#include "inspector/text_report/cosave_text_report.h"
#include "inspector/text_report/game_save_text_report.h"
#include "inspector/wording/number_text.h"
#include "inspector/wording/verdict_words.h"
#include "inspector/wording/wording.h"

namespace tools {

namespace {

using cosave::plural;

// The player's short form of an enchantment: a title, Sigilward's answer, the effects on one line
// and the items. A title with a found name adds the form id to tell namesakes apart; otherwise
// enchantmentName supplies the title.
void printEnchantment(std::ostream& out, const MadeEnchantment& made, const SigilwardAnswer& answer,
                      const PairInspection& pair) {
    const bool cosaveRead = pair.cosave && pair.cosave->reading.isCosave;
    if (made.name)
        out << '\n'
            << oneLine(made.name->name) << " (" << enchantmentKindText(made.kind) << ", "
            << formIdText(made.form) << ")\n";
    else
        out << '\n' << enchantmentName(made) << " (" << enchantmentKindText(made.kind) << ")\n";
    out << "  " << answerText(answer, cosaveRead) << '\n';
    out << "  " << effectsText(made.effects) << '\n';
    for (const ItemFacts& item : made.items) out << "  " << itemText(item) << '\n';
    // With no items to list, the line tells a search that found nothing from items that were never
    // read, so the player does not take an unread save for a lost item.
    if (!made.items.empty()) return;
    out << (pair.gameSave->itemsRead() ? "  no item found that carries it\n"
                                       : "  the items that carry it were not read\n");
}

void printEnchantments(std::ostream& out, const PairInspection& pair) {
    // A save of another runtime gets its own paragraph from printOtherRuntimes, so no enchantments
    // are listed for it.
    if (!pair.gameSave || gameSaveState(pair) == FileState::otherRuntime) return;
    const GameSaveInspection& save = *pair.gameSave;
    // The cross-check's answers are matched to the enchantments by index, here and for the worn
    // items, so both lists must keep the same order and length.
    for (std::size_t i = 0; i < save.weapons.size(); ++i)
        printEnchantment(out, save.weapons[i], pair.crossCheck.weapons[i], pair);
    for (std::size_t i = 0; i < save.wornItems.size(); ++i)
        printEnchantment(out, save.wornItems[i], pair.crossCheck.wornItems[i], pair);
}

// Prose broken at spaces into lines of at most 100 columns, each after `indent`.
void printWrapped(std::ostream& out, const std::string& text, const std::string& indent) {
    constexpr std::size_t width = 100;
    std::size_t column = 0;
    for (std::size_t at = 0; at < text.size();) {
        // find gives npos when no space is left; min turns that into the end of the text, so the
        // last word needs no case of its own.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::size_t length = end - at;
        // The 1 is the space before the word. At column 95 a word of 4 characters ends at exactly
        // 100 and stays; one of 5 would reach 101 and moves to the next line. A word is never
        // split, so one longer than the width stands on a line by itself and runs over. Lengths
        // are counted in bytes, so a letter that takes several counts as several columns.
        if (column != 0 && column + 1 + length > width) {
            out << '\n';
            column = 0;
        }
        if (column == 0) {
            out << indent;
            // The indent counts towards the 100 columns.
            column = indent.size();
        } else {
            out << ' ';
            ++column;
        }
        out << text.substr(at, length);
        column += length;
        // Steps over the space. After the last word this lands past the end of the text, which
        // ends the loop. Two spaces in a row give an empty word between them, so both are kept
        // unless the line breaks there.
        at = end + 1;
    }
    out << '\n';
}

void printParagraphs(std::ostream& out, const std::vector<std::string>& paragraphs) {
    for (const std::string& paragraph : paragraphs) {
        out << '\n';
        printWrapped(out, paragraph, "");
    }
}

// kind carries its own padding, so both paths start in the same column. "not looked for" follows
// the path without a separator and so counts on an empty path in that state. A file that was read
// gets its path alone.
void printFileLine(std::ostream& out, const char* kind, const FileOnDisk& file,
                   const char* whyNotLookedFor) {
    out << "  " << kind << file.path;
    if (file.state == FileOnDisk::State::notLookedFor) out << "not looked for: " << whyNotLookedFor;
    if (file.state == FileOnDisk::State::absent) out << ": not there (" << file.error << ")";
    if (file.state == FileOnDisk::State::unreadable)
        out << ": cannot be read (" << file.error << ")";
    out << '\n';
}

// The character and when the save was made; with `details`, every field of both headers.
void printHeader(std::ostream& out, const PairInspection& pair, const VerdictWords& words,
                 const TextOptions& options) {
    // saveText is empty when no header could be read, and the fallback says so.
    out << "\nSave: " << words.saveText.value_or("no game save header read") << '\n';
    printFileLine(out, "game save  ", pair.gameSaveFile, "the co-save's name ends in .ess");
    if (options.details && pair.gameSave) printGameSaveHeader(out, *pair.gameSave);
    printFileLine(out, "co-save    ", pair.cosaveFile, "the game save's name does not end in .ess");
    if (options.details && pair.cosave) printCosaveHeader(out, *pair.cosave);
}

void printFileProblems(std::ostream& out, const std::string& plainWords,
                       const std::vector<filebytes::Problem>& problems) {
    // Empty plain words mean that there is nothing to report, and the problems by byte are then
    // left out as well.
    if (plainWords.empty()) return;
    printWrapped(out, plainWords, "  ");
    for (const filebytes::Problem& problem : problems)
        out << "    at byte " << problem.offset << ": " << problem.text << '\n';
}

// A file of another runtime is sound as far as it is read: what is said of it is no problem.
void printOtherRuntimes(std::ostream& out, const PairInspection& pair) {
    // Tells the state as a paragraph of its own; printProblems blanks the same text, so it is not
    // said twice.
    if (gameSaveState(pair) == FileState::otherRuntime)
        printParagraphs(out, {gameSaveStateText(pair)});
    if (cosaveState(pair) == FileState::otherRuntime) printParagraphs(out, {cosaveStateText(pair)});
}

// A data file's problems at their bytes are for maintainers: the player reads what they mean.
void printDataFileProblems(std::ostream& out, const std::vector<DamagedDataFile>& damaged,
                           const TextOptions& options) {
    for (const DamagedDataFile& file : damaged) {
        printWrapped(out, damagedDataFileText(file), "  ");
        // The player gets one sentence for each damaged file; the offsets follow only with
        // details.
        if (!options.details) continue;
        for (const datafiles::FileProblem* problem : file.problems) {
            out << "    ";
            // member is filled when the problem lies inside a part of the data file, and the
            // offset is then introduced by that part's name.
            if (!problem->member.empty()) out << "in " << oneLine(problem->member) << ", ";
            out << "at byte " << problem->offset << ": " << problem->text << '\n';
        }
    }
}

// Each file's problems in plain words first, then each at its byte.
void printProblems(std::ostream& out, const PairInspection& pair, const TextOptions& options) {
    // Blanks the text of a file of another runtime. An empty text means "no problem" in the rest
    // of the function: it decides whether the heading appears and whether the file's byte list is
    // printed.
    const auto problemText = [](FileState state, std::string text) {
        return state == FileState::otherRuntime ? std::string() : text;
    };
    const std::string save = problemText(gameSaveState(pair), gameSaveStateText(pair));
    const std::string cosave = problemText(cosaveState(pair), cosaveStateText(pair));
    const std::vector<DamagedDataFile> dataFiles = damagedDataFiles(pair);
    if (save.empty() && cosave.empty() && dataFiles.empty()) return;
    out << "\nProblems:\n";
    // Without an inspection there is no list of problems, so an empty one is passed and the plain
    // words can still be printed.
    printFileProblems(
        out, save,
        pair.gameSave ? pair.gameSave->reading.problems : std::vector<filebytes::Problem>{});
    printFileProblems(out, cosave,
                      pair.cosave ? pair.cosave->problems : std::vector<filebytes::Problem>{});
    printDataFileProblems(out, dataFiles, options);
}

// Goes from the least known to the most: no inspection, another runtime, not a co-save, and then
// sound or damaged with the counts. Each early return keeps later lines from quoting counts that
// were never filled.
std::string cosaveSummary(const PairInspection& pair) {
    if (!pair.cosave)
        return pair.cosaveFile.state == FileOnDisk::State::unreadable
                   ? "not read: " + pair.cosaveFile.error
               : pair.cosaveFile.state == FileOnDisk::State::notLookedFor
                   ? std::string("not looked for")
                   : std::string("no co-save beside the game save");
    const CosaveInspection& cosave = *pair.cosave;
    const std::size_t problems = cosave.problems.size();
    // Tested before isCosave, so a co-save of another runtime is named as such whatever isCosave
    // says of it.
    if (cosave.reading.ofAnotherRuntime)
        return "of another runtime (" + filebytes::hex8(cosave.reading.header.runtimeVersion) +
               "), its blocks not read";
    if (!cosave.reading.isCosave)
        return "not a co-save the script extender reads (" + plural(problems, "problem") + ")";
    std::string line = cosave.sound() ? "sound, " + plural(cosave.blocks.size(), "block")
                                      : "damaged (" + plural(problems, "problem") + "), " +
                                            plural(cosave.blocks.size(), "block") + " read";
    // Finding no block proves something in a sound co-save only; in a damaged one the block may
    // lie in the unread part, so the wording claims less.
    if (cosave.sigilwardBlocks == 0)
        return line + (cosave.sound() ? "; no block of Sigilward's: it had nothing to keep in "
                                        "this save, or was not installed"
                                      : "; no block of Sigilward's read");
    // Three entries in one block with nothing flagged give "; Sigilward's block holds 3 entries,
    // none flagged". The number of blocks is added when there is more than one, and flagged
    // records when there are any.
    line += "; Sigilward's block holds " + plural(cosave.entries, "entry", "entries");
    if (cosave.sigilwardBlocks > 1)
        line += " in " + std::to_string(cosave.sigilwardBlocks) + " blocks";
    line += cosave.flaggedEntries == 0 ? std::string(", none flagged")
                                       : ", " + std::to_string(cosave.flaggedEntries) + " flagged";
    if (cosave.flaggedRecords != 0)
        line += "; " + plural(cosave.flaggedRecords, "record") + " flagged";
    return line;
}

// Works like cosaveSummary and ends with the verdict's counts, so the summary agrees with the
// opening text.
std::string gameSaveSummary(const PairInspection& pair, const Verdict& verdict) {
    if (!pair.gameSave)
        return pair.gameSaveFile.state == FileOnDisk::State::unreadable
                   ? "not read: " + pair.gameSaveFile.error
               : pair.gameSaveFile.state == FileOnDisk::State::notLookedFor
                   ? std::string("not looked for")
                   : std::string("no game save beside the co-save");
    const GameSaveInspection& save = *pair.gameSave;
    const std::size_t problems = save.reading.problems.size();
    if (!save.reading.isSave) return "not a game save (" + plural(problems, "problem") + ")";
    if (gameSaveState(pair) == FileState::otherRuntime)
        return "a save of " + runtimeText(save.reading.runtime) + ", read to the end of its header";
    std::string text = save.sound() ? "sound, " : "damaged (" + plural(problems, "problem") + "), ";
    // An unset count means that the enchantments were not read; a count of 0 means that they were
    // read and there are none. Testing only for zero would mix the two up.
    if (!verdict.enchantments) return text + "its enchantments not read";
    if (*verdict.enchantments == 0) return text + "no enchantments the player made";
    text += plural(*verdict.enchantments, "enchantment") + " the player made";
    // Without a readable co-save no enchantment can be called kept or not kept, so the counts are
    // left out.
    if (!pair.cosave || !pair.cosave->reading.isCosave)
        return text + ", whether Sigilward kept them unknown without a co-save";
    // Of 4 enchantments, 2 kept, 1 not kept and 1 unknown read "2 kept, 1 not kept, 1 unknown".
    // The unknown ones are named only when there are some.
    text += ": " + std::to_string(verdict.kept) + " kept, " + std::to_string(verdict.notKept) +
            " not kept";
    if (verdict.unknown != 0) text += ", " + std::to_string(verdict.unknown) + " unknown";
    if (const std::size_t orphans = pair.crossCheck.orphans.size(); orphans != 0)
        text += "; " + plural(orphans, "entry", "entries") +
                " of Sigilward's with no enchantment in the save";
    return text;
}

}  // namespace

void printTextReport(std::ostream& out, const PairInspection& pair, const TextOptions& options) {
    const Verdict verdict = verdictOf(pair);
    const VerdictWords words = verdictWords(pair, verdict);
    out << words.text << '\n';
    if (words.dataFolderText) out << *words.dataFolderText << '\n';
    printEnchantments(out, pair);
    printParagraphs(out, words.notes);
    printOtherRuntimes(out, pair);
    for (const Warning& warning : words.warnings) {
        out << '\n';
        printWrapped(out, "Warning: " + warning.text, "");
    }
    // Has to come before the game save's details, which send the reader to "the problems above".
    printProblems(out, pair, options);
    printHeader(out, pair, words, options);
    // The player's report ends here. The same option also adds fields and byte offsets inside the
    // header and problem sections printed before this point.
    if (!options.details) return;
    out << "\nDetails for maintainers\n";
    // The co-save goes first, because the list of orphaned entries in the game save's details says
    // "flagged above" of entries printed here.
    if (pair.cosave) printCosaveDetails(out, *pair.cosave);
    printGameSaveDetails(out, pair);
    out << "\nSummary:\n  co-save: " << cosaveSummary(pair)
        << "\n  game save: " << gameSaveSummary(pair, verdict) << '\n';
}

}  // namespace tools
