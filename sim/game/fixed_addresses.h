// Where runtime 1.9.32.0 keeps what a plug-in reaches by fixed address: four variables holding
// the game's singletons, three functions and two run-time type descriptors. The simulated game
// lays each out at exactly this address (game_image.cpp).
#pragma once

#include <cstdint>

namespace sim::fixed {

// Variables, each holding a pointer to the singleton.
inline constexpr std::uintptr_t dataHandler = 0x012E2CB8;            // DataHandler*
inline constexpr std::uintptr_t persistentFormManager = 0x012E3300;  // PersistentFormManager*
inline constexpr std::uintptr_t uiStringHolder = 0x012E35E0;         // UIStringHolder*
inline constexpr std::uintptr_t menuManager = 0x012E3548;            // MenuManager*

// Functions.
inline constexpr std::uintptr_t lookupFormById = 0x00451A30;  // TESForm* cdecl(formId)
// MSVC's run-time cast: void* cdecl(object, vfDelta 0, from type, to type, isReference 0).
inline constexpr std::uintptr_t dynamicCast = 0x00F51DAE;
// Member of the event source: void thiscall(source, sink).
inline constexpr std::uintptr_t addEventSink = 0x006E3E30;

// Run-time type descriptors, compared by address only.
inline constexpr std::uintptr_t rttiTESForm = 0x0123B000;
inline constexpr std::uintptr_t rttiEnchantmentItem = 0x0123BA44;

// The span the launcher of the Windows tests must cover.
inline constexpr std::uintptr_t lowest = lookupFormById;
inline constexpr std::uintptr_t highestEnd = uiStringHolder + sizeof(void*);

}  // namespace sim::fixed
