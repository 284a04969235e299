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

// The address is a plain number; the cast to LookupFormById gives the call its signature and the
// game's calling convention, which must match the function there.
inline GameForm* lookupFormById(std::uint32_t formId) {
    return reinterpret_cast<LookupFormById>(address::lookupFormById)(formId);
}

inline const void* formType() { return reinterpret_cast<const void*>(address::formTypeDescriptor); }
inline const void* enchantmentType() {
    return reinterpret_cast<const void*>(address::enchantmentTypeDescriptor);
}

// Asks the game's own run-time type information whether the form is an enchantment. With
// isReference 0 a form of another type gives null, where 1 would throw.
inline GameEnchantment* castToEnchantment(GameForm* form) {
    return static_cast<GameEnchantment*>(reinterpret_cast<DynamicCast>(address::dynamicCast)(
        form, 0, formType(), enchantmentType(), 0));
}

inline GameForm* castToForm(GameEnchantment* enchantment) {
    return static_cast<GameForm*>(reinterpret_cast<DynamicCast>(address::dynamicCast)(
        enchantment, 0, enchantmentType(), formType(), 0));
}

// The null fills the parameter that stands for the EDX register, which a thiscall function takes
// no argument from; source is the object it is called on.
inline void addEventSink(void* source, void* sink) {
    reinterpret_cast<AddEventSink>(address::addEventSink)(source, nullptr, sink);
}
