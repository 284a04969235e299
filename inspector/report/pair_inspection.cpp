/*
 * Inspects a save pair by reading the two files in turn and then laying their results side by
 * side. Each later step draws on what the earlier ones stored in the same struct: the co-save can
 * take its code page from the finished game save inspection, and the cross-check takes both. A
 * file that cannot be read leaves its inspection empty and does not stop the rest.
 */
#include "inspector/report/pair_inspection.h"

#include <utility>

namespace tools {

namespace {

FileOnDisk fileOnDisk(const std::string& path, const FileContents& contents) {
    return {path, contents.state, contents.error, contents.modifiedAt};
}

// The code page the co-save's names are read in: the user's, else the game save's when its
// texts were read, else none, for the names to choose their own.
std::optional<gamesave::CodePage> codePageForCosave(const PairInspection& pair,
                                                    const InspectionOptions& options) {
    if (options.codePage) return options.codePage;
    if (pair.gameSave && pair.gameSave->reading.headerRead) return pair.gameSave->codePage;
    return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> PairInspection::millisecondsApart() const {
    if (!gameSave || !cosave || !gameSaveFile.modifiedAt || !cosaveFile.modifiedAt)
        return std::nullopt;
    // Either file may be the newer: times of 5,000 and 17,000 give -12,000, returned as 12,000.
    const std::int64_t apart = *gameSaveFile.modifiedAt - *cosaveFile.modifiedAt;
    return apart < 0 ? -apart : apart;
}

bool PairInspection::cosaveMayBeStale() const {
    // Without both times the gap is empty and the answer is false, so an unknown gap does not
    // count as stale. Nor does the limit itself: 10,000 ms gives false, 10,001 gives true.
    const std::optional<std::int64_t> apart = millisecondsApart();
    return apart && *apart > staleCosaveMilliseconds;
}

PairInspection inspectPair(const SavePairPaths& paths, const FileReader& readFile,
                           const InspectionOptions& options) {
    PairInspection pair;
    pair.paths = paths;
    {
        FileContents contents = readFile(pair.paths.gameSave);
        pair.gameSaveFile = fileOnDisk(pair.paths.gameSave, contents);
        if (pair.gameSaveFile.read())
            pair.gameSave = inspectGameSave(pair.paths.gameSave, contents.bytes, options.codePage);
    }
    {
        FileContents contents = readFile(pair.paths.cosave);
        pair.cosaveFile = fileOnDisk(pair.paths.cosave, contents);
        if (pair.cosaveFile.read())
            pair.cosave =
                inspectCosave(pair.paths.cosave, contents.bytes, codePageForCosave(pair, options));
    }
    // A side that was not inspected is passed as null, so the cross-check runs even when neither
    // file was read.
    pair.crossCheck = crossCheck(pair.cosave ? &*pair.cosave : nullptr,
                                 pair.gameSave ? &*pair.gameSave : nullptr);
    return pair;
}

PairInspection inspectPair(const std::string& givenPath, const FileReader& readFile,
                           const InspectionOptions& options) {
    return inspectPair(savePairOf(givenPath), readFile, options);
}

}  // namespace tools
