/*
 * Turns a list of files into the bytes of one archive. encodeArchive first sorts the files into
 * nested maps keyed by their folder and file hashes, then walks those maps once each for the
 * folder records, the file records, the names and the data. The walks share one order, which is
 * what ties a record to its name and its data. Sizes and offsets not yet known are written as 0
 * and patched later.
 */
#include "sim/game/game_archive.h"

#include <zlib.h>

#include <algorithm>
#include <map>

#include "inspector/filebytes/little_endian.h"

namespace sim {

namespace {

using filebytes::put16;
using filebytes::put32;
using filebytes::put32At;
using filebytes::put64;

constexpr std::uint32_t version = 104;
constexpr std::uint32_t headerSize = 36;
constexpr std::uint32_t folderNames = 0x1, fileNames = 0x2, compressedArchive = 0x4,
                        embedded = 0x100;
constexpr std::uint32_t otherCompressionBit = 0x40000000;

// Folds ASCII letters only; other bytes pass unchanged. Strings/Skyrim_English.STRINGS becomes
// strings\skyrim_english.strings, so both spellings get one hash.
std::string lowered(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '/') c = '\\';
        out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
    return out;
}

// The value wraps at 32 bits as part of the hash, and the characters are taken as unsigned so that
// bytes above 0x7F add to it.
std::uint32_t rolling(std::string_view chars) {
    std::uint32_t value = 0;
    for (const unsigned char c : chars) value = value * 0x1003F + c;
    return value;
}

// The hash the archive tool gives a name split into its stem and its extension (with the dot).
std::uint64_t tes4Hash(std::string_view stem, std::string_view extension) {
    // For strings, of 7 characters, the low half is 0x73076773: first letter s, length 7, then the
    // last two letters g and s.
    std::uint32_t low = 0;
    const std::size_t n = stem.size();
    if (n != 0) {
        low = static_cast<unsigned char>(stem[n - 1]);
        if (n > 2) low |= static_cast<std::uint32_t>(static_cast<unsigned char>(stem[n - 2])) << 8;
        low |= static_cast<std::uint32_t>(n) << 16;
        low |= static_cast<std::uint32_t>(static_cast<unsigned char>(stem[0])) << 24;
    }
    if (extension == ".kf")
        low |= 0x80;
    else if (extension == ".nif")
        low |= 0x8000;
    else if (extension == ".dds")
        low |= 0x8080;
    else if (extension == ".wav")
        low |= 0x80000000;
    // The middle of the stem, without the first and the last two characters that low already
    // holds: trin for strings. The test on n also keeps n - 3 from wrapping below zero.
    std::uint32_t high = n > 3 ? rolling(stem.substr(1, n - 3)) : 0;
    high += rolling(extension);
    return static_cast<std::uint64_t>(high) << 32 | low;
}

FileBytes packed(const FileBytes& data) {
    // compressBound gives the largest size the stream can need; compress2 then puts the real one
    // in size.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    FileBytes stream(size);
    compress2(stream.data(), &size, data.data(), static_cast<uLong>(data.size()), 9);
    stream.resize(size);
    // Sized first: GCC 12 takes an append to a vector just made for one that overflows.
    FileBytes out(4 + stream.size());
    put32At(out, 0, static_cast<std::uint32_t>(data.size()));
    std::copy(stream.begin(), stream.end(), out.begin() + 4);
    return out;
}

// file points into the caller's ArchiveContents, so an Entry is valid only while encodeArchive
// runs.
struct Entry {
    std::string folder, name;
    const ArchivedFile* file;
};

}  // namespace

std::uint64_t bsaFolderHash(std::string_view folder) { return tes4Hash(lowered(folder), ""); }

std::uint64_t bsaFileHash(std::string_view fileName) {
    const std::string name = lowered(fileName);
    const std::size_t dot = name.find_last_of('.');
    // A name without a dot, or whose last dot is its first character, is hashed whole as a stem.
    if (dot == std::string::npos || dot == 0) return tes4Hash(name, "");
    return tes4Hash(std::string_view(name).substr(0, dot), std::string_view(name).substr(dot));
}

