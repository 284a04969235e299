// Reads a co-save file's bytes into its header, blocks and records, never past the bytes it is
// given, and says what is wrong with a file that is cut, damaged or no co-save at all, naming the
// offset of each problem. It keeps offsets into the bytes instead of copies: the caller holds
// the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "inspector/filebytes/little_endian.h"
#include "inspector/filebytes/problems.h"

namespace cosave {

using filebytes::Bytes;

using filebytes::Problem;
using filebytes::ProblemKind;

struct FileHeader {
    std::uint32_t formatVersion = 0;
    std::uint32_t extenderVersion = 0;
    std::uint32_t runtimeVersion = 0;
    std::uint32_t blockCount = 0;
};

struct Record {
    std::uint32_t type = 0;
    std::uint32_t version = 0;
    std::uint32_t length = 0;  // as its header says
    std::size_t headerOffset = 0;
    std::size_t dataOffset = 0;
    std::size_t presentLength = 0;  // of the data that lies inside its block and the file
};

struct Block {
    std::uint32_t uniqueId = 0;
    std::uint32_t recordCount = 0;  // as its header says
    std::uint32_t length = 0;       // as its header says
    std::size_t headerOffset = 0;
    std::size_t presentLength = 0;  // of what follows the block header inside the file
    std::vector<Record> records;    // those whose header lies whole inside the block
};

struct Reading {
    std::size_t fileSize = 0;
    bool headerRead = false;  // the file holds a whole file header
    bool isCosave = false;    // signature and format version as the extender wants: blocks read
    // The header names a runtime other than 1.9.32.0: a sound file of another game, whose blocks
    // are not read.
    bool ofAnotherRuntime = false;
    FileHeader header;
    std::vector<Block> blocks;      // in file order
    std::vector<Problem> problems;  // by offset
};

Reading readCosave(Bytes file);

// The record's data as far as the file holds it inside its block.
Bytes recordData(Bytes file, const Record& record);

using filebytes::get16;
using filebytes::get32;

// "1 record", "2 records"; byteCount is the readers' shared one.
using filebytes::byteCount;
std::string plural(std::uint64_t count, const std::string& thing);
std::string plural(std::uint64_t count, const std::string& one, const std::string& many);

}  // namespace cosave
