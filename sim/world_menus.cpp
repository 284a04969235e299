// The game's menu open/close events, delivered to the plug-in's sink the way the game calls
// it: through the object's own virtual table, slot 1, as a thiscall member function.
#include <cstdint>

#include "game/event_sink.h"
#include "sim/game_world.h"

namespace sim {

namespace {

using SinkEventOperation = std::uint32_t(GAME_THISCALL_POINTER*)(void* sink, GameUnusedEdx,
                                                                 MenuOpenCloseEvent* event,
                                                                 void* source);

std::uint32_t callSink(void* sink, MenuOpenCloseEvent* event, void* source) {
    void* const* table = *static_cast<void* const* const*>(sink);
    const auto operation = reinterpret_cast<SinkEventOperation>(table[sinkEventSlot]);
    return operation(sink, nullptr, event, source);
}

}  // namespace

void GameWorld::setWatchedMenuName(const char* name) { interfaceStrings_->watchedMenuName = name; }

const char* GameWorld::watchedMenuName() const { return interfaceStrings_->watchedMenuName; }

void GameWorld::openMenu(const char* name) {
    MenuOpenCloseEvent event{name, 1, {}};
    deliver(&event);
}

void GameWorld::closeMenu(const char* name) {
    MenuOpenCloseEvent event{name, 0, {}};
    deliver(&event);
}

std::vector<std::uint32_t> GameWorld::deliver(MenuOpenCloseEvent* event) {
    std::vector<std::uint32_t> results;
    // A copy: a sink may add another while the event goes round.
    for (void* sink : menuSinks()) results.push_back(callSink(sink, event, menuEventSource()));
    return results;
}

std::vector<void*> GameWorld::menuSinks() const {
    std::vector<void*> sinks;
    for (const SinkRegistration& registration : registrations_)
        if (registration.source == &menuRegistry_->openCloseEventSource)
            sinks.push_back(registration.sink);
    return sinks;
}

void GameWorld::serveAddEventSink(void* source, void* sink) {
    ++callCounts_.addEventSink;
    registrations_.push_back(SinkRegistration{source, sink});
}

}  // namespace sim