FileBytes encodeArchive(const ArchiveContents& archive) {
    // Folders by hash, each with its files by hash.
    std::map<std::uint64_t, std::pair<std::string, std::map<std::uint64_t, Entry>>> folders;
    std::uint32_t folderNamesLength = 0, fileNamesLength = 0;
    for (const ArchivedFile& file : archive.files) {
        const std::string path = lowered(file.path);
        const std::size_t slash = path.rfind('\\');
        const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        auto& [folderName, files] = folders[bsaFolderHash(folder)];
        // Tested before the file goes in, so a folder's name is counted once however many files it
        // has.
        if (files.empty()) folderNamesLength += static_cast<std::uint32_t>(folder.size() + 1);
        folderName = folder;
        files[bsaFileHash(name)] = {folder, name, &file};
        fileNamesLength += static_cast<std::uint32_t>(name.size() + 1);
    }
    const std::uint32_t flags = folderNames | fileNames |
                                (archive.compressed ? compressedArchive : 0) |
                                (archive.embeddedNames ? embedded : 0);
    FileBytes out = {'B', 'S', 'A', 0};
    put32(out, version);
    put32(out, headerSize);
    put32(out, flags);
    put32(out, static_cast<std::uint32_t>(folders.size()));
    put32(out, static_cast<std::uint32_t>(archive.files.size()));
    put32(out, folderNamesLength);
    put32(out, fileNamesLength);
    put16(out, 0);
    put16(out, 0);

    std::vector<std::size_t> folderOffsetAt;
    for (const auto& [hash, folder] : folders) {
        put64(out, hash);
        put32(out, static_cast<std::uint32_t>(folder.second.size()));
        folderOffsetAt.push_back(out.size());
        put32(out, 0);
    }
    std::vector<std::size_t> fileRecordAt;
    std::size_t f = 0;
    for (const auto& [hash, folder] : folders) {
        // The format wants the file names' length added to the position. With one folder the block
        // starts at 36 + 16 = 52, and with skyrim_english.strings alone, 23 bytes with its zero,
        // the field holds 75.
        put32At(out, folderOffsetAt[f++], static_cast<std::uint32_t>(out.size()) + fileNamesLength);
        out.push_back(static_cast<std::uint8_t>(folder.first.size() + 1));
        out.insert(out.end(), folder.first.begin(), folder.first.end());
        out.push_back(0);
        for (const auto& [fileHash, entry] : folder.second) {
            put64(out, fileHash);
            fileRecordAt.push_back(out.size());
            put32(out, 0);
            put32(out, 0);
        }
    }
    for (const auto& [hash, folder] : folders)
        for (const auto& [fileHash, entry] : folder.second) {
            out.insert(out.end(), entry.name.begin(), entry.name.end());
            out.push_back(0);
        }
    std::size_t r = 0;
    for (const auto& [hash, folder] : folders)
        for (const auto& [fileHash, entry] : folder.second) {
            // Taken before the embedded name, so the record's offset and size cover the name too.
            const std::size_t start = out.size();
            if (archive.embeddedNames) {
                const std::string path = entry.folder + "\\" + entry.name;
                out.push_back(static_cast<std::uint8_t>(path.size()));
                out.insert(out.end(), path.begin(), path.end());
            }
            // Compressed when exactly one of the two flags is set.
            const bool compressed = archive.compressed != entry.file->otherCompression;
            const FileBytes data = compressed ? packed(entry.file->bytes) : entry.file->bytes;
            out.insert(out.end(), data.begin(), data.end());
            const auto size = static_cast<std::uint32_t>(out.size() - start);
            // The size has to stay below 0x40000000, or it would run into the flag.
            put32At(out, fileRecordAt[r],
                    size | (entry.file->otherCompression ? otherCompressionBit : 0));
            put32At(out, fileRecordAt[r] + 4, static_cast<std::uint32_t>(start));
            ++r;
        }
    return out;
}

}  // namespace sim
