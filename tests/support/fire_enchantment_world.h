// The small game both whole-chain scenarios play, on Linux and under Wine: one base effect and
// a known enchantment that uses it, with a condition list to hand on.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "sim/extender/cosave_file.h"
#include "sim/game/game_world.h"
#include "sim/scenario.h"
#include "tests/support/sigilward_entries.h"

namespace fire_world {

inline constexpr std::uint32_t fireDamageId = 0x0004605A;
inline constexpr std::uint32_t knownFireEnchantmentId = 0x00049BB7;

// The same game data in every run; gives the fire base effect.
inline sim::EffectSetting* setUpGameData(sim::GameWorld& world) {
    world.setDataFiles({"Skyrim.esm", "Update.esm", "Dawnguard.esm", "Dragonborn.esm"});
    sim::EffectSetting* fire = world.addBaseEffect(fireDamageId, 0.7f);
    world.addEnchantment(
        {.formId = knownFireEnchantmentId,
         .effects = {
             {.baseEffect = fire, .magnitude = 10.0f, .conditions = world.newConditionList()}}});
    return fire;
}

// The entries of Sigilward's one 'DATA' record; none when the co-save holds anything else.
inline std::vector<tests::SigilwardEntry> dataRecordEntries(const sim::CosaveFile& cosave) {
    std::vector<tests::SigilwardEntry> entries;
    const sim::CosaveBlock* block = cosave.block(tests::sigilwardUniqueId);
    if (block == nullptr || block->records.size() != 1) return entries;
    const sim::CosaveRecord& record = block->records.front();
    if (record.type != tests::sigilwardRecordType || record.version != tests::sigilwardRecordVersion)
        return entries;
    entries.resize(record.data.size() / sizeof(tests::SigilwardEntry));
    std::memcpy(entries.data(), record.data.data(), entries.size() * sizeof(tests::SigilwardEntry));
    return entries;
}

}  // namespace fire_world
