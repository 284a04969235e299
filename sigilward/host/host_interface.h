// The script extender's record handed to both entry points; members the plug-in does not use
// are padding named by offset.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/abi.h"

using PluginHandle = std::uint32_t;
inline constexpr PluginHandle invalidPluginHandle = 0xFFFFFFFF;
inline constexpr std::uint32_t cosaveInterfaceId = 3;

struct HostInterface {
    std::uint32_t hostVersion;                                    // 00 not read
    std::uint32_t runtimeVersion;                                 // 04
    std::uint32_t editorVersion;                                  // 08 not read
    std::uint32_t inEditor;                                       // 0C
    void*(GAME_CDECL* findInterface)(std::uint32_t interfaceId);  // 10
    PluginHandle(GAME_CDECL* pluginHandle)();                     // 14
};
static_assert(offsetof(HostInterface, runtimeVersion) == 0x04);
static_assert(offsetof(HostInterface, inEditor) == 0x0C);
static_assert(offsetof(HostInterface, findInterface) == 0x10);
static_assert(offsetof(HostInterface, pluginHandle) == 0x14);
