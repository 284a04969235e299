// Where runtime 1.9.32.0 keeps what the plug-in uses; nothing else in the code spells an address.
#pragma once

#include <cstdint>

namespace address {
inline constexpr std::uintptr_t dataRegistry = 0x012E2CB8;  // GameDataRegistry*
inline constexpr std::uintptr_t createdEnchantmentRegistry =
    0x012E3300;                                                     // CreatedEnchantmentRegistry*
inline constexpr std::uintptr_t interfaceStringTable = 0x012E35E0;  // InterfaceStringTable*
inline constexpr std::uintptr_t menuRegistry = 0x012E3548;          // MenuRegistry*
inline constexpr std::uintptr_t lookupFormById = 0x00451A30;  // GameForm* (cdecl)(std::uint32_t)
inline constexpr std::uintptr_t dynamicCast = 0x00F51DAE;   // void* (cdecl)(void*, 0, from, to, 0)
inline constexpr std::uintptr_t addEventSink = 0x006E3E30;  // void (thiscall)(source*, sink*)
inline constexpr std::uintptr_t formTypeDescriptor = 0x0123B000;  // run-time type of GameForm
inline constexpr std::uintptr_t enchantmentTypeDescriptor = 0x0123BA44;  // ... of GameEnchantment
}  // namespace address
