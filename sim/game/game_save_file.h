// The game's own save (<name>.ess) in the layout the game writes, as far as this game has
// anything to keep in it: the header with a small screenshot, the data files, the file
// location table, the global data (the created objects filled, every other record present and
// empty), the form-id array, and the change forms: the inventories and items in the world the
// game keeps (item_change_forms.h), and any others it is given.
// Nothing in it holds an enchantment's cost or
// its cost flags: the game works the cost out anew at every load.
//
// On disk, little-endian throughout:
//   "TESV_SAVEGAME", header size, then save version 9, save number, player name, level,
//   location, game date, race, sex (16 bits), experience and next level's (floats), the file
//   time (64 bits), screenshot width and height; texts are a 16-bit length and the bytes
//   screenshot: width x height x 3 bytes
//   form version (8 bits), size of the data-file list, its 8-bit count and each name as a text
//   file location table: offsets of the form-id array, unknown table 3, global data tables 1
//   and 2, the change forms and global data table 3; counts of tables 1, 2, 3 and of change
//   forms; then 15 zeros
//   global data records: type, length, data; table 1 types 0 to 8, table 2 100 to 114, table 3
//   1000 to 1005
//   form-id array (count, ids), visited worldspaces (count, ids), unknown table 3 (size, bytes)
// Created objects (type 4): weapon enchantments, armour enchantments, potions, poisons, each a
// variable-size count and its entries: the created form's reference id (3 bytes), times used,
// a variable-size effect count and effects of 19 bytes (base effect's reference id, magnitude,
// duration, area, cost).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct SavedEffect {
    std::uint32_t baseEffect = 0;  // form id; 0 for none
    float magnitude = 0.0f;
    std::uint32_t duration = 0;
    std::uint32_t area = 0;
    float cost = 0.0f;
};

struct SavedCreatedObject {
    std::uint32_t formId = 0;  // in the range of forms created in play, FF000000 to FF3FFFFF
    std::uint32_t timesUsed = 0;
    std::vector<SavedEffect> effects;
};

// A form the game changed in play: its header, then its data, which the game stores as a zlib
// stream when `compressed` (the header then gives both lengths) or as it is.
struct SavedChangeForm {
    std::uint32_t formId = 0;
    std::uint32_t changeFlags = 0;
    std::uint8_t type = 0;  // the low six bits of the header's type byte
    std::uint8_t version = 74;
    std::vector<std::uint8_t> data;
    bool compressed = false;
};

enum class WornIn { no, rightHand, leftHand };

// One stack of an item as the game keeps it: in an inventory, an entry of its own with one
// extra-data list; in the world, the extras of its own reference.
struct SavedItem {
    std::uint32_t baseItem = 0;     // form id: a weapon or apparel, or a potion made in play
    std::int32_t count = 1;         // the inventory entry's count
    std::uint16_t stackCount = 1;   // more than 1 writes a count extra
    std::string name{};             // the name the player gave it; "" for none
    std::uint32_t enchantment = 0;  // form id; 0 for none
    std::uint16_t maximumCharge = 0;
    bool charged = false;
    float charge = 0.0f;
    WornIn worn = WornIn::no;
    std::uint32_t poison = 0;  // form id of a poison on the weapon; 0 for none
    std::uint32_t poisonDoses = 0;
};

// A reference whose inventory the game changed: the player (form 0x14), another actor, or a
// container.
struct SavedInventory {
    std::uint32_t formId = 0;
    bool actor = false;
    bool compressed = false;
    std::vector<SavedItem> items;
};

// An item dropped in the world: a reference created in play, naming its base item.
struct SavedWorldItem {
    std::uint32_t formId = 0;  // in the created range
    std::uint32_t cell = 0;
    bool compressed = false;
    SavedItem item;
};

struct GameSaveFile {
    std::uint32_t saveNumber = 1;
    std::string playerName = "Vessa";
    std::uint32_t level = 12;
    std::string location = "Whiterun";
    std::string gameDate = "004.11.32";
    std::string race = "NordRace";
    std::uint16_t sex = 1;
    float experience = 0.0f;
    float nextLevelExperience = 1150.0f;
    std::uint64_t fileTime = 0;  // Windows' file time: 100 ns since 1601
    std::uint32_t screenshotWidth = 4;
    std::uint32_t screenshotHeight = 2;
    std::vector<std::string> dataFiles;
    std::vector<SavedCreatedObject> weaponEnchantments;
    std::vector<SavedCreatedObject> armourEnchantments;
    std::vector<SavedCreatedObject> potions;
    std::vector<SavedCreatedObject> poisons;
    // Global data record 1001 of table 3, the scripts' state: on real saves the largest part
    // after the change forms; empty unless given.
    std::vector<std::uint8_t> scriptData;
    // Written as change forms in this order: the inventories, the items in the world, then
    // changeForms as they are.
    std::vector<SavedInventory> inventories;
    std::vector<SavedWorldItem> worldItems;
    std::vector<SavedChangeForm> changeForms;
};

std::vector<std::uint8_t> encodeGameSave(const GameSaveFile& save);
// What the game takes back from a save: none when the bytes are no whole save of this layout.
std::optional<GameSaveFile> decodeGameSave(const std::vector<std::uint8_t>& bytes);

}  // namespace sim
