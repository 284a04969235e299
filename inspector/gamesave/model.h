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
#include "inspector/gamesave/code_pages.h"

namespace gamesave {

using filebytes::Bytes;
using filebytes::Problem;
using filebytes::ProblemKind;

// Every text of the model (the header's, the data files' names, the names the player gave items)
// is kept as the save's bytes, in the code page of the game's language, which the save does not
// name. The reader chooses one code page for the whole save from those bytes
// (Reading::codePage, see code_pages.h); whoever shows a text decodes it with that code page,
// or with the one the user names.
struct Header {
    std::uint32_t headerSize = 0;  // as the file says
    std::uint32_t saveVersion = 0;
    std::uint32_t saveNumber = 0;
    std::string playerName;
    std::uint32_t playerLevel = 0;
    std::string location;
    std::string timePlayed;  // hours.minutes.seconds: "012.10.41" is 12 h 10 min 41 s of play
    std::string raceEditorId;
    std::uint16_t sex = 0;  // 0 male, 1 female
    float experience = 0;
    float experienceForNextLevel = 0;
    std::uint64_t fileTime = 0;  // Windows FILETIME: 100 ns since 1601
    std::uint32_t screenshotWidth = 0;
    std::uint32_t screenshotHeight = 0;
    std::uint16_t compressionType = 0;  // Special Edition saves only: how their body is packed
};

// Which game wrote the save, as its save version tells. The header of each is read; the rest of
// the file only of runtime 1.9.32.0.
enum class SaveRuntime {
    notKnown,        // the save version is not read, or is none of these: a problem
    sigilwards,      // 9: runtime 1.9.32.0, the one Sigilward is for
    older,           // 8: an older runtime of the original game
    specialEdition,  // 12: the Special Edition, whose header has a compression type more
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

// Where an item lies that carries something the player made.
enum class ItemPlace {
    withPlayer,   // in the player's inventory (form 0x14)
    withActor,    // in another actor reference's inventory: a follower, a merchant
    inContainer,  // in a reference's inventory: a chest, a merchant's chest
    inWorld,      // a reference of its own, dropped or placed
};

struct ItemLocation {
    ItemPlace place = ItemPlace::withPlayer;
    RefId holder = 0;  // the reference whose inventory holds it; in the world, its own
    RefId cell = 0;    // in the world: the cell its initial data names
};

// Worn items carry extra type 22, or 23 in the left hand.
enum class Worn { no, yes, leftHand };

// One stack of one item carrying an enchantment (extra type 155).
struct EnchantedItem {
    std::size_t offset = 0;   // of the change form that holds it
    RefId enchantment = 0;    // the enchantment it carries
    RefId baseItem = 0;       // the inventory entry's item, or the reference's base object
    bool named = false;       // the player gave it a name (type 153 with a text)
    std::string name;         // the save's bytes, in Reading::codePage as every text
    std::uint32_t count = 1;  // items in the stack: its count extra (type 36), or 1
    Worn worn = Worn::no;
    bool charged = false;  // the stack holds a charge extra (type 40)
    float charge = 0;
    std::uint16_t maximumCharge = 0;  // type 155's 16-bit number
    ItemLocation location;
};

// A potion or poison the player made, held in an inventory, or a poison on a weapon (type 62).
struct HeldCreatedItem {
    std::size_t offset = 0;  // of the change form that holds it
    RefId item = 0;          // the created potion or poison
    std::int32_t count = 0;  // the inventory entry's count; on a weapon, the doses left
    RefId weapon = 0;        // the weapon's base item, when it is a poison on a weapon
    ItemLocation location;
};

// A change form that could hold items whose walk stopped at an extra type of no known layout:
// not damage, but what comes after it is not read.
struct FormNotUnderstood {
    std::size_t offset = 0;  // of the change form
    RefId refId = 0;
    std::uint8_t extraType = 0;
    std::size_t extraOffset = 0;  // in the form's data, inflated when it is compressed
};

// The player's change form (reference id 40 00 14), as far as the walk read it. On the real
// saves its animation part follows its inventory, and that part's bytes begin with the text
// "BShkbAnimationGraph": where the inventory ends shows whether the walk read it right.
struct PlayerForm {
    bool read = false;         // found, and read through its inventory
    std::size_t offset = 0;    // of the change form
    std::uint8_t version = 0;  // of the change form: 74, 73 or 57
    bool compressed = false;
    std::size_t dataLength = 0;    // of its data, inflated when it is compressed
    std::size_t inventoryEnd = 0;  // in that data
    std::uint32_t inventoryEntries = 0;
};

// What the change forms hold of the player's making. Only forms that can hold items are read:
// references and actor references with an inventory, or with an extra list that can hold an
// enchantment.
struct ChangeFormItems {
    std::uint32_t formsRead = 0;      // forms that can hold items, read to where their items end
    std::uint32_t formsNotRead = 0;   // not understood, or damaged (a problem each)
    std::uint32_t formsInflated = 0;  // of those read or damaged, the compressed ones
    PlayerForm player;
    std::vector<FormNotUnderstood> notUnderstood;
    std::vector<EnchantedItem> enchantedItems;  // in file order
    std::vector<HeldCreatedItem> createdItems;  // in file order
};

struct Reading {
    std::size_t fileSize = 0;
    bool isSave = false;      // the file starts with "TESV_SAVEGAME" (or what it holds of it)
    bool headerRead = false;  // every header field is there
    Header header;
    SaveRuntime runtime = SaveRuntime::notKnown;
    CodePage codePage = CodePage::windows1252;  // chosen from the bytes of every text below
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
    ChangeFormItems items;
    bool formIdsRead = false;            // the whole form-id array is there
    std::vector<std::uint32_t> formIds;  // a kind 0 reference id's value - 1 indexes it
    std::size_t visitedWorldspacesOffset = 0;
    std::uint32_t visitedWorldspaceCount = 0;
    std::uint32_t unknownTable3Size = 0;
    std::vector<Problem> problems;  // by offset
};

}  // namespace gamesave
