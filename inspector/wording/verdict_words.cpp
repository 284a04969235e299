/*
 * Puts into sentences what the inspection has already found; the pair and the verdict are read,
 * not changed. The main line comes from a ladder of checks whose early returns deal with pairs
 * that cannot be judged, so that the later steps may use the optional parts they dereference. The
 * finished line then gets its remark on unnamed forms and is reused in the list text, while notes
 * and warnings are worded one by one in the verdict's order. The texts on each file's state and on
 * damaged data files are built separately, for callers that show them on their own.
 */
#include "inspector/wording/verdict_words.h"

#include "inspector/cosave/format.h"
#include "inspector/filebytes/hex.h"
#include "inspector/wording/number_text.h"
#include "inspector/wording/time_text.h"
#include "inspector/wording/wording.h"

namespace tools {

namespace {

using cosave::plural;

// "Save 1.ess": a file by its name alone, as a player finds it in the folder.
std::string fileNameOf(const std::string& path) {
    // Accepts both kinds of separator. Without one, find_last_of gives npos, and adding 1 wraps to
    // 0, so the whole path is taken as the name.
    return oneLine(path.substr(path.find_last_of("/\\") + 1));
}

// What a file is that its place in the pair does not expect, told by its first bytes: "Save
// 1.ess is a save of Fallout 4, not of this game".
std::string whatItIsText(const FileOnDisk& file) {
    // Gives a clause without a full stop, since verdictText and notThisKindText each continue it
    // in their own way.
    const std::string name = fileNameOf(file.path);
    switch (file.kind.kind) {
        case BytesKind::gameSave:
            return name + " is a game save, not a co-save";
        case BytesKind::cosave:
            return name + " is a co-save, not a game save";
        case BytesKind::otherGamesSave:
            return name + " is a save of " + file.kind.otherGame + ", not of this game";
        case BytesKind::stranger:
        case BytesKind::notTold:
            break;
    }
    return name + " is not a save of this game";
}

// The same as a sentence of its own, with how it is known.
std::string notThisKindText(const FileOnDisk& file) {
    // A stranger is known by what it lacks, so both expected beginnings are quoted; the other
    // kinds were recognised by their own first bytes.
    if (file.kind.kind == BytesKind::stranger)
        return whatItIsText(file) +
               ": it begins neither as a game save (\"TESV_SAVEGAME\") nor as a co-save "
               "(\"SKSE\") does.";
    return whatItIsText(file) + ", as its first bytes show.";
}

// "2 enchantments", and "the enchantment" for one: "of the 2 enchantments you made".
std::string madeText(std::size_t made) {
    // For one enchantment the number is left out, so callers can write "the cost of" before either
    // form.
    return made == 1 ? "the enchantment you made"
                     : "the " + plural(made, "enchantment") + " you made";
}

// Why a save's co-save tells nothing of Sigilward's costs.
std::string whyNoAnswers(const PairInspection& pair) {
    // Gives a clause that verdictText sets between "cannot be told: " and a full stop, hence the
    // small first letter and no stop. It is asked when the co-save could not be used for an
    // answer.
    switch (cosaveState(pair)) {
        case FileState::absent:
            // An absent co-save has two causes: it was looked for and not found, or the game
            // save's name gave no co-save name to look for. Saying "there is no co-save" in the
            // second case would claim more than is known.
            if (notLookedFor(pair.cosaveFile))
                return "no co-save is looked for beside a game save whose name does not end in "
                       ".ess";
            return "there is no co-save beside the save";
        case FileState::unreadable:
            return "the co-save cannot be read";
        case FileState::notThisKind:
            return "the .skse file beside the save is no co-save";
        case FileState::otherRuntime:
            return "the co-save beside it was written for another runtime of the game";
        case FileState::damaged:
        case FileState::sound:
            break;
    }
    // The states that reach this point do not tell why the co-save gave no answer, so its header
    // does. This test must come first: the format version below means something only when the
    // header was read.
    if (!pair.cosave->reading.headerRead)
        return "the co-save beside it is cut short inside its header";
    return "the script extender ignores the co-save beside it (format version " +
           std::to_string(pair.cosave->reading.header.formatVersion) + ")";
}

// Relies on the checks in verdictText: the number of enchantments is known and not zero, and both
// files were read. Calling it earlier would dereference empty optionals or pointers.
std::string keptText(const PairInspection& pair, const Verdict& v) {
    const std::size_t made = *v.enchantments;
    std::string text;
    // The full count is tested before zero, and one enchantment has its own wording in both. Kept
    // 2 of 2 gives "keeps the cost of 2 of the 2 enchantments you made", 0 of 2 gives "none of the
    // 2", and 1 of 2 falls to the last branch.
    if (v.kept == made)
        text = made == 1 ? "Sigilward keeps the cost of the enchantment you made"
                         : "Sigilward keeps the cost of " + std::to_string(v.kept) + " of " +
                               madeText(made);
    else if (v.kept == 0)
        text = made == 1 ? "Sigilward does not keep the cost of the enchantment you made"
                         : "Sigilward keeps the cost of none of " + madeText(made);
    else
        text = "Sigilward keeps the cost of " + std::to_string(v.kept) + " of " + madeText(made);
    // A block that is not there explains why nothing is kept, so it is told just when nothing is.
    // In a damaged co-save the wording is weaker: a block may exist that could not be read.
    const bool noBlock = v.kept == 0 && pair.cosave->sigilwardBlocks == 0;
    if (noBlock)
        text += pair.cosave->sound()
                    ? ": the co-save holds no block of Sigilward's"
                    : ": no block of Sigilward's could be read in the damaged co-save";
    // These are counted apart from the kept ones, so that a cost nobody could check is not taken
    // for a lost one.
    if (v.unknown != 0) text += "; for " + std::to_string(v.unknown) + " it cannot be told";
    // Left out after the remark on the block, which has already said that the co-save is damaged.
    if (!pair.cosave->sound() && !noBlock) text += ", as far as the damaged co-save can be read";
    // The total itself may be too low here, so "2 of the 2" must not read as a complete count.
    if (!pair.gameSave->reading.createdObjects.decoded)
        text += "; the damaged game save may hold more than could be read";
    return text + ".";
}

// The order of the checks is the logic: each return rules out a state that the later ones would
// misread. Every return ends with a full stop, which verdictWords relies on when it extends the
// sentence.
std::string verdictText(const PairInspection& pair, const Verdict& v) {
    if (!pair.anyFileRead()) return "Neither file of this save can be read.";
    // The game save's runtime is judged before the co-save's, so when both are of another runtime
    // the sentence speaks of the game save.
    const FileState save = gameSaveState(pair);
    if (save == FileState::otherRuntime)
        return "This save was made by " + runtimeText(pair.gameSave->reading.runtime) +
               ": Sigilward and sigilward-cosave are for runtime 1.9.32.0 only.";
    if (cosaveState(pair) == FileState::otherRuntime)
        return "The co-save beside this save was written for another runtime of the game "
               "(runtime " +
               filebytes::hex8(pair.cosave->reading.header.runtimeVersion) +
               "): Sigilward and sigilward-cosave are for runtime 1.9.32.0 (09200000) only.";
    // Without a usable game save there is no list of enchantments to compare with. What the
    // co-save holds can still be told, for example "The enchantments you made cannot be listed:
    // there is no game save beside the co-save; Sigilward's block in the co-save holds 3 entries."
    if (save == FileState::absent || save == FileState::unreadable ||
        save == FileState::notThisKind) {
        std::string text = "The enchantments you made cannot be listed: ";
        if (save == FileState::absent)
            text += notLookedFor(pair.gameSaveFile)
                        ? "no game save is looked for beside a co-save whose name ends in .ess"
                        : "there is no game save beside the co-save";
        else
            text += save == FileState::unreadable ? "the game save cannot be read"
                                                  : whatItIsText(pair.gameSaveFile);
        // A co-save of another runtime has already been answered above, so it does not get here.
        if (cosaveRead(pair))
            text += pair.cosave->sigilwardBlocks == 0
                        ? "; the co-save holds no block of Sigilward's"
                        : "; Sigilward's block in the co-save holds " +
                              plural(pair.cosave->entries, "entry", "entries");
        return text + ".";
    }
    // A created-objects record cut short may hold more enchantments than could be read: none
    // read then says nothing of whether the player made any.
    const bool allRead = pair.gameSave->reading.createdObjects.decoded;
    if (!v.enchantments || (*v.enchantments == 0 && !allRead))
        return "The enchantments you made could not be read: the game save is damaged.";
    // Zero is a real answer at this point: the check above has turned away a zero from a record
    // that was not fully decoded.
    if (*v.enchantments == 0) return "You made no enchantments in this save.";
    // Comes after the count, so that a player who made no enchantments is not told of a co-save
    // that would make no difference.
    if (!cosaveRead(pair))
        return "Whether Sigilward keeps the cost of " + madeText(*v.enchantments) +
               " cannot be told: " + whyNoAnswers(pair) + ".";
    return keptText(pair, v);
}

// Gives an addition to the warning on a stale co-save: it begins with a space, and is empty when
// nothing disagrees, so it can be appended without a test.
std::string disagreementText(const PairInspection& pair) {
    std::vector<std::string> differences;
    const DataFileComparison& lists = pair.crossCheck.dataFiles;
    // Lists that were not compared count as no difference, whatever the agreement flag holds.
    if (lists.compared && !lists.agree) differences.push_back("their data-file lists differ");
    if (const std::size_t orphans = pair.crossCheck.orphans.size(); orphans != 0)
        differences.push_back(plural(orphans, "entry", "entries") +
                              " of Sigilward's name no enchantment of the save");
    if (differences.empty()) return "";
    std::string text = " Their contents disagree too: " + differences.front();
    // At most two differences are collected above, so the first and the last cover them all. A
    // third kind would need a loop here, or it would drop the middle one.
    if (differences.size() > 1) text += ", and " + differences.back();
    return text + ".";
}

// The time played as the header has it, in words when it reads as a time.
std::string playedText(const GameSaveInspection& save) {
    if (save.timePlayed) return timePlayedText(*save.timePlayed);
    return "time played " + oneLine(save.texts.timePlayed);
}

// Needs no more than the header: a save damaged further on, or made by another runtime, still gets
// its line if its header was read.
std::optional<std::string> saveText(const PairInspection& pair) {
    if (!pair.gameSave || !pair.gameSave->reading.headerRead) return std::nullopt;
    const GameSaveInspection& save = *pair.gameSave;
    return oneLine(save.texts.playerName) + ", level " +
           std::to_string(save.reading.header.playerLevel) + ", in " +
           oneLine(save.texts.location) + "; " + playedText(save) + "; made " +
           utcText(unixSecondsFromFileTime(save.reading.header.fileTime));
}

// The line goes under the game save's name if possible, and under the co-save's when the game save
// was not looked for, or is absent while a co-save was read. With the game save absent and no
// co-save read, it still has the game save's name.
std::string listText(const PairInspection& pair, const std::string& verdict) {
    std::string text;
    if (pair.gameSaveFile.state != FileOnDisk::State::notLookedFor &&
        (pair.gameSaveFile.state != FileOnDisk::State::absent || !pair.cosave)) {
        text = fileNameOf(pair.gameSaveFile.path) + ": ";
        // An unread header leaves just the file name before the verdict, as the player's name and
        // level come from it.
        if (pair.gameSave && pair.gameSave->reading.headerRead) {
            const GameSaveInspection& save = *pair.gameSave;
            text += oneLine(save.texts.playerName) + ", level " +
                    std::to_string(save.reading.header.playerLevel) + ", " + playedText(save) +
                    ": ";
        }
    } else {
        text = fileNameOf(pair.cosaveFile.path) + ", a co-save alone: ";
    }
    return text + verdict;
}

// `file` is the kind in words, "game save" or "co-save", not a path. The text ends with a full
// stop, and callers add further sentences that begin with a space.
std::string damageText(const char* file, const std::vector<filebytes::Problem>& problems) {
    std::string text = std::string("The ") + file + " is damaged: ";
    // One cause is named for the whole list of problems; their number follows, and the details are
    // left to the list below.
    text += damageOf(problems) == Damage::cutShort ? "it is cut short"
                                                   : "its lengths or counts do not fit";
    text += " (" + plural(problems.size(), "problem") + ", listed below with the byte each is at).";
    return text;
}

// "Dawnguard.esm and HearthFires.esm": names in a sentence.
std::string namesText(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The last name is joined by "and", the earlier ones by commas: three names give "A, B and
        // C", two give "A and B", and a single one stands alone.
        if (i != 0) text += i + 1 == names.size() ? " and " : ", ";
        text += oneLine(names[i]);
    }
    return text;
}

std::string missingFilesText(const std::vector<std::string>& missing) {
    // Chooses between "its forms" and "their forms"; the rest of the sentence fits any number of
    // files.
    const bool one = missing.size() == 1;
    return "The Data folder lacks " + namesText(missing) +
           ", which the save lists: " + (one ? "its" : "their") +
           " forms are named from the tool's own tables, or given by number.";
}

// No value means that no folder was read, which differs from a folder that was read and held none
// of the listed files: that one gets a sentence.
std::optional<std::string> dataFolderText(const PairInspection& pair) {
    if (!pair.gameSave || !pair.gameSave->dataFolder) return std::nullopt;
    const DataFolderRead& folder = *pair.gameSave->dataFolder;
    std::string text = "Names from the Data folder " + oneLine(folder.path);
    if (folder.names.filesRead.empty())
        return text + ": none of the data files the save lists is in it.";
    // Plug-ins that are not localized hold their names in whatever language they were made in.
    if (folder.names.stringTablesRead.empty()) return text + ", as its plug-ins give them.";
    // The language is named only when string tables were read, since it is their language and not
    // that of the plug-ins.
    return text + ", in " + oneLine(folder.names.language) + ".";
}

// The note must come from the verdict on this same pair: some cases dereference the co-save, the
// game save or its Data folder without a test, trusting that the note was given because that part
// is there.
std::string noteText(Note note, const PairInspection& pair) {
    switch (note) {
        case Note::notKept: {
            std::string text =
                "Not kept: the game works the cost out anew at every load, so the item's gold "
                "value and the charge it uses go up after a reload. An enchantment made while "
                "Sigilward was not installed was never captured; one made again at the enchanting "
                "table with Sigilward installed is kept.";
            // In a damaged co-save "not kept" is less certain, so the note adds that the entry may
            // be among what was lost.
            if (!pair.cosave->sound())
                text +=
                    " The co-save is damaged: an entry of Sigilward's may be among what could not "
                    "be read.";
            return text;
        }
        case Note::flaggedEntry:
            return "A flagged entry holds what Sigilward could never have written: its cost may "
                   "not be put back (--details shows why).";
        case Note::dataFilesMissing:
            return missingFilesText(pair.gameSave->dataFolder->names.missingFiles);
        case Note::byNumber:
            return "This is a save of Enderal, which renames the game's own forms: its effects "
                   "and items are given by number, as the tool's own names would be wrong for "
                   "them. Give sigilward-cosave the game's Data folder (--data FOLDER, or on the "
                   "page \"Add your game's Data folder\") to name them.";
        // Worded after the switch, so that each path returns a string. With no default, compilers
        // that check switches over enumerations can point out a note added without its words.
        case Note::orphans:
            break;
    }
    return "Sigilward also holds " + plural(pair.crossCheck.orphans.size(), "entry", "entries") +
           " for enchantments this save no longer has (their item was destroyed, say): the next "
           "load puts nothing back for them, and the next save leaves them out. This is harmless.";
}

// `kind` is what the file proved to be, with its article; `other` is the partner that was not
// looked for, without one. The caller must pass them as a matching pair.
std::string nameNotUsualText(const FileOnDisk& file, const char* kind, const char* other) {
    return fileNameOf(file.path) + " is " + kind +
           ", whatever its name says: it is read as one, and no " + other +
           " is looked for beside it. A save's two files are <name>.ess, the game save, and "
           "<name>.skse beside it, the co-save: give both under those names.";
}

// As with the notes, the kind must be one the verdict gave for this pair; the stale warning
// dereferences the time between the two files.
std::string warningText(WarningKind kind, const PairInspection& pair) {
    switch (kind) {
        case WarningKind::staleCosave:
            // Milliseconds become whole seconds, and spanText drops the sign, so it does not
            // matter which file is newer: -90500 ms gives -90 s, told as "1 min".
            return "The co-save and the game save were last changed " +
                   spanText(*pair.millisecondsApart() / 1000) +
                   " apart: the co-save may belong to an older save of that name, and files "
                   "copied or downloaded one at a time can differ so too." +
                   disagreementText(pair);
        case WarningKind::noCosave:
            return "There is no co-save beside the game save (" + pair.cosaveFile.path +
                   "). Most likely the game was saved while the script extender was not running, "
                   "or the .skse file was not copied along with the .ess: Sigilward keeps the "
                   "costs in that file.";
        case WarningKind::noGameSave:
            return "There is no game save beside the co-save (" + pair.gameSaveFile.path +
                   "): give both files of the save.";
        case WarningKind::nameNotUsual:
            break;
    }
    // The game save's flag is tested first; otherwise the co-save is taken to be the oddly named
    // file, without a test of its own flag.
    return pair.gameSaveFile.nameNotUsual
               ? nameNotUsualText(pair.gameSaveFile, "a game save", "co-save")
               : nameNotUsualText(pair.cosaveFile, "a co-save", "game save");
}

}  // namespace

