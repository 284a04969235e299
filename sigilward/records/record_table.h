// What the plug-in remembers of each enchantment the player made: the cost and cost flags the
// game loses when the save is reloaded. The capture fills it and the co-save callbacks keep it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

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

// Keyed by the live enchantment's address, one record per address, walked in ascending address
// order. A sorted array: every capture pass looks up each player-made enchantment and every
// save walks them all, and both go faster through one block of memory than through a tree.
class RecordTable {
public:
    struct Entry {
        const GameEnchantment* enchantment;
        EnchantmentRecord record;
    };

    bool empty() const { return entries_.empty(); }
    // Keeps its storage: the next load fills about as many entries again.
    void clear();
    // The record kept under that address, or null.
    const EnchantmentRecord* find(const GameEnchantment* enchantment) const;
    // Keeps the record under that address, in place of any kept there.
    void put(const GameEnchantment* enchantment, const EnchantmentRecord& record);

    // A load takes the entries in the file's order, which need not be the addresses' order:
    // it appends them all, then sorts once. Until then find and put must not be used. Inline:
    // a load appends every entry it reads.
    void append(const GameEnchantment* enchantment, const EnchantmentRecord& record) {
        if (!entries_.empty() && !std::less<>()(entries_.back().enchantment, enchantment))
            sorted_ = false;
        entries_.push_back(Entry{enchantment, record});
    }
    // Of entries appended under one address, the last one is kept.
    void sortAppended();

    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    bool sorted_ = true;  // ascending, each address once
};

extern RecordTable recordTable;
