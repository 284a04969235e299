/*
 * Reads an archive's index through FileReads, finds a file in it by path and returns that file's
 * bytes, inflated where needed. IndexReader goes from the header to the folder records, the file
 * records and then the names; values from one step place the next, so the order is fixed. Damage
 * is noted as a problem with its offset in the archive, while bytes the source does not give end
 * the work without one. findArchiveFile searches the finished index, and the entry it gives is
 * what wantArchiveFile and readArchiveFile go back to the source with.
 */
#include "inspector/datafiles/archive.h"

#include <algorithm>

#include "inspector/datafiles/paths.h"
#include "inspector/datafiles/texts.h"
#include "inspector/filebytes/hex.h"
#include "inspector/filebytes/problems.h"
#include "inspector/gamesave/inflate.h"

namespace datafiles {

namespace {

using filebytes::Bytes;
using filebytes::get32;
using filebytes::get64;

constexpr std::size_t headerSize = 36;
constexpr std::size_t folderRecordSize = 16;
constexpr std::size_t fileRecordSize = 16;
constexpr std::uint32_t knownVersion = 104;
constexpr std::uint32_t folderNamesFlag = 0x1;
constexpr std::uint32_t fileNamesFlag = 0x2;
constexpr std::uint32_t compressedFlag = 0x4;
constexpr std::uint32_t embeddedNamesFlag = 0x100;
// Bit 30 of a file record's size field. It reverses the archive's compressed flag for that one
// file, so it must be masked off before the field is used as a size.
constexpr std::uint32_t compressionToggle = 0x40000000;
constexpr std::uint32_t sizeMask = 0x3FFFFFFF;
// Deflate cannot expand data by more than about this factor, so a larger stated size is wrong
// whatever the stream holds.
constexpr std::uint64_t inflateRatioLimit = 1032;
// 256 MiB. Caps the buffer that readArchiveFile allocates from a size stated in the archive.
constexpr std::uint64_t largestInflatedFile = 256u << 20;

std::string number(std::uint64_t value) { return std::to_string(value); }

// Every problem of an archive goes through here, with its kind.
void report(std::vector<Problem>& problems, std::uint64_t offset, ProblemKind kind,
            std::string text) {
    problems.push_back({offset, kind, std::move(text)});
}

std::string archivePath(std::string_view path) { return pathKey(path); }

// A rolling hash that wraps at 32 bits. The cast to an unsigned byte keeps characters from 0x80 up
// from being sign-extended. "ab" gives 97 * 65599 + 98 = 6363201, and empty text gives 0.
std::uint32_t fold(std::string_view chars) {
    std::uint32_t hash = 0;
    for (const char c : chars) hash = hash * 0x1003F + static_cast<std::uint8_t>(c);
    return hash;
}

// The low half packs the last character, the one before it, the length and the first character,
// from the lowest byte up; the high half hashes the rest. "abcd" without an extension gives low
// 0x61046364 and high 0x62, the "b" in between. The result must match the hashes stored in
// archives, so no step may change.
std::uint64_t hashOf(std::string_view root, std::string_view extension) {
    const std::size_t length = root.size();
    const auto at = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(root[i]));
    };
    std::uint32_t low = 0;
    if (length > 0) {
        low = at(length - 1) | static_cast<std::uint32_t>(length) << 16 | at(0) << 24;
        // From three characters up, the last but one is not also the first. For "ab" this byte
        // stays 0.
        if (length > 2) low |= at(length - 2) << 8;
    }
    // These bits are the top bits of the character bytes, which ASCII text leaves clear. The
    // comparison is exact and includes the dot, so callers pass text that went through
    // archivePath.
    if (extension == ".kf") low |= 0x80;
    if (extension == ".nif") low |= 0x8000;
    if (extension == ".dds") low |= 0x8080;
    if (extension == ".wav") low |= 0x80000000;
    // The characters between the first and the last two, which low already holds; a root of three
    // or fewer has none.
    const std::uint32_t middle = length > 3 ? fold(root.substr(1, length - 3)) : 0;
    const std::uint32_t high = middle + fold(extension);
    return std::uint64_t{high} << 32 | low;
}

}  // namespace

