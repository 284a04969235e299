/*
 * Walks a co-save front to back, from the file header to the blocks and the records inside them,
 * and notes their offsets and lengths in one Reading. readCosave hands the bytes to a short-lived
 * FileReader, whose header check decides whether blocks are read at all. A length stated by the
 * file is clipped to the bytes present before it moves the position, so damage becomes a problem
 * text and what is left can still be read.
 */
#include "inspector/cosave/reader.h"

#include <algorithm>
#include <string>
#include <utility>

#include "inspector/cosave/format.h"
#include "inspector/filebytes/hex.h"

namespace cosave {

namespace {

std::string count(std::uint32_t value) { return std::to_string(value); }

// left counts the bytes from the point being read to the boundary: 0 gives "ends there", anything
// else its byte count.
std::string endsAfter(const char* what, std::size_t left) {
    return std::string(what) + (left == 0 ? " ends there" : " ends after " + byteCount(left));
}

// "block 2 of 3", or "block 4 (the file header counts 3)" past the count.
std::string blockNumber(std::size_t index, std::uint32_t counted) {
    // index is zero-based: with a count of 3, index 2 gives "block 3 of 3" and index 3 is the
    // first one past the count.
    std::string text = "block " + std::to_string(index + 1);
    if (index < counted) return text + " of " + count(counted);
    return text + " (the file header counts " + count(counted) + ")";
}

std::string blockName(std::size_t index, std::uint32_t counted, std::uint32_t uniqueId) {
    return blockNumber(index, counted) + " ('" + fourCharacters(uniqueId) + "' " + hex8(uniqueId) +
           ")";
}

class FileReader {
public:
    explicit FileReader(Bytes file) : file_(file) { reading_.fileSize = file.size(); }

    // Works on a temporary because it moves reading_ out. Sorting comes last: readBlocks can
    // report the block count, a field near the start, after problems much further on.
    Reading read() && {
        if (readHeader()) readBlocks();
        filebytes::sortByOffset(reading_.problems);
        return std::move(reading_);
    }

private:
    void problem(std::size_t offset, ProblemKind kind, std::string text) {
        reading_.problems.push_back({offset, kind, std::move(text)});
    }

    bool readHeader() {
        // first() must not be asked for more bytes than there are, so a 2-byte file is quoted with
        // its 2 bytes.
        const std::size_t signatureShown = std::min<std::size_t>(file_.size(), 4);
        if (!filebytes::opensWith(file_, fileSignature)) {
            problem(0, ProblemKind::notKnown,
                    "expected the signature \"SKSE\", found " +
                        filebytes::quoted(file_.first(signatureShown)) + ": not a co-save");
            return false;
        }
        if (file_.size() < fileHeaderSize) {
            problem(0, ProblemKind::fileEnds,
                    "expected the 20-byte file header, " +
                        (file_.empty() ? std::string("the file is empty")
                                       : endsAfter("the file", file_.size())));
            return false;
        }
        FileHeader& header = reading_.header;
        header.formatVersion = get32(file_, 4);
        header.extenderVersion = get32(file_, 8);
        header.runtimeVersion = get32(file_, 12);
        header.blockCount = get32(file_, blockCountOffset);
        // Set before the runtime and version checks, so a refused file still has its header fields
        // to show.
        reading_.headerRead = true;
        // Another runtime is not recorded as a problem; the flag alone tells the caller. Being
        // tested first, it also keeps the format version of such a file from being judged.
        if (header.runtimeVersion != sigilwardRuntime) {
            reading_.ofAnotherRuntime = true;
            return false;
        }
        if (header.formatVersion != knownFormatVersion) {
            problem(4, ProblemKind::notKnown,
                    "expected format version 1, found " + count(header.formatVersion) +
                        ": the script extender refuses the whole file");
            return false;
        }
        reading_.isCosave = true;
        return true;
    }

    // As the extender does: while a block header's bytes remain.
    void readBlocks() {
        const std::uint32_t counted = reading_.header.blockCount;
        // The subtraction cannot wrap: readHeader let through at least fileHeaderSize bytes, and
        // readBlock gives back a position no further than the file's end.
        std::size_t at = fileHeaderSize;
        while (file_.size() - at >= blockHeaderSize) at = readBlock(at);
        const std::size_t found = reading_.blocks.size();
        const std::size_t left = file_.size() - at;
        // With a count of 3, two blocks and 5 bytes left, the header of block 3 of 3 is reported
        // as cut; the same 5 bytes after a third block are reported as surplus.
        if (found < counted) {
            problem(at, ProblemKind::fileEnds,
                    "expected the 12-byte header of " + blockNumber(found, counted) + ", " +
                        endsAfter("the file", left));
        } else if (left != 0) {
            problem(at, ProblemKind::doesNotFit,
                    "expected the end of the file after its last block, found " + byteCount(left) +
                        " more");
        }
        if (found > counted)
            problem(blockCountOffset, ProblemKind::doesNotFit,
                    "expected a block count of " + std::to_string(found) +
                        ", the blocks the file holds, found " + count(counted));
    }