// An empty text means there is nothing to report. An absent file counts as that too, because its
// absence is told by the verdict and the warnings.
std::string gameSaveStateText(const PairInspection& pair) {
    switch (gameSaveState(pair)) {
        case FileState::sound:
        case FileState::absent:
            return "";
        case FileState::unreadable:
            return "The game save cannot be read: " + pair.gameSaveFile.error + ".";
        case FileState::notThisKind:
            return notThisKindText(pair.gameSaveFile);
        case FileState::otherRuntime:
            return "The game save was made by " + runtimeText(pair.gameSave->reading.runtime) +
                   ". sigilward-cosave reads saves of runtime 1.9.32.0 only, the one Sigilward "
                   "is for: of this one it reads the header alone.";
        case FileState::damaged:
            break;
    }
    // What is left is the damaged state, in which the game save was read at least in part.
    const GameSaveInspection& save = *pair.gameSave;
    // Must come before the damage text: a version that is not known stops the reading after the
    // header, and calling the save cut short or ill-fitting would give the wrong reason.
    if (save.reading.headerRead && save.reading.runtime == gamesave::SaveRuntime::notKnown)
        return "The game save has save version " + std::to_string(save.reading.header.saveVersion) +
               ", which no runtime known here writes: it is not read past its header.";
    std::string text = damageText("game save", save.reading.problems);
    // Three outcomes: the locations were read but not the enchantments, the enchantments were
    // read, or neither. The last adds nothing, as the damage sentence already says what is known.
    if (save.reading.locationsRead && !save.enchantmentsRead())
        text += " The enchantments you made could not be found in it.";
    else if (save.enchantmentsRead())
        text += " What could be read is shown.";
    return text;
}

