// What the game save reader gives of a save (the .ess file): its header, data-file list, file
// location table, global data tables, the created objects decoded whole and the form-id array.
// Big parts (the screenshot, change forms, unknown tables) stay offsets into the file's bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "inspector/filebytes/little_endian.h"
#include "inspector/filebytes/problems.h"

namespace gamesave {

using filebytes::Bytes;
using filebytes::Problem;

// Texts are given in UTF-8, converted from the file's Windows-1252.
struct Header {
    std::uint32_t headerSize = 0;  // as the file says
    std::uint32_t saveVersion = 0;
    std::uint32_t saveNumber = 0;
    std::string playerName;
    std::uint32_t playerLevel = 0;
    std::string location;
    std::string gameDate;  // as the game writes it, e.g. "012.10.41"
    std::string raceEditorId;
    std::uint16_t sex = 0;  // 0 male, 1 female
    float experience = 0;
    float experienceForNextLevel = 0;
    std::uint64_t fileTime = 0;  // Windows FILETIME: 100 ns since 1601
    std::uint32_t screenshotWidth = 0;
    std::uint32_t screenshotHeight = 0;
};

struct FileLocationTable {
    std::uint32_t formIdArrayOffset = 0;
    std::uint32_t unknownTable3Offset = 0;
    std::uint32_t globalDataTable1Offset = 0;
    std::uint32_t globalDataTable2Offset = 0;
    std::uint32_t changeFormsOffset = 0;
    std::uint32_t globalDataTable3Offset = 0;
    std::uint32_t globalDataTable1Count = 0;
    std::uint32_t globalDataTable2Count = 0;
    std::uint32_t globalDataTable3Count = 0;  // one short on real files
    std::uint32_t changeFormCount = 0;
};

struct GlobalDataRecord {
    std::uint32_t type = 0;
    std::uint32_t length = 0;  // as its header says
    std::size_t headerOffset = 0;
    std::size_t dataOffset = 0;
    std::size_t presentLength = 0;  // of the data that lies inside its table and the file
};

// A reference id's 3 bytes as b0<<16 | b1<<8 | b2; its top two bits are its kind.
using RefId = std::uint32_t;

struct Effect {
    std::size_t offset = 0;  // of its base effect's reference id
    RefId baseEffect = 0;
    float magnitude = 0;
    std::uint32_t duration = 0;  // seconds
    std::uint32_t area = 0;      // feet
    float cost = 0;
};

struct CreatedObject {
    std::size_t offset = 0;  // of its reference id
    RefId refId = 0;
    std::uint32_t timesUsed = 0;
    std::vector<Effect> effects;
};

// Global data record type 4, in the file's order of tables.
struct CreatedObjects {
    bool found = false;    // table 1 holds the record
    bool decoded = false;  // its four tables filled its length exactly
    std::vector<CreatedObject> weaponEnchantments;
    std::vector<CreatedObject> armourEnchantments;
    std::vector<CreatedObject> potions;
    std::vector<CreatedObject> poisons;
};

struct Reading {
    std::size_t fileSize = 0;
    bool isSave = false;      // the file starts with "TESV_SAVEGAME" (or what it holds of it)
    bool headerRead = false;  // every header field is there
    Header header;
    std::size_t screenshotOffset = 0;
    bool dataFilesRead = false;  // the whole data-file list is there
    std::uint8_t formVersion = 0;
    std::uint32_t pluginInfoSize = 0;
    std::vector<std::string> dataFiles;  // load order: a form id's top byte indexes it
    bool locationsRead = false;          // the file location table is there
    std::size_t locationTableOffset = 0;
    FileLocationTable locations;
    std::array<std::vector<GlobalDataRecord>, 3> globalData;  // tables 1, 2, 3
    CreatedObjects createdObjects;
    std::uint32_t changeFormsWalked = 0;  // whole change forms, up to the stated count
    bool formIdsRead = false;             // the whole form-id array is there
    std::vector<std::uint32_t> formIds;   // a kind 0 reference id's value - 1 indexes it
    std::size_t visitedWorldspacesOffset = 0;
    std::uint32_t visitedWorldspaceCount = 0;
    std::uint32_t unknownTable3Size = 0;
    std::vector<Problem> problems;  // by offset
};

}  // namespace gamesave
