// The part of the game's executable a plug-in reaches through fixed addresses (fixed_addresses.h):
// the four variables holding the singletons, the three functions and the two type descriptors,
// laid out at those very addresses in this process.
#pragma once

#include <cstdint>

namespace sim {

struct TESForm;

// What answers the game's three functions: the active world. The image calls it and knows
// nothing more of it.
class GameFunctions {
public:
    virtual TESForm* serveLookupFormById(std::uint32_t formId) = 0;
    virtual void* serveDynamicCast(void* object, std::int32_t vfDelta, const void* fromType,
                                   const void* toType, std::int32_t isReference) = 0;
    virtual void serveAddEventSink(void* source, void* sink) = 0;

protected:
    ~GameFunctions() = default;
};

// Makes the nine addresses exist, on first use; later calls do nothing. Each function address
// then holds a jump to the simulator's own function of the game's calling convention, which
// answers for the active world. The pages stay for the whole process, as the game's image
// does, while worlds come and go. An address that cannot be had ends the process with a
// message naming it.
void installGameImage();

// The world the game's functions answer for; null when none is (then lookupFormById and
// dynamicCast find nothing and addEventSink keeps nothing). GameWorld sets it itself.
void setActiveWorld(GameFunctions* world);
GameFunctions* activeWorld();

// The four variables through which a plug-in finds the game's singletons.
enum class Singleton { dataHandler, persistentFormManager, uiStringHolder, menuManager };

void setSingleton(Singleton which, void* value);
void* singleton(Singleton which);

// The run-time type descriptors as the game's dynamicCast takes them.
const void* rttiTESForm();
const void* rttiEnchantmentItem();

}  // namespace sim