// The whole path goes in as the root, so a dot in a folder name does not split off an extension.
std::uint64_t archiveFolderHash(std::string_view folder) { return hashOf(archivePath(folder), ""); }

std::uint64_t archiveFileHash(std::string_view file) {
    const std::string name = archivePath(file);
    const std::size_t dot = name.rfind('.');
    // A leading dot starts no extension.
    if (dot == std::string::npos || dot == 0) return hashOf(name, "");
    // The extension keeps its dot: "skyrim_english.strings" splits into "skyrim_english" and
    // ".strings". Both views point into name, which lives until the hash is made.
    return hashOf(std::string_view(name).substr(0, dot), std::string_view(name).substr(dot));
}

namespace {

// Serves a single read: the fields gather header values and the position reached, and results go
// straight into the caller's index.
class IndexReader {
public:
    IndexReader(FileReads& reads, ArchiveIndex& index) : reads_(reads), index_(index) {}

    // index_.read becomes true at the very end, so an early return leaves it false even when some
    // files were already added.
    void read(std::optional<std::string_view> onlyFolder) {
        if (!readHeader()) return;
        const std::optional<Bytes> records = folderRecords();
        if (!records) return;
        // Copied: the folder records' window is reused by the reads below. They end where the
        // first folder's file records start, whatever the count says.
        ByteVector folders(records->begin(), records->end());
        if (folders.size() >= folderRecordSize) {
            // A folder's offset field includes the length of the file names, hence the
            // subtraction. With records from byte 36, an offset of 168 and 100 bytes of names, the
            // first block is at 68 and 32 bytes lie before it: two records, even if the header
            // counts three. A subtraction that wraps gives a value too large to pass the test
            // below, and the records stay as they were.
            const std::uint64_t firstBlock = std::uint64_t{get32(folders, 12)} - fileNamesLength_;
            const std::uint64_t before = firstBlock - folderRecordsStart_;
            if (firstBlock >= folderRecordsStart_ && before % folderRecordSize == 0 &&
                before < folders.size())
                folders.resize(static_cast<std::size_t>(before));
        }
        folderRecordsRead_ = static_cast<std::uint32_t>(folders.size() / folderRecordSize);
        const std::uint64_t wantedHash = onlyFolder ? archiveFolderHash(*onlyFolder) : 0;
        // Counts the file records of skipped and failed folders too, since the names block holds
        // names for those as well.
        std::size_t fileIndex = 0;
        // Ties a run of files in the index to its run of names. If folders of 5, 3 and 4 files are
        // passed and just the third is wanted, first is 0 and namesFrom is 8.
        struct Named {
            std::size_t first;      // in index_.files
            std::size_t namesFrom;  // file-record index of its first file
        };
        std::vector<Named> named;
        for (std::size_t i = 0; i * folderRecordSize < folders.size(); ++i) {
            const Bytes record = Bytes(folders).subspan(i * folderRecordSize, folderRecordSize);
            const std::uint64_t hash = get64(record, 0);
            const std::uint32_t count = get32(record, 8);
            const std::uint32_t offset = get32(record, 12);
            const std::size_t before = fileIndex;
            fileIndex += count;
            if (onlyFolder && hash != wantedHash) continue;
            const std::size_t first = index_.files.size();
            const std::uint64_t at = folderRecordsStart_ + i * folderRecordSize;
            if (!readFolderBlock(at, count, offset, onlyFolder)) {
                // A failed block has two meanings. If the source missed, reading stops with
                // index_.read still false; otherwise the folder is damaged or not the wanted one,
                // and the next is tried.
                if (reads_.missed()) return;
                continue;
            }
            named.push_back({first, before});
        }
        // readNames fails only when the bytes are not given. Names that do not fit are a problem,
        // but the index still counts as read.
        if ((index_.flags & fileNamesFlag) != 0 && !named.empty() && !readNames(named)) return;
        index_.read = true;
    }

private:
    bool readHeader() {
        const std::uint64_t size = reads_.size();
        // Clipped to the file's size, so a short file can still be checked for its signature
        // before it is reported as cut.
        const auto shown = static_cast<std::size_t>(std::min<std::uint64_t>(size, headerSize));
        const std::optional<Bytes> header = reads_.look(0, shown);
        if (!header) return false;
        if (!filebytes::opensWith(*header, std::string_view("BSA\0", 4))) {
            report(index_.problems, 0, ProblemKind::notKnown,
                   "expected the signature \"BSA\\x00\" of an archive, found " +
                       filebytes::quoted(header->first(std::min<std::size_t>(shown, 4))) +
                       ": not an archive");
            return false;
        }
        // Set before the size and version checks: a cut archive or one of another version is still
        // told apart from a file that is no archive.
        index_.isArchive = true;
        if (size < headerSize) {
            report(
                index_.problems, 0, ProblemKind::fileEnds,
                "expected the archive's header (36 bytes), the file ends after " + byteCount(size));
            return false;
        }
        index_.version = get32(*header, 4);
        folderRecordsStart_ = get32(*header, 8);
        index_.flags = get32(*header, 12);
        index_.folderCount = get32(*header, 16);
        index_.fileCount = get32(*header, 20);
        folderNamesLength_ = get32(*header, 24);
        fileNamesLength_ = get32(*header, 28);
        if (index_.version != knownVersion) {
            report(index_.problems, 4, ProblemKind::notKnown,
                   "expected archive version 104 (the original game's), found " +
                       number(index_.version) + ": not read further");
            return false;
        }
        // folderRecords subtracts this offset from the file's size, which would wrap if an offset
        // past the end got through.
        if (folderRecordsStart_ < headerSize || folderRecordsStart_ > size) {
            report(index_.problems, 8, ProblemKind::doesNotFit,
                   "expected the folder records to start after the header, inside the file's " +
                       byteCount(size) + ", found offset " + number(folderRecordsStart_));
            return false;
        }
        return true;
    }

