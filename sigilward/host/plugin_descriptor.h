// What the script extender asks a plug-in to say about itself at Query.
#pragma once

#include <cstddef>
#include <cstdint>

struct PluginDescriptor {
    std::uint32_t descriptorVersion;  // 00
    const char* pluginName;           // 04
    std::uint32_t pluginVersion;      // 08
};
static_assert(offsetof(PluginDescriptor, descriptorVersion) == 0x00);
static_assert(offsetof(PluginDescriptor, pluginName) == 0x04);
static_assert(offsetof(PluginDescriptor, pluginVersion) == 0x08);
static_assert(sizeof(PluginDescriptor) == 0x0C);
