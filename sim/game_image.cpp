#include "sim/game_image.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/addresses.h"
#include "game/functions.h"
#include "sim/game_world.h"
#include "sim/platform.h"

namespace sim {

namespace {

GameWorld* currentWorld = nullptr;

// The game's own functions, same conventions as the pointers in game/functions.h.
GameForm* GAME_CDECL gameLookupFormById(std::uint32_t formId) {
    return currentWorld != nullptr ? currentWorld->serveLookupFormById(formId) : nullptr;
}

void* GAME_CDECL gameDynamicCast(void* object, std::int32_t /*vfDelta*/, const void* fromType,
                                 const void* toType, std::int32_t /*isReference*/) {
    return currentWorld != nullptr ? currentWorld->serveDynamicCast(object, fromType, toType)
                                   : nullptr;
}

// thiscall: the source arrives in ECX, the sink on the stack, and this function pops it.
void GAME_THISCALL_POINTER gameAddEventSink(void* source, GameUnusedEdx, void* sink) {
    if (currentWorld != nullptr) currentWorld->serveAddEventSink(source, sink);
}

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

// An address that gets a jump or is reached through variable() needs a row here, since
// installGameImage provides just the pages these rows cover.
constexpr FixedThing fixedThings[] = {
    {address::dataRegistry, sizeof(void*), false},
    {address::createdEnchantmentRegistry, sizeof(void*), false},
    {address::interfaceStringTable, sizeof(void*), false},
    {address::menuRegistry, sizeof(void*), false},
    {address::lookupFormById, jumpLength, true},
    {address::dynamicCast, jumpLength, true},
    {address::addEventSink, jumpLength, true},
    {address::formTypeDescriptor, sizeof(void*), false},
    {address::enchantmentTypeDescriptor, sizeof(void*), false},
};

// A half-open, page-aligned range [start, end).
struct PageRun {
    std::uintptr_t start;
    std::uintptr_t end;
    bool executable;
    std::uintptr_t firstAddress;  // named when the run cannot be had
};

// Clears the offset within the page, which works because pageSize is a power of two: 0x00401ABC
// gives 0x00401000.
std::uintptr_t pageOf(std::uintptr_t address) { return address & ~(platform::pageSize - 1); }

// Neighbouring things share pages; a page that holds code is executable as a whole.
std::vector<PageRun> pageRuns() {
    std::vector<PageRun> runs;
    for (const FixedThing& thing : fixedThings) {
        // The last byte, not the one after it, picks the final page. Four bytes at 0x1FFC end at
        // 0x1FFF, so the run is [0x1000, 0x2000); five bytes there reach 0x2000 and the run ends
        // at 0x3000.
        const PageRun run{pageOf(thing.address),
                          pageOf(thing.address + thing.length - 1) + platform::pageSize,
                          thing.executable, thing.address};
        bool merged = false;
        for (PageRun& other : runs) {
            // Both comparisons are strict, so runs that merely touch, such as [0x1000, 0x2000) and
            // [0x2000, 0x3000), stay apart and a data page does not become executable because of
            // its neighbour.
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

void writeJump(std::uintptr_t from, std::uintptr_t to) {
    auto* code = reinterpret_cast<unsigned char*>(from);
    // The processor counts the offset from the end of the jump: from 0x1000 to 0x1105 it is 0x1105
    // - 0x1005 = 0x100. A target below the jump gives a negative offset.
    const auto offset = static_cast<std::int32_t>(to - (from + jumpLength));
    code[0] = 0xE9;
    // memcpy because code + 1 need not be aligned for a 32-bit write.
    std::memcpy(code + 1, &offset, sizeof offset);
}

// Returns the slot itself, so assigning to the result writes at the fixed address. A new Singleton
// value needs its own case, as the address starts at zero.
void*& variable(Singleton which) {
    std::uintptr_t at = 0;
    switch (which) {
        case Singleton::dataRegistry:
            at = address::dataRegistry;
            break;
        case Singleton::createdEnchantmentRegistry:
            at = address::createdEnchantmentRegistry;
            break;
        case Singleton::interfaceStringTable:
            at = address::interfaceStringTable;
            break;
        case Singleton::menuRegistry:
            at = address::menuRegistry;
            break;
    }
    return *reinterpret_cast<void**>(at);
}

}  // namespace

void installGameImage() {
    static bool installed = false;
    if (installed) return;
    // Setting this before the work is enough, because a failure below ends the process instead of
    // returning with half an image.
    installed = true;
    for (const PageRun& run : pageRuns()) {
        const std::string problem =
            platform::provideFixedPages(run.start, run.end - run.start, run.executable);
        if (!problem.empty()) {
            std::fprintf(stderr, "sim: cannot map the game's address 0x%08X: %s\n",
                         static_cast<unsigned>(run.firstAddress), problem.c_str());
            std::exit(70);
        }
    }
    // The type descriptors are compared by address only; their bytes stay zero.
    writeJump(address::lookupFormById, reinterpret_cast<std::uintptr_t>(lookupStandIn));
    writeJump(address::dynamicCast, reinterpret_cast<std::uintptr_t>(castStandIn));
    writeJump(address::addEventSink, reinterpret_cast<std::uintptr_t>(addSinkStandIn));
    for (Singleton which : {Singleton::dataRegistry, Singleton::createdEnchantmentRegistry,
                            Singleton::interfaceStringTable, Singleton::menuRegistry})
        variable(which) = nullptr;
}

void setActiveWorld(GameWorld* world) { currentWorld = world; }
GameWorld* activeWorld() { return currentWorld; }

void setSingleton(Singleton which, void* value) {
    installGameImage();
    variable(which) = value;
}

void* singleton(Singleton which) {
    installGameImage();
    return variable(which);
}

}  // namespace sim