    // The folder records that lie whole inside the file.
    std::optional<Bytes> folderRecords() {
        const std::uint64_t left = reads_.size() - folderRecordsStart_;
        const std::uint64_t stated = std::uint64_t{index_.folderCount} * folderRecordSize;
        std::uint64_t present = stated;
        if (stated > left) {
            // Rounds down to whole records: 40 bytes left give 32, two records. The product above
            // is 64-bit because a 32-bit count times 16 can exceed 32 bits.
            present = left / folderRecordSize * folderRecordSize;
            report(index_.problems, 16, ProblemKind::doesNotFit,
                   "expected " + number(index_.folderCount) + " folder records (" +
                       byteCount(stated) + ") from byte " + number(folderRecordsStart_) +
                       ", the file ends after " + byteCount(left) + ": " +
                       number(present / folderRecordSize) + " read");
        }
        return reads_.look(folderRecordsStart_, static_cast<std::size_t>(present));
    }

    // Adds one folder's files to the index, or adds none and returns false. Its checks run in file
    // order, and each later subtraction from size relies on the check before it.
    bool readFolderBlock(std::uint64_t recordAt, std::uint32_t count, std::uint32_t offset,
                         std::optional<std::string_view> onlyFolder) {
        const std::uint64_t size = reads_.size();
        const std::uint64_t blockAt = std::uint64_t{offset} - fileNamesLength_;
        // The first test catches an offset smaller than the names' length, for which blockAt has
        // wrapped. recordAt + 12 is the offset field in the folder record, so the problem points
        // at the wrong value itself.
        if (offset < fileNamesLength_ || blockAt > size) {
            report(index_.problems, recordAt + 12, ProblemKind::doesNotFit,
                   "expected a folder's file records inside the file's " + byteCount(size) +
                       ", found offset " + number(offset) + " less the names' " +
                       byteCount(fileNamesLength_));
            return false;
        }
        // Each folder's file records follow the last one's: none are read twice, and the files
        // read never outnumber what the archive can hold.
        if (blockAt < nextBlockAt_) {
            report(index_.problems, recordAt + 12, ProblemKind::doesNotFit,
                   "expected a folder's file records at or after byte " + number(nextBlockAt_) +
                       ", after the folder's before it, found offset " + number(offset) +
                       " less the names' " + byteCount(fileNamesLength_));
            return false;
        }
        std::uint64_t at = blockAt;
        std::string folder;
        if ((index_.flags & folderNamesFlag) != 0) {
            if (at >= size) {
                report(index_.problems, recordAt + 12, ProblemKind::doesNotFit,
                       "expected a folder's name at byte " + number(at) + ", inside the file's " +
                           byteCount(size));
                return false;
            }
            const std::optional<Bytes> length = reads_.look(at, 1);
            if (!length) return false;
            const std::size_t nameLength = (*length)[0];
            // The byte before the name gives its length. at is below size here, so the subtraction
            // cannot wrap.
            if (nameLength > size - at - 1) {
                report(index_.problems, at, ProblemKind::fileEnds,
                       "expected a folder name of " + byteCount(nameLength) +
                           ", the file ends after " + byteCount(size - at - 1));
                return false;
            }
            const std::optional<Bytes> name = reads_.look(at + 1, nameLength);
            if (!name) return false;
            // Stops at the first zero, or takes the full length if there is none. A length byte of
            // 8 before "strings" and its zero gives "strings" and moves at by 9. The text is
            // copied out before the next look.
            folder.assign(name->begin(), std::find(name->begin(), name->end(), std::uint8_t{0}));
            at += 1 + nameLength;
            // Two folder names can share a hash, so the name decides. A mismatch is no damage and
            // adds no problem.
            if (onlyFolder && !samePath(folder, *onlyFolder)) return false;
        }
        const std::uint64_t recordsSize = std::uint64_t{count} * fileRecordSize;
        if (recordsSize > size - at) {
            report(index_.problems, recordAt + 8, ProblemKind::doesNotFit,
                   "expected " + number(count) + " file records (" + byteCount(recordsSize) +
                       ") from byte " + number(at) + ", the file ends after " +
                       byteCount(size - at));
            return false;
        }
        const std::optional<Bytes> records = reads_.look(at, static_cast<std::size_t>(recordsSize));
        if (!records) return false;
        const bool compressedByDefault = (index_.flags & compressedFlag) != 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            const Bytes record = records->subspan(std::size_t{i} * fileRecordSize, fileRecordSize);
            const std::uint32_t sizeField = get32(record, 8);
            ArchiveFile file;
            file.folder = folder;
            file.hash = get64(record, 0);
            file.size = sizeField & sizeMask;
            file.offset = get32(record, 12);
            // Compressed when the archive's flag and the file's bit differ. Without the flag, a
            // size field of 0x40000400 means 1024 compressed bytes; with the flag set, the same
            // field means 1024 plain ones.
            file.compressed = compressedByDefault != ((sizeField & compressionToggle) != 0);
            // Kept so that readArchiveFile can point at this record's size field when the data
            // does not fit.
            file.recordOffset = at + std::uint64_t{i} * fileRecordSize;
            index_.files.push_back(std::move(file));
        }
        // Moves on only after a block was accepted, so a rejected folder does not push the limit
        // for those after it.
        nextBlockAt_ = at + recordsSize;
        return true;
    }

