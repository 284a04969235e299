// The game's archives (.bsa, version 104) as the Creation Kit's archive tool writes them, for
// the tests and the demo: the string tables of the vanilla masters live in them.
//
// Little-endian: a 36-byte header ("BSA\0", 104, 36, archive flags (0x1 folder names, 0x2 file
// names, 0x4 compressed, 0x100 names embedded in the data), folder count, file count, the
// folder names' and the file names' total lengths with their zeros, content flags, 0), folder
// records (hash, file count, offset of the folder's file records plus the file names' total
// length), then per folder its name (length with the zero, characters, zero) and its file
// records (hash, size with bit 30 set where the file's compression differs from the archive's,
// offset), the file names, and the files' data (the embedded name first, when flagged; the
// inflated size and a zlib stream, when compressed). Folders and files are in the order of
// their hashes, as the archive tool writes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sim/game/game_data_files.h"

namespace sim {

struct ArchivedFile {
    std::string path;  // "strings\\skyrim_english.strings", or a name alone in the root folder
    FileBytes bytes;
    bool otherCompression = false;  // compressed when the archive is not, or the other way
};

struct ArchiveContents {
    bool compressed = false;
    bool embeddedNames = false;
    std::vector<ArchivedFile> files;
};

FileBytes encodeArchive(const ArchiveContents& archive);

// The archive's hashes: of a folder path, of a file name alone; both lower-cased with '\'.
std::uint64_t bsaFolderHash(std::string_view folder);
std::uint64_t bsaFileHash(std::string_view fileName);

}  // namespace sim
