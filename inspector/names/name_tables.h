// The three tables of names that the game's data files hold and the save does not, built into
// the tool: the effects a player can put on an item (enchantment-effects.tsv), the learnable
// enchantments with their effects (enchantment-bases.tsv), and the unenchanted weapons and
// apparel (base-items.tsv). make_name_tables.cmake writes them into a source at build time, one
// row per line of the file, each field as its text; known_names.h reads them.
#pragma once

#include <cstddef>
#include <iterator>

namespace names {

// file, local_id, editor_id, name, kind, magnitude_unit, confidence
struct EffectRow {
    const char* fields[7];
};
// file, ench_local_id, ench_editor_id, enchantment_name, effect_local_ids, confidence
struct BaseEnchantmentRow {
    const char* fields[6];
};
// file, local_id, record, editor_id, name, kind, status
struct BaseItemRow {
    const char* fields[7];
};

extern const EffectRow effectRows[];
extern const std::size_t effectRowCount;
extern const BaseEnchantmentRow baseEnchantmentRows[];
extern const std::size_t baseEnchantmentRowCount;
extern const BaseItemRow baseItemRows[];
extern const std::size_t baseItemRowCount;

}  // namespace names
