// The game's menu records: the interface strings, the menu registry with its open/close event
// source, the event itself and the sink interface the game delivers it through.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/abi.h"
#include "game/addresses.h"
#include "game/event_sink.h"

struct InterfaceStringTable {
    std::uint8_t pad00[0xB4];     // 00
    const char* watchedMenuName;  // B4 the menu after whose closing new enchantments appear
};
static_assert(offsetof(InterfaceStringTable, watchedMenuName) == 0xB4);
static_assert(sizeof(InterfaceStringTable) == 0xB8);

// The game's own event source; only its address is ever used.
struct GameEventSource {
    std::uint8_t opaque[0x30];  // 00 the game's
};
static_assert(sizeof(GameEventSource) == 0x30);

struct MenuRegistry {
    std::uint32_t pad00;                   // 00
    GameEventSource openCloseEventSource;  // 04
};
static_assert(offsetof(MenuRegistry, openCloseEventSource) == 0x04);

struct MenuOpenCloseEvent {
    const char* menuName;   // 00 NUL-terminated
    std::uint8_t opening;   // 04 non-zero when the menu opens
    std::uint8_t pad05[3];  // 05
};
static_assert(offsetof(MenuOpenCloseEvent, menuName) == 0x00);
static_assert(offsetof(MenuOpenCloseEvent, opening) == 0x04);
static_assert(sizeof(MenuOpenCloseEvent) == 0x08);

inline InterfaceStringTable* interfaceStringTable() {
    return *reinterpret_cast<InterfaceStringTable**>(address::interfaceStringTable);
}
inline MenuRegistry* menuRegistry() {
    return *reinterpret_cast<MenuRegistry**>(address::menuRegistry);
}
