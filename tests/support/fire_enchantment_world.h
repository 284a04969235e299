// The small game both whole-chain scenarios play, on Linux and under Wine: one base effect and
// a known enchantment that uses it, with a condition list to hand on.
#pragma once

#include <cstdint>

#include "sim/game/game_world.h"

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

}  // namespace fire_world
