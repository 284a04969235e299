#include "inspector/report/pair_inspection.h"

#include <utility>

namespace tools {

namespace {

FileOnDisk fileOnDisk(const std::string& path, const FileContents& contents) {
    return {path, contents.state, contents.error};
}

bool soundOrAbsent(const FileOnDisk& file, bool readSound) {
    switch (file.state) {
        case FileOnDisk::State::read:
            return readSound;
        case FileOnDisk::State::absent:
            return true;
        case FileOnDisk::State::unreadable:
            break;
    }
    return false;
}

std::string enchantmentsText(const PairInspection& pair) {
    const SaveInspection& save = *pair.gameSave;
    if (!save.enchantmentsRead()) return "its enchantments not read";
    const std::size_t made = save.enchantments();
    if (made == 0) return "no enchantments the player made";
    std::string text = cosave::plural(made, "enchantment", "enchantments") + " the player made";
    if (!pair.cosave || !pair.cosave->reading.isCosave)
        return text + ", whether Sigilward kept them unknown without a co-save";
    const CrossCheck& check = pair.crossCheck;
    text += ": " + std::to_string(check.kept) + " kept by Sigilward, " +
            std::to_string(check.notKept) + " not kept";
    if (const std::size_t unknown = made - check.kept - check.notKept; unknown != 0)
        text += ", " + std::to_string(unknown) + " unknown";
    return text;
}

}  // namespace

bool PairInspection::sound() const {
    return anyFileRead() && soundOrAbsent(cosaveFile, cosave && cosave->sound()) &&
           soundOrAbsent(gameSaveFile, gameSave && gameSave->sound());
}

PairInspection inspectPair(const std::string& givenPath, const FileReader& readFile) {
    PairInspection pair;
    pair.paths = savePairOf(givenPath);
    {
        FileContents contents = readFile(pair.paths.cosave);
        pair.cosaveFile = fileOnDisk(pair.paths.cosave, contents);
        if (pair.cosaveFile.read()) pair.cosave = inspect(pair.paths.cosave, contents.bytes);
    }
    {
        FileContents contents = readFile(pair.paths.gameSave);
        pair.gameSaveFile = fileOnDisk(pair.paths.gameSave, contents);
        if (pair.gameSaveFile.read())
            pair.gameSave = inspectSave(pair.paths.gameSave, contents.bytes);
    }
    pair.crossCheck = crossCheck(pair.cosave ? &*pair.cosave : nullptr,
                                 pair.gameSave ? &*pair.gameSave : nullptr);
    return pair;
}

std::string cosaveSummary(const PairInspection& pair) {
    if (pair.cosave) return summaryLine(*pair.cosave);
    if (pair.cosaveFile.state == FileOnDisk::State::unreadable)
        return "co-save not read: " + pair.cosaveFile.error;
    return "no co-save beside the game save";
}

std::string gameSaveSummary(const PairInspection& pair) {
    if (!pair.gameSave) {
        if (pair.gameSaveFile.state == FileOnDisk::State::unreadable)
            return "game save not read: " + pair.gameSaveFile.error;
        return "no game save beside the co-save";
    }
    const SaveInspection& save = *pair.gameSave;
    const std::size_t problems = save.reading.problems.size();
    if (!save.reading.isSave)
        return "not a game save (" + cosave::plural(problems, "problem", "problems") + ")";
    std::string text = save.sound() ? "sound game save, "
                                    : "damaged game save (" +
                                          cosave::plural(problems, "problem", "problems") + "), ";
    text += enchantmentsText(pair);
    if (const std::size_t orphans = pair.crossCheck.orphans.size(); orphans != 0)
        text += "; " + cosave::plural(orphans, "entry", "entries") +
                " of Sigilward's with no enchantment in the save";
    return text;
}

std::string pairSummaryLine(const PairInspection& pair) {
    return cosaveSummary(pair) + "; " + gameSaveSummary(pair);
}

}  // namespace tools