// Follows the same plan as gameSaveStateText, with an empty text for a sound or absent co-save.
std::string cosaveStateText(const PairInspection& pair) {
    switch (cosaveState(pair)) {
        case FileState::sound:
        case FileState::absent:
            return "";
        case FileState::unreadable:
            return "The co-save cannot be read: " + pair.cosaveFile.error + ".";
        case FileState::notThisKind:
            return notThisKindText(pair.cosaveFile);
        case FileState::otherRuntime:
            return "The co-save was written for another runtime of the game (runtime " +
                   filebytes::hex8(pair.cosave->reading.header.runtimeVersion) +
                   "). sigilward-cosave reads co-saves of runtime 1.9.32.0 (09200000) only, the "
                   "one Sigilward is for: of this one it reads the header alone.";
        case FileState::damaged:
            break;
    }
    const CosaveInspection& cosave = *pair.cosave;
    // The header was read but its format version is refused, so the file is ignored as a whole.
    // That is told instead of damage, since the closing sentence below, that the script extender
    // reads what it can, would not hold.
    if (cosave.reading.headerRead && !cosave.reading.isCosave)
        return "The co-save is of format version " +
               std::to_string(cosave.reading.header.formatVersion) +
               ", which the script extender does not read: it ignores the whole file, and "
               "Sigilward puts no cost back from it.";
    return damageText("co-save", cosave.problems) +
           " The script extender reads what it can of it; what could be read is shown.";
}