    // Gives where the next block starts: where this one's length says, or the end of the file.
    std::size_t readBlock(std::size_t at) {
        const std::size_t index = reading_.blocks.size();
        Block block;
        block.headerOffset = at;
        block.uniqueId = get32(file_, at);
        block.recordCount = get32(file_, at + 4);
        block.length = get32(file_, at + 8);
        const std::size_t start = at + blockHeaderSize;
        const std::size_t inFile = file_.size() - start;
        const std::string name = blockName(index, reading_.header.blockCount, block.uniqueId);
        const bool cutByFile = block.length > inFile;
        // A stated length of 100 with 60 bytes present becomes 60. The next position is then the
        // end of the file, which stops the loop in readBlocks.
        block.presentLength = cutByFile ? inFile : block.length;
        if (cutByFile)
            problem(start, ProblemKind::fileEnds,
                    "expected " + byteCount(block.length) + " of " + name + " after its header, " +
                        endsAfter("the file", inFile));
        // Comes before the push_back, which moves block away. A cut block still gives the records
        // that are present.
        readRecords(block, name, cutByFile);
        reading_.blocks.push_back(std::move(block));
        return start + reading_.blocks.back().presentLength;
    }

    // As the extender's "next record" does: as many as the block's header counts.
    void readRecords(Block& block, const std::string& blockName, bool cutByFile) {
        const std::size_t end = block.headerOffset + blockHeaderSize + block.presentLength;
        // A cut block ends where the file does, so an overrunning record is blamed on the file; in
        // a whole block it contradicts the block's own length.
        const char* boundary = cutByFile ? "the file" : "the block";
        const ProblemKind cut = cutByFile ? ProblemKind::fileEnds : ProblemKind::doesNotFit;
        std::size_t at = block.headerOffset + blockHeaderSize;
        // The count may be huge, but a turn either uses up a record header or returns, so the
        // block's bytes bound the loop.
        for (std::uint32_t r = 0; r < block.recordCount; ++r) {
            const std::string number = "record " + count(r + 1) + " of " + count(block.recordCount);
            if (end - at < recordHeaderSize) {
                problem(at, cut,
                        "expected the 12-byte header of " + number + " of " + blockName + ", " +
                            endsAfter(boundary, end - at));
                return;
            }
            Record record;
            record.headerOffset = at;
            record.type = get32(file_, at);
            record.version = get32(file_, at + 4);
            record.length = get32(file_, at + 8);
            record.dataOffset = at + recordHeaderSize;
            const std::size_t left = end - record.dataOffset;
            // An overlong record takes the rest of the block and leaves at on end. If more records
            // are counted, the next turn reports the missing header and returns.
            record.presentLength = record.length > left ? left : record.length;
            if (record.length > left)
                problem(record.dataOffset, cut,
                        "expected " + byteCount(record.length) + " of data of " + number + " ('" +
                            fourCharacters(record.type) + "') of " + blockName + ", " +
                            endsAfter(boundary, left));
            at = record.dataOffset + record.presentLength;
            block.records.push_back(record);
        }
        // A 40-byte block with one record of 20 data bytes uses 12 + 20 = 32, so 8 bytes are
        // reported as more.
        if (at != end)
            problem(at, ProblemKind::doesNotFit,
                    "expected the end of " + blockName + " after its " +
                        plural(block.recordCount, "record") + ", found " + byteCount(end - at) +
                        " more");
    }

    Bytes file_;
    Reading reading_;
};

}  // namespace

Reading readCosave(Bytes file) { return FileReader(file).read(); }

// file must be the bytes the record was read from: readRecords kept the range inside those.
Bytes recordData(Bytes file, const Record& record) {
    return file.subspan(record.dataOffset, record.presentLength);
}

std::string plural(std::uint64_t count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// For words that just add an s; 0 takes the plural too, as in "0 records".
std::string plural(std::uint64_t count, const std::string& thing) {
    return plural(count, thing, thing + "s");
}

}  // namespace cosave
