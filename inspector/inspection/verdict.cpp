/*
 * Boils a PairInspection down to a Verdict of status, counts, notes and warnings. gameSaveState
 * and cosaveState judge the two files, and the exit status and the warnings build on them.
 * verdictOf fills in the enchantment counts before it asks for the notes, which read them. Nothing
 * here changes the pair, but damagedDataFiles hands out pointers into it.
 */
#include "inspector/inspection/verdict.h"

#include <algorithm>

namespace tools {

namespace {

FileState stateOfAbsent(const FileOnDisk& file) {
    // A file not looked for is told as absent too; code that must tell the two apart reads
    // file.state itself.
    return file.state == FileOnDisk::State::unreadable ? FileState::unreadable : FileState::absent;
}

void countAnswers(const std::vector<SigilwardAnswer>& answers, Verdict& verdict) {
    for (const SigilwardAnswer& answer : answers) {
        if (answer.answer == Answer::kept) ++verdict.kept;
        if (answer.answer == Answer::notKept) ++verdict.notKept;
        if (answer.answer == Answer::unknown) ++verdict.unknown;
    }
}

// What is said of the names: a save's, whatever its co-save; that its forms are given by
// number only where the player's part names some.
void addNamingNotes(const PairInspection& pair, const Verdict& v, std::vector<Note>& notes) {
    if (!pair.gameSave || !pair.gameSave->reading.dataFilesRead) return;
    const GameSaveInspection& save = *pair.gameSave;
    if (save.dataFolder && !save.dataFolder->names.missingFiles.empty())
        notes.push_back(Note::dataFilesMissing);
    // An unknown count is taken as 0, so this note is given only when there are enchantments it
    // can speak of.
    if (!save.tablesTrusted && v.enchantments.value_or(0) != 0) notes.push_back(Note::byNumber);
}

std::vector<Note> notesOf(const PairInspection& pair, const Verdict& v) {
    std::vector<Note> notes;
    // The notes on entries need both the enchantments and a co-save; lacking either, only the
    // naming notes can apply.
    if (!v.enchantments || !cosaveRead(pair)) {
        addNamingNotes(pair, v, notes);
        return notes;
    }
    if (v.notKept != 0) notes.push_back(Note::notKept);
    const auto flagged = [&](const std::vector<SigilwardAnswer>& answers) {
        return std::any_of(answers.begin(), answers.end(),
                           [](const SigilwardAnswer& a) { return a.flagged(); });
    };
    if (flagged(pair.crossCheck.weapons) || flagged(pair.crossCheck.wornItems))
        notes.push_back(Note::flaggedEntry);
    if (!pair.crossCheck.orphans.empty()) notes.push_back(Note::orphans);
    addNamingNotes(pair, v, notes);
    return notes;
}

std::vector<WarningKind> warningsOf(const PairInspection& pair) {
    std::vector<WarningKind> warnings;
    if (pair.cosaveMayBeStale()) warnings.push_back(WarningKind::staleCosave);
    // A save of another runtime has no co-save of Sigilward's to miss, and a file that is no
    // game save, or cannot be read to tell, none at all.
    const FileState save = gameSaveState(pair);
    const bool aGameSave = save == FileState::sound || save == FileState::damaged;
    // The file's own state is tested here, since cosaveState would also give absent for a co-save
    // not looked for, which calls for no warning.
    if (aGameSave && pair.cosaveFile.state == FileOnDisk::State::absent)
        warnings.push_back(WarningKind::noCosave);
    if (cosaveState(pair) != FileState::absent &&
        pair.gameSaveFile.state == FileOnDisk::State::absent)
        warnings.push_back(WarningKind::noGameSave);
    if (pair.gameSaveFile.nameNotUsual || pair.cosaveFile.nameNotUsual)
        warnings.push_back(WarningKind::nameNotUsual);
    return warnings;
}

ExitStatus statusOf(FileState state) {
    switch (state) {
        case FileState::sound:
        // A missing file does not raise the status by itself; exitStatus deals with the lone game
        // save.
        case FileState::absent:
            return ExitStatus::sound;
        case FileState::otherRuntime:
            return ExitStatus::otherRuntime;
        case FileState::damaged:
        case FileState::notThisKind:
        case FileState::unreadable:
            break;
    }
    return ExitStatus::damaged;
}

ExitStatus exitStatus(const PairInspection& pair) {
    // With neither file read both states can be absent, which statusOf would pass as sound.
    if (!pair.anyFileRead()) return ExitStatus::damaged;
    const FileState save = gameSaveState(pair);
    const FileState cosave = cosaveState(pair);
    // The statuses rank by their numbers, so a damaged file (1) beside one of another runtime (4)
    // gives otherRuntime.
    const ExitStatus worse = std::max(statusOf(save), statusOf(cosave));
    if (worse != ExitStatus::sound) return worse;
    return save == FileState::sound && cosave == FileState::absent ? ExitStatus::noCosave
                                                                   : ExitStatus::sound;
}

}  // namespace

bool notLookedFor(const FileOnDisk& file) { return file.state == FileOnDisk::State::notLookedFor; }

bool cosaveRead(const PairInspection& pair) { return pair.cosave && pair.cosave->reading.isCosave; }

// Cut short where the bytes of the file ran out, whichever reader said so.
template <typename Problems, typename KindOf>
Damage damageOfKinds(const Problems& problems, KindOf kindOf) {
    // One fileEnds among the problems is enough for cutShort; an empty list gives doesNotFit.
    // kindOf lets the list hold either problems or pointers to them.
    const bool cut = std::any_of(problems.begin(), problems.end(), [&](const auto& problem) {
        return kindOf(problem) == filebytes::ProblemKind::fileEnds;
    });
    return cut ? Damage::cutShort : Damage::doesNotFit;
}

Damage damageOf(const std::vector<filebytes::Problem>& problems) {
    return damageOfKinds(problems, [](const filebytes::Problem& p) { return p.kind; });
}

std::vector<DamagedDataFile> damagedDataFiles(const PairInspection& pair) {
    std::vector<DamagedDataFile> damaged;
    if (!pair.gameSave || !pair.gameSave->dataFolder) return damaged;
    // The reader gives the problems grouped by data file.
    for (const datafiles::FileProblem& problem : pair.gameSave->dataFolder->names.problems) {
        // A change of file opens a new group, so problems of files A, A, B give groups of two and
        // one. A new group gets its first problem at once, which keeps front() valid on the next
        // turn.
        if (damaged.empty() || damaged.back().problems.front()->file != problem.file)
            damaged.emplace_back();
        // Points into the pair, which must outlive the result.
        damaged.back().problems.push_back(&problem);
    }
    // Judged only once the groups are complete, as a later problem can still make one cutShort.
    for (DamagedDataFile& file : damaged)
        file.damage =
            damageOfKinds(file.problems, [](const datafiles::FileProblem* p) { return p->kind; });
    return damaged;
}

FileState gameSaveState(const PairInspection& pair) {
    if (!pair.gameSave) return stateOfAbsent(pair.gameSaveFile);
    const GameSaveInspection& save = *pair.gameSave;
    if (!save.reading.isSave) return FileState::notThisKind;
    // Another runtime is the answer only when there are no problems; with some, sound() decides
    // below.
    if (save.ofAnotherRuntime() && save.reading.problems.empty()) return FileState::otherRuntime;
    return save.sound() ? FileState::sound : FileState::damaged;
}

FileState cosaveState(const PairInspection& pair) {
    if (!pair.cosave) return stateOfAbsent(pair.cosaveFile);
    const CosaveInspection& cosave = *pair.cosave;
    if (!cosave.signatureFound) return FileState::notThisKind;
    // Unlike for a game save, problems make no difference to this answer.
    if (cosave.reading.ofAnotherRuntime) return FileState::otherRuntime;
    return cosave.sound() ? FileState::sound : FileState::damaged;
}

Verdict verdictOf(const PairInspection& pair) {
    Verdict v;
    v.status = exitStatus(pair);
    // Otherwise enchantments stays empty, the three counts stay at 0, and notesOf leaves out the
    // notes on entries.
    if (pair.gameSave && pair.gameSave->enchantmentsRead() &&
        gameSaveState(pair) != FileState::otherRuntime) {
        v.enchantments = pair.gameSave->enchantments();
        countAnswers(pair.crossCheck.weapons, v);
        countAnswers(pair.crossCheck.wornItems, v);
        v.formsNotNamed = *v.enchantments != 0 && pair.gameSave->formsNotRead();
    }
    v.notes = notesOf(pair, v);
    v.warnings = warningsOf(pair);
    return v;
}

}  // namespace tools
