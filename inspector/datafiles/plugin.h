// A plug-in (.esm, .esp) as the game's names need it: the TES4 header record (masters, the
// localized flag), then the top groups, of which only MGEF, ENCH, WEAP, ARMO and ALCH are read;
// every other one is skipped by its size without taking its bytes. Form ids stay as the file
// writes them: the top byte indexes the file's own master list (game_names.h maps them).
//
// On disk, little-endian throughout:
//   record: type (4 chars), data size, flags (0x20 deleted, 0x40000 compressed: the data is then
//   the inflated size and a zlib stream), form id, timestamp (16), version control (16), form
//   version (16), unknown (16); then the data, a run of subrecords
//   subrecord: type (4 chars), size (16); an XXXX subrecord of size 4 holds the real size of the
//   next one, whose own size is then 0
//   group: "GRUP", size with its 24-byte header, label, group type (0 at the top, its label a
//   record type), timestamp, version control, unknown
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "inspector/datafiles/problems.h"
#include "inspector/datafiles/reads.h"
#include "inspector/datafiles/sources.h"

namespace datafiles {

// A record or group type as its four characters lie in the file, read as a little-endian
// number: "MGEF" is 'M' | 'G' << 8 | 'E' << 16 | 'F' << 24.
constexpr std::uint32_t typeCode(const char (&code)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3])) << 24;
}
// "MGEF" back from its code.
std::string typeName(std::uint32_t code);

inline constexpr std::uint32_t effectType = typeCode("MGEF");
inline constexpr std::uint32_t enchantmentType = typeCode("ENCH");
inline constexpr std::uint32_t weaponType = typeCode("WEAP");
inline constexpr std::uint32_t armourType = typeCode("ARMO");
inline constexpr std::uint32_t potionType = typeCode("ALCH");
bool isNamedType(std::uint32_t code);

struct PluginHeader {
    bool master = false;     // flag 0x1
    bool localized = false;  // flag 0x80: FULL and DNAM are string ids into its string tables
    float version = 0;       // HEDR
    std::uint32_t recordCount = 0;
    std::vector<std::string> masters;  // MAST, in order, as the file writes them
    std::uint64_t groupsStart = 0;     // where the top groups start
};

struct TopGroup {
    std::uint32_t label = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;  // as its header says, the header included
    bool runsPastFile = false;
};

// The header and where the named top groups lie.
struct PluginLayout {
    bool isPlugin = false;    // it opens with a TES4 record
    bool headerRead = false;  // the header record is whole
    PluginHeader header;
    std::vector<TopGroup> namedGroups;  // in file order
    std::size_t topGroups = 0;          // all the top groups walked
    bool walked = false;                // every group header needed was at hand
    std::vector<Problem> problems;
};

// An lstring: a zero-terminated text, or in a localized plug-in a string id (0 for none).
struct LocalText {
    bool present = false;
    bool isId = false;
    std::uint32_t id = 0;
    std::string bytes;         // the text as the file writes it, when not an id
    std::uint64_t offset = 0;  // of its subrecord; of the record when the record is compressed
};

struct PluginEffect {
    std::uint32_t baseEffect = 0;  // EFID: an MGEF form id
    float magnitude = 0;           // EFIT
    std::uint32_t area = 0;
    std::uint32_t duration = 0;
};

// What is kept of one record of the five types.
struct PluginRecord {
    std::uint32_t type = 0;
    std::uint32_t formId = 0;  // as the file writes it
    std::uint64_t offset = 0;  // of its header
    std::string editorId;      // EDID, as the file writes it
    LocalText name;            // FULL
    // MGEF
    std::uint32_t effectFlags = 0;  // DATA's first number: 0x200 no duration, 0x400 no
                                    // magnitude, 0x800 no area
    LocalText description;          // DNAM
    // ENCH and ALCH
    std::vector<PluginEffect> effects;
    std::uint32_t potionFlags = 0;  // ALCH ENIT's second number: 0x20000 poison
    // WEAP and ARMO
    std::uint32_t enchantment = 0;                   // EITM
    std::optional<std::uint16_t> enchantmentAmount;  // EAMT
    std::uint32_t templateItem = 0;                  // WEAP CNAM, ARMO TNAM
};

inline constexpr std::uint32_t noDurationFlag = 0x200;
inline constexpr std::uint32_t noMagnitudeFlag = 0x400;
inline constexpr std::uint32_t noAreaFlag = 0x800;
inline constexpr std::uint32_t poisonFlag = 0x20000;

// The header record and the walk over the top groups' headers.
PluginLayout readPluginLayout(FileReads& reads);
// The records of every named group, each group taken whole and let go when read. A top group
// found inside a group whose size runs past it is walked on from there, as the chain resumes.
std::vector<PluginRecord> readNamedGroups(FileReads& reads, PluginLayout& layout,
                                          std::vector<Problem>& problems);
// Notes the named groups' ranges as needed where the source cannot give them now.
bool wantNamedGroups(FileReads& reads, const PluginLayout& layout);

// All of one plug-in at once: for the tests and the fuzzer.
struct PluginReading {
    PluginLayout layout;
    std::vector<PluginRecord> records;
    std::vector<Problem> problems;  // the layout's and the records', by offset
    bool complete = false;          // no range was missing
};
PluginReading readPlugin(FileSource& source, const std::string& file,
                         std::vector<NeededRange>& needs);

}  // namespace datafiles