    // The names of the files read, from the names block after the last file-record block.
    template <class Named>
    bool readNames(const std::vector<Named>& named) {
        const std::uint64_t size = reads_.size();
        const bool folderNames = (index_.flags & folderNamesFlag) != 0;
        // The names follow the folder records, the folder names with one length byte each, and the
        // file records. With records from byte 36, 2 folders, 20 bytes of folder names and 5 files
        // that is 36 + 32 + 2 + 20 + 80 = 170. The folder count is the one kept by read, the file
        // count the header's.
        const std::uint64_t namesAt =
            std::uint64_t{folderRecordsStart_} +
            std::uint64_t{folderRecordsRead_} * folderRecordSize +
            (folderNames ? std::uint64_t{folderRecordsRead_} + folderNamesLength_ : 0) +
            std::uint64_t{index_.fileCount} * fileRecordSize;
        if (namesAt > size || fileNamesLength_ > size - namesAt) {
            report(index_.problems, 28, ProblemKind::doesNotFit,
                   "expected the file names' " + byteCount(fileNamesLength_) + " from byte " +
                       number(namesAt) + ", inside the file's " + byteCount(size));
            // True although nothing was named: the files stay in the index with empty names, and
            // findArchiveFile falls back on their hashes.
            return true;
        }
        const std::optional<ByteVector> names = reads_.take(namesAt, fileNamesLength_);
        if (!names) return false;
        // Where each name starts, in file-record order.
        std::vector<std::size_t> starts;
        // "a", zero, "bc", zero gives starts 0 and 2. An empty name gets an entry too, which keeps
        // the numbering in step with the file records. A last name without a zero puts at past the
        // end, which also stops the loop.
        for (std::size_t at = 0; at < names->size();) {
            starts.push_back(at);
            const auto end = std::find(names->begin() + static_cast<std::ptrdiff_t>(at),
                                       names->end(), std::uint8_t{0});
            at = static_cast<std::size_t>(end - names->begin()) + 1;
        }
        for (std::size_t n = 0; n < named.size(); ++n) {
            // A run ends where the next folder's begins, and the last one at the end of the files.
            const std::size_t end = n + 1 < named.size() ? named[n + 1].first : index_.files.size();
            for (std::size_t i = named[n].first; i < end; ++i) {
                const std::size_t nameIndex = named[n].namesFrom + (i - named[n].first);
                // Name indexes rise from file to file, so once one is past the end the later ones
                // are too: a single problem is enough, and the remaining files keep empty names.
                if (nameIndex >= starts.size()) {
                    report(index_.problems, namesAt, ProblemKind::doesNotFit,
                           "expected " + number(index_.fileCount) + " file names in the " +
                               byteCount(fileNamesLength_) + " of names, found " +
                               number(starts.size()));
                    return true;
                }
                const auto first = names->begin() + static_cast<std::ptrdiff_t>(starts[nameIndex]);
                index_.files[i].name.assign(first, std::find(first, names->end(), std::uint8_t{0}));
            }
        }
        return true;
    }

