// The script extender's records a plug-in meets, in the layout of its published plug-in
// interface for this runtime: the interface handed to both entry points, the description a
// plug-in fills at Query, and the co-save service (interface 3, version 4).
#pragma once

#include <cstddef>
#include <cstdint>

#include "inspector/filebytes/little_endian.h"
#include "sim/base/calling_conventions.h"

namespace sim {

using PluginHandle = std::uint32_t;
// All bits set, the far end of the range from handle 0, which the extender's own load goes by.
inline constexpr PluginHandle noPluginHandle = 0xFFFFFFFF;
inline constexpr std::uint32_t serializationInterfaceId = 3;
inline constexpr std::uint32_t serializationInterfaceVersion = 4;  // the last releases

using filebytes::fourCharacterCode;

// A plug-in is compiled separately and reads these members by offset, so their order and widths
// are fixed: inserting or widening one shifts all that follow it.
struct SKSEInterface {
    std::uint32_t skseVersion;                           // 00
    std::uint32_t runtimeVersion;                        // 04
    std::uint32_t editorVersion;                         // 08
    std::uint32_t isEditor;                              // 0C
    // The result is untyped because the id decides what it points to; for serializationInterfaceId
    // the caller casts it to SKSESerializationInterface*.
    void*(SIM_CDECL* queryInterface)(std::uint32_t id);  // 10
    // Takes no argument, so the call itself doesn't tell which plug-in is asking; the host has to
    // know that from its own state.
    PluginHandle(SIM_CDECL* getPluginHandle)();          // 14
    std::uint32_t releaseIndex;                          // 18
};
// These hold only with 4-byte pointers. With 8-byte ones getPluginHandle would land at 0x18
// instead of 0x14 and the build would stop here.
static_assert(offsetof(SKSEInterface, runtimeVersion) == 0x04);
static_assert(offsetof(SKSEInterface, editorVersion) == 0x08);
static_assert(offsetof(SKSEInterface, isEditor) == 0x0C);
static_assert(offsetof(SKSEInterface, queryInterface) == 0x10);
static_assert(offsetof(SKSEInterface, getPluginHandle) == 0x14);
static_assert(offsetof(SKSEInterface, releaseIndex) == 0x18);
static_assert(sizeof(SKSEInterface) == 0x1C);

// name is a bare pointer: the characters stay where the plug-in keeps them, so text needed after
// its library is unloaded has to be copied first.
struct PluginInfo {
    std::uint32_t infoVersion;  // 00
    const char* name;           // 04
    std::uint32_t version;      // 08
};
static_assert(offsetof(PluginInfo, infoVersion) == 0x00);
static_assert(offsetof(PluginInfo, name) == 0x04);
static_assert(offsetof(PluginInfo, version) == 0x08);

// Declared ahead because the callback type takes a pointer to the table, while the table's own
// members take that callback type.
struct SKSESerializationInterface;
using SerializationCallback = void(SIM_CDECL*)(SKSESerializationInterface* intfc);
using FormDeleteCallback = void(SIM_CDECL*)(std::uint64_t handle);

struct SKSESerializationInterface {
    std::uint32_t version;                                                            // 00
    void(SIM_CDECL* setUniqueId)(PluginHandle plugin, std::uint32_t uid);             // 04
    void(SIM_CDECL* setRevertCallback)(PluginHandle plugin, SerializationCallback);   // 08
    void(SIM_CDECL* setSaveCallback)(PluginHandle plugin, SerializationCallback);     // 0C
    void(SIM_CDECL* setLoadCallback)(PluginHandle plugin, SerializationCallback);     // 10
    // The one setter with another callback type: it receives a 64-bit handle and no interface
    // pointer.
    void(SIM_CDECL* setFormDeleteCallback)(PluginHandle plugin, FormDeleteCallback);  // 14
    bool(SIM_CDECL* writeRecord)(std::uint32_t type, std::uint32_t version, const void* buf,
                                 std::uint32_t length);                       // 18
    bool(SIM_CDECL* openRecord)(std::uint32_t type, std::uint32_t version);   // 1C
    bool(SIM_CDECL* writeRecordData)(const void* buf, std::uint32_t length);  // 20
    bool(SIM_CDECL* getNextRecordInfo)(std::uint32_t* type, std::uint32_t* version,
                                       std::uint32_t* length);                       // 24
    // With 4 bytes left in the record, asking for 8 returns 4, so a caller detects a short record
    // by comparing the result with the length it asked for.
    std::uint32_t(SIM_CDECL* readRecordData)(void* buf, std::uint32_t length);       // 28
    bool(SIM_CDECL* resolveHandle)(std::uint64_t handle, std::uint64_t* handleOut);  // 2C
    bool(SIM_CDECL* resolveFormId)(std::uint32_t formId, std::uint32_t* formIdOut);  // 30
};
static_assert(offsetof(SKSESerializationInterface, setUniqueId) == 0x04);
static_assert(offsetof(SKSESerializationInterface, setLoadCallback) == 0x10);
static_assert(offsetof(SKSESerializationInterface, writeRecord) == 0x18);
static_assert(offsetof(SKSESerializationInterface, openRecord) == 0x1C);
static_assert(offsetof(SKSESerializationInterface, writeRecordData) == 0x20);
static_assert(offsetof(SKSESerializationInterface, getNextRecordInfo) == 0x24);
static_assert(offsetof(SKSESerializationInterface, readRecordData) == 0x28);
static_assert(offsetof(SKSESerializationInterface, resolveFormId) == 0x30);
// Thirteen members of 4 bytes each: 13 * 4 = 52 = 0x34.
static_assert(sizeof(SKSESerializationInterface) == 0x34);

}  // namespace sim
