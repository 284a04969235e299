// The script extender's co-save service (interface id 3), as far as the plug-in uses it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/abi.h"
#include "host/host_interface.h"

// Declared ahead because the callback type names the struct and the struct's own members take that
// callback type.
struct CosaveInterface;
using CosaveCallback = void(GAME_CDECL*)(CosaveInterface* cosave);

// A table of function pointers read in place from the host, so member order and size are fixed by
// the host. Slots not used here stay as plain pointers: dropping one would shift those after it,
// and calls would reach the wrong function.
struct CosaveInterface {
    std::uint32_t interfaceVersion;                                                 // 00
    void(GAME_CDECL* assignUniqueId)(PluginHandle plugin, std::uint32_t uniqueId);  // 04
    void(GAME_CDECL* registerRevertHandler)(PluginHandle plugin, CosaveCallback);   // 08
    void(GAME_CDECL* registerSaveHandler)(PluginHandle plugin, CosaveCallback);     // 0C
    void(GAME_CDECL* registerLoadHandler)(PluginHandle plugin, CosaveCallback);     // 10
    void* registerFormDeleteHandler;                                                // 14 not used
    void* writeRecord;                                                              // 18 not used
    // Opens a record that the following appendRecordData calls fill; onSave appends nothing when
    // this returns false.
    bool(GAME_CDECL* beginRecord)(std::uint32_t type, std::uint32_t version);       // 1C
    bool(GAME_CDECL* appendRecordData)(const void* bytes, std::uint32_t length);    // 20
    // Moves to the next record and fills in all three values; onLoad loops until it returns false
    // and takes length as the bytes of entries to read.
    bool(GAME_CDECL* nextRecordHeader)(std::uint32_t* type, std::uint32_t* version,
                                       std::uint32_t* length);                       // 24
    // Returns the number of bytes read, which the caller compares with the size it asked for.
    std::uint32_t(GAME_CDECL* readRecordBytes)(void* buffer, std::uint32_t length);  // 28
    void* resolveHandle;                                                             // 2C not used
    void* resolveFormId;                                                             // 30 not used
};
static_assert(offsetof(CosaveInterface, interfaceVersion) == 0x00);
static_assert(offsetof(CosaveInterface, assignUniqueId) == 0x04);
static_assert(offsetof(CosaveInterface, registerRevertHandler) == 0x08);
static_assert(offsetof(CosaveInterface, registerSaveHandler) == 0x0C);
static_assert(offsetof(CosaveInterface, registerLoadHandler) == 0x10);
static_assert(offsetof(CosaveInterface, beginRecord) == 0x1C);
static_assert(offsetof(CosaveInterface, appendRecordData) == 0x20);
static_assert(offsetof(CosaveInterface, nextRecordHeader) == 0x24);
static_assert(offsetof(CosaveInterface, readRecordBytes) == 0x28);
static_assert(sizeof(CosaveInterface) == 0x34);