// The main text must be finished before listText is made, because the list line takes a copy of
// it, including the remark on forms not named.
VerdictWords verdictWords(const PairInspection& pair, const Verdict& verdict) {
    VerdictWords words;
    words.text = verdictText(pair, verdict);
    // Said once here: each effect or item so is then only "not named".
    if (verdict.formsNotNamed) {
        // Opens the sentence again to add a clause. This holds as long as each text from
        // verdictText ends with a full stop; any other ending would lose its last character.
        words.text.pop_back();  // its full stop
        words.text +=
            "; some effects and items below are not named, as the game save is damaged "
            "where it names its forms.";
    }
    // Notes and warnings keep the order the verdict gives them, and each warning keeps its kind
    // beside its text, so that a caller can tell them apart without reading the words.
    for (const Note note : verdict.notes) words.notes.push_back(noteText(note, pair));
    for (const WarningKind kind : verdict.warnings)
        words.warnings.push_back({kind, warningText(kind, pair)});
    words.saveText = saveText(pair);
    words.listText = listText(pair, words.text);
    words.dataFolderText = dataFolderText(pair);
    return words;
}

// Needs at least one problem: the file's name is taken from the first one, and an empty list would
// make front() undefined.
std::string damagedDataFileText(const DamagedDataFile& file) {
    const std::size_t count = file.problems.size();
    return "The data file " + oneLine(file.problems.front()->file) + " is damaged: " +
           (file.damage == Damage::cutShort ? "it is cut short"
                                            : "its lengths, counts or texts do not fit") +
           " (" + plural(count, "problem") +
           (count == 1 ? ", which --details shows" : ", which --details show") +
           "). The names it holds that could be read are used; the others are the tool's own, or "
           "numbers.";
}

}  // namespace tools
