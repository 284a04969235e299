// The three game functions the plug-in calls, each through a pointer whose type carries the
// game's calling convention.
#pragma once

#include <cstdint>

#include "game/abi.h"
#include "game/addresses.h"
#include "game/forms.h"

using LookupFormById = GameForm*(GAME_CDECL*)(std::uint32_t formId);
using DynamicCast = void*(GAME_CDECL*)(void* object, std::int32_t vfDelta, const void* fromType,
                                       const void* toType, std::int32_t isReference);
using AddEventSink = void(GAME_THISCALL_POINTER*)(void* source, GameUnusedEdx, void* sink);

// The game's function at a fixed address, read at run time: clang turns a call through a
// constant address into a direct, position-relative call, which in a position-independent
// library lands at the library's load address plus the game's address instead.
template <class Function>
Function gameFunction(std::uintptr_t address) {
    const volatile std::uintptr_t at = address;
    return reinterpret_cast<Function>(at);
}

inline GameForm* lookupFormById(std::uint32_t formId) {
    return gameFunction<LookupFormById>(address::lookupFormById)(formId);
}

inline const void* formType() { return reinterpret_cast<const void*>(address::formTypeDescriptor); }
inline const void* enchantmentType() {
    return reinterpret_cast<const void*>(address::enchantmentTypeDescriptor);
}

inline GameEnchantment* castToEnchantment(GameForm* form) {
    return static_cast<GameEnchantment*>(
        gameFunction<DynamicCast>(address::dynamicCast)(form, 0, formType(), enchantmentType(), 0));
}

inline GameForm* castToForm(GameEnchantment* enchantment) {
    return static_cast<GameForm*>(gameFunction<DynamicCast>(address::dynamicCast)(
        enchantment, 0, enchantmentType(), formType(), 0));
}

inline void addEventSink(void* source, void* sink) {
    gameFunction<AddEventSink>(address::addEventSink)(source, nullptr, sink);
}
