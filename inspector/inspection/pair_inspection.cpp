/*
 * Turns one or two paths into a PairInspection, with the bytes coming through the FileReader
 * handed in. readFile settles a file's state, size and kind and returns as many bytes as are worth
 * inspecting; these go to the inspection for the file's place, and the two results meet in
 * crossCheck. The game save has to come first, since the co-save's code page may come from it. The
 * rest derives from the finished pair: how far apart its files were changed, and where it stands
 * in a list of saves.
 */
#include "inspector/inspection/pair_inspection.h"

#include <utility>

namespace tools {

namespace {

FileOnDisk fileOnDisk(const std::string& path, const FileContents& contents) {
    return {path, contents.state, contents.error, contents.modifiedAt, contents.size, {}, false};
}

// A file's bytes as far as they are read: the whole of one of the kind its place expects, else
// its first bytes alone, which tell the reader what it is not.
struct FileRead {
    FileOnDisk file;
    std::vector<std::uint8_t> bytes;
};

FileRead readFile(const std::string& path, const FileReader& reader, BytesKind place) {
    FileRead read;
    FileOnDisk& file = read.file;
    // True when the reading ends here, with file already filled in: with the reader's own state
    // and error, or as unreadable with a text about the size for a file over largestSave, which
    // the reader itself reported as read.
    const auto fail = [&](const FileContents& contents) {
        const bool tooLarge = contents.read() && contents.size > largestSave;
        if (contents.read() && !tooLarge) return false;
        file = fileOnDisk(path, contents);
        if (tooLarge) {
            file.state = FileOnDisk::State::unreadable;
            file.error = tooLargeText(contents.size);
        }
        return true;
    };
    // Its size first, then its first bytes, then the whole of it when those are of the kind
    // expected: a file too large, or of another kind, is read no further.
    if (fail(reader(path, 0))) return read;
    FileContents head = reader(path, headBytes);
    if (fail(head)) return read;
    file = fileOnDisk(path, head);
    file.kind = kindOfBytes(head.bytes);
    // A file no longer than headBytes is complete already, and a further read would add nothing.
    const bool whole = head.bytes.size() == head.size;
    const bool expected = file.kind.kind == place || file.kind.kind == BytesKind::notTold;
    if (whole || !expected) {
        read.bytes = std::move(head.bytes);
        return read;
    }
    FileContents all = reader(path, largestSave);
    // The file can change between reads, so state and size are checked again and the facts are
    // taken from this last read.
    if (fail(all)) return read;
    // fileOnDisk leaves the kind empty, so the one found from the head is carried across the
    // refill.
    const KindOfBytes kind = file.kind;
    file = fileOnDisk(path, all);
    file.kind = kind;
    read.bytes = std::move(all.bytes);
    return read;
}

FileRead notLookedFor() {
    FileRead read;
    read.file.state = FileOnDisk::State::notLookedFor;
    return read;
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

FileReader readerOfWholeFiles(std::function<FileContents(const std::string& path)> whole) {
    return [whole = std::move(whole)](const std::string& path, std::uint64_t atMost) {
        FileContents contents = whole(path);
        // Taken before the cut, so that size stays that of the whole file even when no bytes are
        // asked for.
        contents.size = contents.bytes.size();
        if (contents.bytes.size() > atMost) contents.bytes.resize(static_cast<std::size_t>(atMost));
        return contents;
    };
}

std::optional<std::int64_t> PairInspection::millisecondsApart() const {
    if (!gameSave || !cosave || !gameSaveFile.modifiedAt || !cosaveFile.modifiedAt)
        return std::nullopt;
    const std::int64_t apart = *gameSaveFile.modifiedAt - *cosaveFile.modifiedAt;
    return apart < 0 ? -apart : apart;
}

bool PairInspection::cosaveMayBeStale() const {
    const std::optional<std::int64_t> apart = millisecondsApart();
    // Strictly more: 10000 ms apart is not stale, 10001 is. An unknown distance counts as not
    // stale.
    return apart && *apart > staleCosaveMilliseconds;
}

ListPlace listPlace(const PairInspection& pair) {
    if (pair.gameSave && pair.gameSave->reading.headerRead) {
        constexpr std::int64_t millisecondsFrom1601To1970 = 11644473600000;
        const std::uint64_t ticks = pair.gameSave->reading.header.fileTime;  // 100 ns since 1601
        // The file time 116444736010000000 gives 11644473601000 ms, and less the offset 1000: one
        // second into 1970.
        return {0, static_cast<std::int64_t>(ticks / 10'000) - millisecondsFrom1601To1970};
    }
    // An unreadable game save still counts as one here, so it goes into group 1 and not among the
    // lone co-saves.
    const bool aGameSave = pair.gameSaveFile.state != FileOnDisk::State::absent &&
                           pair.gameSaveFile.state != FileOnDisk::State::notLookedFor;
    const FileOnDisk& file = aGameSave ? pair.gameSaveFile : pair.cosaveFile;
    return {aGameSave ? 1 : 2, file.modifiedAt.value_or(0)};
}

bool listsBefore(const ListPlace& a, const ListPlace& b) {
    // The lower group first, then the later time. Equal places give false both ways, as sorting
    // requires.
    return a.group != b.group ? a.group < b.group : a.time > b.time;
}

PairInspection inspectPair(const SavePairPaths& paths, const FileReader& reader,
                           const InspectionOptions& options) {
    PairInspection pair;
    pair.paths = paths;
    {
        FileRead read = paths.gameSave.empty()
                            ? notLookedFor()
                            : readFile(paths.gameSave, reader, BytesKind::gameSave);
        pair.gameSaveFile = std::move(read.file);
        pair.gameSaveFile.nameNotUsual = paths.nameNotUsual && paths.givenIsGameSave;
        if (pair.gameSaveFile.read()) {
            pair.gameSave = inspectGameSave(paths.gameSave, read.bytes, options.codePage,
                                            options.readDataFolder);
            // The bytes inspected may be the head alone, so the size found on disk is put in here.
            pair.gameSave->reading.fileSize = static_cast<std::size_t>(pair.gameSaveFile.size);
        }
    }
    {
        FileRead read = paths.cosave.empty() ? notLookedFor()
                                             : readFile(paths.cosave, reader, BytesKind::cosave);
        pair.cosaveFile = std::move(read.file);
        pair.cosaveFile.nameNotUsual = paths.nameNotUsual && !paths.givenIsGameSave;
        if (pair.cosaveFile.read()) {
            pair.cosave = inspectCosave(paths.cosave, read.bytes, codePageForCosave(pair, options));
            pair.cosave->reading.fileSize = static_cast<std::size_t>(pair.cosaveFile.size);
        }
    }
    // Runs for a lone file too, with null standing for the one not inspected.
    pair.crossCheck = crossCheck(pair.cosave ? &*pair.cosave : nullptr,
                                 pair.gameSave ? &*pair.gameSave : nullptr);
    return pair;
}

KindOfBytes kindOfFile(const std::string& path, const FileReader& reader) {
    const FileContents head = reader(path, headBytes);
    return head.read() ? kindOfBytes(head.bytes) : KindOfBytes{};
}

PairInspection inspectPair(const std::string& givenPath, const FileReader& reader,
                           const InspectionOptions& options) {
    // One file given makes exactly one pair, so front() has an element to return.
    return inspectPair(savePairsOf({{givenPath, kindOfFile(givenPath, reader)}}).front(), reader,
                       options);
}

}  // namespace tools
