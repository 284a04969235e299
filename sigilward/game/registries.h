// The game's singletons behind the fixed pointer variables, as runtime 1.9.32.0 lays them out.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/addresses.h"
#include "game/forms.h"

struct GameDataFile {
    std::uint8_t pad00[0x20];  // 00
    char fileName[0x104];      // 20 NUL-terminated
};
static_assert(offsetof(GameDataFile, fileName) == 0x20);

struct DataFileNode {
    GameDataFile* file;  // 00 null ends the walk
    DataFileNode* next;  // 04
};
static_assert(offsetof(DataFileNode, file) == 0x00);
static_assert(offsetof(DataFileNode, next) == 0x04);
static_assert(sizeof(DataFileNode) == 0x08);

struct GameDataRegistry {
    std::uint8_t pad000[0x104];         // 000
    GameEnchantment** enchantmentList;  // 104 elements may be null
    std::uint32_t pad108;               // 108
    std::uint32_t enchantmentCount;     // 10C
    std::uint8_t pad110[0x584];         // 110
    DataFileNode dataFileList;          // 694 the first node lives inside the registry
};
static_assert(offsetof(GameDataRegistry, enchantmentList) == 0x104);
static_assert(offsetof(GameDataRegistry, enchantmentCount) == 0x10C);
static_assert(offsetof(GameDataRegistry, dataFileList) == 0x694);
static_assert(sizeof(GameDataRegistry) == 0x69C);

struct CreatedEnchantmentEntry {
    GameEnchantment* enchantment;  // 00 may be null
    std::uint32_t unused04;        // 04 the game's; not read
};
static_assert(offsetof(CreatedEnchantmentEntry, enchantment) == 0x00);
static_assert(sizeof(CreatedEnchantmentEntry) == 0x08);

// One list of the enchantments the player has made: an array of entries with its capacity.
struct CreatedEnchantmentList {
    CreatedEnchantmentEntry* entries;  // 00
    std::uint32_t capacity;            // 04 not read
    std::uint32_t entryCount;          // 08
};
static_assert(offsetof(CreatedEnchantmentList, entries) == 0x00);
static_assert(offsetof(CreatedEnchantmentList, entryCount) == 0x08);
static_assert(sizeof(CreatedEnchantmentList) == 0x0C);

// The enchantments the player has made at an enchanting table: a weapon's go into the first
// list, anything worn (armour, clothing, rings, necklaces) into the second.
struct CreatedEnchantmentRegistry {
    std::uint32_t pad00;                        // 00
    CreatedEnchantmentList weaponEnchantments;  // 04
    CreatedEnchantmentList wornEnchantments;    // 10
};
static_assert(offsetof(CreatedEnchantmentRegistry, weaponEnchantments) == 0x04);
static_assert(offsetof(CreatedEnchantmentRegistry, weaponEnchantments.entryCount) == 0x0C);
static_assert(offsetof(CreatedEnchantmentRegistry, wornEnchantments) == 0x10);
static_assert(offsetof(CreatedEnchantmentRegistry, wornEnchantments.entryCount) == 0x18);
static_assert(sizeof(CreatedEnchantmentRegistry) == 0x1C);

// Entry i of a list, for i below its count: as with effectEntry, the walk is the bound.
inline GameEnchantment* enchantmentAt(const GameDataRegistry* registry, std::uint32_t i) {
    return registry->enchantmentList[i];
}

inline GameEnchantment* createdEnchantmentAt(const CreatedEnchantmentList& list, std::uint32_t i) {
    return list.entries[i].enchantment;
}

// The game's singletons are reached through these accessors only (and those of menus.h). The
// data registry's three users read it once each and keep it in a function-local constant: the
// game sets it before any plug-in runs and never moves it. The others are read where used.
inline GameDataRegistry* gameDataRegistry() {
    return *reinterpret_cast<GameDataRegistry**>(address::dataRegistry);
}
inline CreatedEnchantmentRegistry* createdEnchantmentRegistry() {
    return *reinterpret_cast<CreatedEnchantmentRegistry**>(address::createdEnchantmentRegistry);
}
