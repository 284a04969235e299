#include "sim/game/game_image.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sim/base/calling_conventions.h"
#include "sim/base/platform.h"
#include "sim/game/fixed_addresses.h"
#include "sim/game/game_records.h"

namespace sim {

namespace {

GameFunctions* currentWorld = nullptr;

// The game's functions as the game declares them. GCC honours thiscall on a free function
// (the source in ECX, the callee popping the sink) but warns that no class is in sight.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
using LookupFormById = TESForm*(SIM_CDECL*)(std::uint32_t formId);
using DynamicCast = void*(SIM_CDECL*)(void* object, std::int32_t vfDelta, const void* fromType,
                                      const void* toType, std::int32_t isReference);
using AddEventSink = void(SIM_THISCALL*)(EventSource* source, void* sink);

TESForm* SIM_CDECL gameLookupFormById(std::uint32_t formId) {
    return currentWorld != nullptr ? currentWorld->serveLookupFormById(formId) : nullptr;
}

void* SIM_CDECL gameDynamicCast(void* object, std::int32_t vfDelta, const void* fromType,
                                const void* toType, std::int32_t isReference) {
    return currentWorld != nullptr
               ? currentWorld->serveDynamicCast(object, vfDelta, fromType, toType, isReference)
               : nullptr;
}

void SIM_THISCALL gameAddEventSink(EventSource* source, void* sink) {
    if (currentWorld != nullptr) currentWorld->serveAddEventSink(source, sink);
}
#pragma GCC diagnostic pop

// The assignments check at compile time that each stand-in has the game's exact type.
constexpr LookupFormById lookupStandIn = gameLookupFormById;
constexpr DynamicCast castStandIn = gameDynamicCast;
constexpr AddEventSink addSinkStandIn = gameAddEventSink;

constexpr std::size_t jumpLength = 5;  // E9 rel32

struct FixedThing {
    std::uintptr_t address;
    std::size_t length;
    bool executable;
};

constexpr FixedThing fixedThings[] = {
    {fixed::dataHandler, sizeof(void*), false},
    {fixed::persistentFormManager, sizeof(void*), false},
    {fixed::uiStringHolder, sizeof(void*), false},
    {fixed::menuManager, sizeof(void*), false},
    {fixed::lookupFormById, jumpLength, true},
    {fixed::dynamicCast, jumpLength, true},
    {fixed::addEventSink, jumpLength, true},
    {fixed::rttiTESForm, sizeof(void*), false},
    {fixed::rttiEnchantmentItem, sizeof(void*), false},
};

struct PageRun {
    std::uintptr_t start;
    std::uintptr_t end;
    bool executable;
    std::uintptr_t firstAddress;  // named when the run cannot be had
};

std::uintptr_t pageOf(std::uintptr_t address) { return address & ~(platform::pageSize - 1); }

// Neighbouring things share pages; a page that holds code is executable as a whole.
std::vector<PageRun> pageRuns() {
    std::vector<PageRun> runs;
    for (const FixedThing& thing : fixedThings) {
        const PageRun run{pageOf(thing.address),
                          pageOf(thing.address + thing.length - 1) + platform::pageSize,
                          thing.executable, thing.address};
        bool merged = false;
        for (PageRun& other : runs) {
            if (run.start < other.end && other.start < run.end) {
                other.start = run.start < other.start ? run.start : other.start;
                other.end = run.end > other.end ? run.end : other.end;
                other.executable = other.executable || run.executable;
                merged = true;
            }
        }
        if (!merged) runs.push_back(run);
    }
    return runs;
}

// Whatever else the game's pages hold around the nine things: not zeros, so that a plug-in
// reading next to one of them reads nonsense and shows it.
constexpr unsigned char imageFiller = 0xCC;  // int3, should anything jump there

void writeJump(std::uintptr_t from, std::uintptr_t to) {
    auto* code = reinterpret_cast<unsigned char*>(from);
    const auto offset = static_cast<std::int32_t>(to - (from + jumpLength));
    code[0] = 0xE9;
    std::memcpy(code + 1, &offset, sizeof offset);
}

void*& variable(Singleton which) {
    std::uintptr_t at = 0;
    switch (which) {
        case Singleton::dataHandler:
            at = fixed::dataHandler;
            break;
        case Singleton::persistentFormManager:
            at = fixed::persistentFormManager;
            break;
        case Singleton::uiStringHolder:
            at = fixed::uiStringHolder;
            break;
        case Singleton::menuManager:
            at = fixed::menuManager;
            break;
    }
    return *reinterpret_cast<void**>(at);
}

}  // namespace

void installGameImage() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (const PageRun& run : pageRuns()) {
        const std::string problem =
            platform::provideFixedPages(run.start, run.end - run.start, run.executable);
        if (!problem.empty()) {
            std::fprintf(stderr, "sim: cannot map the game's address 0x%08X: %s\n",
                         static_cast<unsigned>(run.firstAddress), problem.c_str());
            std::exit(70);
        }
        std::memset(reinterpret_cast<void*>(run.start), imageFiller, run.end - run.start);
    }
    // The type descriptors are compared by address only; their first word is zeroed so that
    // they read as the descriptors they stand for, not as the filler.
    for (std::uintptr_t descriptor : {fixed::rttiTESForm, fixed::rttiEnchantmentItem})
        std::memset(reinterpret_cast<void*>(descriptor), 0, sizeof(void*));
    writeJump(fixed::lookupFormById, reinterpret_cast<std::uintptr_t>(lookupStandIn));
    writeJump(fixed::dynamicCast, reinterpret_cast<std::uintptr_t>(castStandIn));
    writeJump(fixed::addEventSink, reinterpret_cast<std::uintptr_t>(addSinkStandIn));
    for (Singleton which : {Singleton::dataHandler, Singleton::persistentFormManager,
                            Singleton::uiStringHolder, Singleton::menuManager})
        variable(which) = nullptr;
}

void setActiveWorld(GameFunctions* world) { currentWorld = world; }
GameFunctions* activeWorld() { return currentWorld; }

void setSingleton(Singleton which, void* value) {
    installGameImage();
    variable(which) = value;
}

void* singleton(Singleton which) {
    installGameImage();
    return variable(which);
}

const void* rttiTESForm() { return reinterpret_cast<const void*>(fixed::rttiTESForm); }
const void* rttiEnchantmentItem() {
    return reinterpret_cast<const void*>(fixed::rttiEnchantmentItem);
}

}  // namespace sim