    FileReads& reads_;
    ArchiveIndex& index_;
    std::uint32_t folderRecordsStart_ = 0;
    std::uint32_t folderNamesLength_ = 0;
    std::uint32_t fileNamesLength_ = 0;
    // How many folder records read kept, which can be fewer than the header counts.
    std::uint32_t folderRecordsRead_ = 0;
    // End of the last accepted file-record block; 0 lets the first one start anywhere in the file.
    std::uint64_t nextBlockAt_ = 0;
};

}  // namespace

ArchiveIndex readArchiveIndex(FileReads& reads, std::optional<std::string_view> onlyFolder) {
    ArchiveIndex index;
    IndexReader(reads, index).read(onlyFolder);
    // Problems come in reading order, and one about the names points back into the header, so they
    // are sorted at the end.
    sortByOffset(index.problems);
    return index;
}

// Gives the first match, or null. The pointer leads into index.files, so it holds only while the
// index lives and its files are not changed.
const ArchiveFile* findArchiveFile(const ArchiveIndex& index, std::string_view path) {
    const std::string key = pathKey(path);
    // The split counts on pathKey writing separators as backslashes. Without one, the whole key is
    // the name and the folder is the root, which the archive may write as ".".
    const std::size_t slash = key.rfind('\\');
    const std::string_view folder =
        slash == std::string::npos ? std::string_view() : std::string_view(key).substr(0, slash);
    const std::string_view name = slash == std::string::npos
                                      ? std::string_view(key)
                                      : std::string_view(key).substr(slash + 1);
    const std::uint64_t hash = archiveFileHash(name);
    for (const ArchiveFile& file : index.files) {
        const std::string fileFolder = pathKey(file.folder);
        const bool sameFolder = fileFolder == folder || (folder.empty() && fileFolder == ".");
        // Without names, the hash alone.
        const bool sameName = file.name.empty() ? file.hash == hash : pathKey(file.name) == name;
        if (sameFolder && sameName) return &file;
    }
    return nullptr;
}

