// Sigilward's 'DATA' record version 1: one 20-byte entry per enchantment the player made, five
// little-endian 32-bit fields. Sigilward writes each entry from an enchantment it captured when
// the player left the enchanting menu, or passes it on unchanged from the save it loaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "inspector/cosave/reader.h"

namespace cosave {

struct EnchantmentEntry {
    std::size_t offset = 0;              // in the file
    std::uint32_t formId = 0;            // of the enchantment the player made
    std::uint32_t costFlags = 0;         // bits set on the enchantment's cost flags at load
    std::uint32_t cost = 0;              // the cost put back at load, in gold
    std::uint32_t conditionsCopied = 0;  // 1 when it took a known enchantment's conditions
    std::uint32_t baseFormId = 0;        // that known enchantment, else 0
};

// The whole entries of the data; bytes after the last whole entry are left out.
std::vector<EnchantmentEntry> readEnchantmentEntries(Bytes data, std::size_t dataOffset);

// Why Sigilward could not have written this entry, one reason a line; none for an entry it
// could have. The game gives the forms it creates in play, the player's enchantments among
// them, ids with the load-order index FF: FF000000 to FFFFFFFF.
std::vector<std::string> impossibleEntryReasons(const EnchantmentEntry& entry);

}  // namespace cosave
