// What the inspector tells about one co-save file (.skse), worked out once so that the text
// report and the JSON document state the same facts: the header, every block with whose it is,
// the script extender's records with its data-file list, Sigilward's records and entries with
// what about them Sigilward could never have written, and every problem of the file's layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "inspector/cosave/data_files.h"
#include "inspector/cosave/enchantment_entries.h"
#include "inspector/cosave/reader.h"
#include "inspector/gamesave/code_pages.h"

namespace tools {

enum class Owner { extender, sigilward, otherPlugin };

// Records of the extender's block that follow each other with one type and version, told as
// one: its registrations come by the dozen.
struct RecordRun {
    std::uint32_t type = 0;
    std::uint32_t version = 0;
    std::size_t offset = 0;  // of the first record's header
    std::size_t records = 0;
    std::uint64_t bytes = 0;  // of data, as the headers say
    // A 'MODS' record version 0, never merged; its names in UTF-8, read in the save's code page.
    std::optional<cosave::DataFileList> dataFiles;
};

struct TypeCount {
    std::uint32_t type = 0;
    std::size_t records = 0;
};

struct FlaggedEntry {
    cosave::EnchantmentEntry entry;
    std::vector<std::string> reasons;  // why Sigilward could not have written it; none: it could
};

struct SigilwardRecord {
    cosave::Record record;
    bool holdsEntries = false;  // 'DATA' version 1, the one record Sigilward reads
    std::vector<FlaggedEntry> entries;
    std::size_t leftoverBytes = 0;     // after the last whole entry
    std::vector<std::string> reasons;  // why Sigilward could not have written the record
};

struct BlockFacts {
    std::size_t number = 0;  // from 1, in file order
    cosave::Block block;
    Owner owner = Owner::otherPlugin;
    std::vector<RecordRun> runs;                    // the extender's
    std::vector<SigilwardRecord> sigilwardRecords;  // Sigilward's
    std::vector<TypeCount> types;                   // another plug-in's, in order of first use
};

struct CosaveInspection {
    std::string fileName;
    cosave::Reading reading;
    bool signatureFound = false;            // the file begins with "SKSE", or what it holds of it
    std::vector<cosave::Problem> problems;  // of the layout: the reading's and the data-file list's
    std::vector<BlockFacts> blocks;
    gamesave::CodePage codePage = gamesave::CodePage::windows1252;  // of the data files' names
    std::size_t sigilwardBlocks = 0;
    std::size_t entries = 0;
    // Entries and records of Sigilward's block that Sigilward could not have written.
    std::size_t flaggedEntries = 0;
    std::size_t flaggedRecords = 0;

    bool sound() const { return reading.isCosave && problems.empty(); }
    bool runtimeIsSigilwards() const;
    // The data files the extender's 'MODS' record lists, when the file holds one read whole.
    const cosave::DataFileList* dataFiles() const;
};

// The data files' names are read in `codePage` when one is given (the game save's, or the one
// the user named), else in the one their own bytes suggest.
CosaveInspection inspectCosave(std::string fileName, cosave::Bytes file,
                               std::optional<gamesave::CodePage> codePage);

}  // namespace tools