bool wantArchiveFile(FileReads& reads, const ArchiveFile& file) {
    // A file outside the archive has nothing to ask for, so the answer is true and readArchiveFile
    // reports it. Testing the offset first keeps the subtraction from wrapping.
    if (file.offset > reads.size() || file.size > reads.size() - file.offset) return true;
    return reads.want(file.offset, file.size);
}

// Peels the stored bytes in layers: the embedded name if the archive has them, then the inflated
// size, then the stream. An empty uncompressed file gives an empty vector, which is not the same
// as none.
std::optional<ByteVector> readArchiveFile(FileReads& reads, const ArchiveIndex& index,
                                          const ArchiveFile& file, std::vector<Problem>& problems) {
    const std::uint64_t size = reads.size();
    const std::string words = "the data of " + file.folder + "\\" + file.name;
    if (file.offset > size || file.size > size - file.offset) {
        report(problems, file.recordOffset + 8, ProblemKind::doesNotFit,
               "expected " + words + " (" + byteCount(file.size) + " from byte " +
                   number(file.offset) + ") inside the archive's " + byteCount(size));
        return std::nullopt;
    }
    std::optional<ByteVector> stored = reads.take(file.offset, file.size);
    if (!stored) return std::nullopt;
    // A view into stored that shrinks as parts are taken off; at moves with it, so problems name
    // the right place in the archive.
    Bytes data = *stored;
    std::uint64_t at = file.offset;
    if ((index.flags & embeddedNamesFlag) != 0) {
        // The length byte does not count itself: a value of 30 takes 31 bytes off the data.
        const std::size_t nameLength = data.empty() ? 0 : data[0];
        if (data.empty() || nameLength > data.size() - 1) {
            report(problems, at, ProblemKind::doesNotFit,
                   "expected the embedded name of " + words + ", its " + byteCount(data.size()) +
                       " hold none");
            return std::nullopt;
        }
        data = data.subspan(1 + nameLength);
        at += 1 + nameLength;
    }
    if (!file.compressed) return ByteVector(data.begin(), data.end());
    if (data.size() < 4) {
        report(problems, at, ProblemKind::doesNotFit,
               "expected the inflated size (4 bytes) of compressed " + words + ", found " +
                   byteCount(data.size()));
        return std::nullopt;
    }
    const std::uint32_t inflatedSize = get32(data, 0);
    const Bytes stream = data.subspan(4);
    // Checked before the buffer is allocated, because the size is whatever the archive says. For a
    // 99-byte stream the limit is (99 + 1) * 1032 = 103200 bytes.
    if (inflatedSize > largestInflatedFile ||
        inflatedSize > (stream.size() + 1) * inflateRatioLimit) {
        report(problems, at, ProblemKind::doesNotFit,
               "expected an inflated size that " + byteCount(stream.size()) +
                   " of zlib stream could hold in " + words + ", found " + number(inflatedSize));
        return std::nullopt;
    }
    ByteVector inflated(inflatedSize);
    // The buffer already has the stated size. On failure it is dropped, so no partly inflated data
    // reaches the caller; at + 4 is where the stream starts.
    if (!gamesave::inflateZlib(stream, inflated)) {
        report(problems, at + 4, ProblemKind::doesNotFit,
               "expected a zlib stream inflating to " + byteCount(inflatedSize) + " in " + words +
                   ", found " + byteCount(stream.size()) + " that do not");
        return std::nullopt;
    }
    return inflated;
}

}  // namespace datafiles
