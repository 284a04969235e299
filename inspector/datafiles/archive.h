// A Skyrim archive (.bsa, version 104), as far as the string tables some of them hold need it:
// its index (folders, files, names), a file found by its path case-insensitively, and that
// file's bytes, inflated when compressed.
//
// On disk, little-endian: a 36-byte header ("BSA\0", version 104, offset of the folder records
// (36), archive flags, folder count, file count, total length of the folder names and of the
// file names, content flags, padding); the folder records (hash 64, file count, offset of the
// folder's file-record block plus the total file-name length); per folder in that order its
// name (when flag 0x1: length with the zero, the characters, a zero) and its file records (hash
// 64, size, absolute offset of the data); the file names (flag 0x2), zero-terminated, in
// file-record order; the data. A file is compressed when flag 0x4 and bit 30 of its size differ:
// then its data is the inflated size and a zlib stream. With flag 0x100 the data starts with
// the file's path (a length byte and the characters).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inspector/datafiles/problems.h"
#include "inspector/datafiles/reads.h"

namespace datafiles {

// The archive's hash of a folder path ("strings") or a file name ("skyrim_english.strings").
std::uint64_t archiveFolderHash(std::string_view folder);
std::uint64_t archiveFileHash(std::string_view file);

struct ArchiveFile {
    std::string folder;  // as the archive writes it: "strings"; the root folder may be "."
    std::string name;    // "skyrim_english.strings"; empty when the archive has no names
    std::uint64_t hash = 0;
    std::uint32_t size = 0;    // of the data as stored, the embedded name included
    std::uint32_t offset = 0;  // of the data, in the archive
    bool compressed = false;
    std::uint64_t recordOffset = 0;  // of its file record, in the archive
};

struct ArchiveIndex {
    bool isArchive = false;  // it opens with "BSA\0"
    bool read = false;       // its index was read, as far as its problems let
    std::uint32_t version = 0;
    std::uint32_t flags = 0;
    std::uint32_t folderCount = 0;
    std::uint32_t fileCount = 0;
    std::vector<ArchiveFile> files;  // in the archive's order
    std::vector<Problem> problems;
};

// The index, of all folders or only of the one `onlyFolder` names (by its hash, then its
// name): an archive of voices has tens of thousands of files and no string table.
ArchiveIndex readArchiveIndex(FileReads& reads,
                              std::optional<std::string_view> onlyFolder = std::nullopt);
// "strings/skyrim_english.strings", "license" (in the root folder): case-insensitive.
const ArchiveFile* findArchiveFile(const ArchiveIndex& index, std::string_view path);
// The file's bytes, inflated when compressed; none, with a problem (offsets in the archive),
// when they cannot be read, or when the source cannot give them now.
std::optional<ByteVector> readArchiveFile(FileReads& reads, const ArchiveIndex& index,
                                          const ArchiveFile& file, std::vector<Problem>& problems);
bool wantArchiveFile(FileReads& reads, const ArchiveFile& file);

}  // namespace datafiles
