// The game's form records as runtime 1.9.32.0 lays them out: only the members the plug-in
// touches are named, the rest is padding named by its offset.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/abi.h"

struct GameForm {
    const void* vtable;       // 00 the game's own; the plug-in never reads it
    std::uint32_t pad04;      // 04
    std::uint32_t formFlags;  // 08
    std::uint32_t formId;     // 0C
    std::uint32_t pad10;      // 10
};
static_assert(offsetof(GameForm, formFlags) == 0x08);
static_assert(offsetof(GameForm, formId) == 0x0C);
static_assert(sizeof(GameForm) == 0x14);

inline constexpr std::uint32_t knownToPlayer = 0x40;  // GameForm::formFlags

struct GameBaseEffect {
    GameForm form;             // 00
    std::uint8_t pad14[0x28];  // 14
    float baseCost;            // 3C
};
static_assert(offsetof(GameBaseEffect, form) == 0x00);
static_assert(offsetof(GameBaseEffect, baseCost) == 0x3C);
static_assert(sizeof(GameBaseEffect) == 0x40);

// One effect of an enchantment.
struct GameEffectEntry {
    float magnitude;             // 00
    std::uint32_t pad04;         // 04
    std::uint32_t duration;      // 08
    GameBaseEffect* baseEffect;  // 0C
    float cost;                  // 10
    void* conditions;            // 14 the game's condition list: only moved, never read or freed
};
static_assert(offsetof(GameEffectEntry, magnitude) == 0x00);
static_assert(offsetof(GameEffectEntry, duration) == 0x08);
static_assert(offsetof(GameEffectEntry, baseEffect) == 0x0C);
static_assert(offsetof(GameEffectEntry, cost) == 0x10);
static_assert(offsetof(GameEffectEntry, conditions) == 0x14);
static_assert(sizeof(GameEffectEntry) == 0x18);

struct GameEnchantment {
    GameForm form;               // 00
    std::uint8_t pad14[0x20];    // 14
    GameEffectEntry** effects;   // 34 elements may be null
    std::uint32_t pad38;         // 38
    std::uint32_t effectCount;   // 3C
    std::uint8_t pad40[0x10];    // 40
    std::uint32_t cost;          // 50 only ever copied as 32 bits
    std::uint32_t costFlags;     // 54
    std::uint8_t pad58[0x08];    // 58
    std::uint32_t deliveryKind;  // 60
    std::uint8_t pad64[0x10];    // 64
};
static_assert(offsetof(GameEnchantment, form) == 0x00);
static_assert(offsetof(GameEnchantment, effects) == 0x34);
static_assert(offsetof(GameEnchantment, effectCount) == 0x3C);
static_assert(offsetof(GameEnchantment, cost) == 0x50);
static_assert(offsetof(GameEnchantment, costFlags) == 0x54);
static_assert(offsetof(GameEnchantment, deliveryKind) == 0x60);

// The delivery kind of an enchantment that acts on what it touches, as a weapon's does.
inline constexpr std::uint32_t deliveredOnContact = 1;
static_assert(sizeof(GameEnchantment) == 0x74);

inline constexpr std::uint32_t costFixed = 0x01;  // GameEnchantment::costFlags

// Effect entry i of an enchantment, for i below its count: every walk of the game's arrays
// reads the count again at each step and is the bound, as past it the game keeps spare slots.
inline GameEffectEntry* effectEntry(const GameEnchantment* enchantment, std::uint32_t i) {
    return enchantment->effects[i];
}
