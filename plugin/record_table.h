// What the plug-in remembers of each enchantment the player made: the cost and cost flags the
// game loses when the save is reloaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "game/forms.h"

// One entry of the co-save's 'DATA' record, byte for byte.
struct EnchantmentRecord {
    std::uint32_t formId;            // 00
    std::uint32_t costFlags;         // 04 OR-ed into the enchantment's at load
    std::uint32_t cost;              // 08 put back at load
    std::uint32_t conditionsCopied;  // 0C 1 when conditions came from a base enchantment
    std::uint32_t baseFormId;        // 10 that base, else 0
};
static_assert(offsetof(EnchantmentRecord, formId) == 0x00);
static_assert(offsetof(EnchantmentRecord, costFlags) == 0x04);
static_assert(offsetof(EnchantmentRecord, cost) == 0x08);
static_assert(offsetof(EnchantmentRecord, conditionsCopied) == 0x0C);
static_assert(offsetof(EnchantmentRecord, baseFormId) == 0x10);
static_assert(sizeof(EnchantmentRecord) == 20);

inline constexpr std::uint32_t recordType = 0x44415441;  // 'DATA'
inline constexpr std::uint32_t recordVersion = 1;

// Keyed by the live enchantment's address, so it iterates in ascending address order.
using RecordTable = std::map<const GameEnchantment*, EnchantmentRecord>;

extern RecordTable recordTable;
