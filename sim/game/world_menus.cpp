// The game's menu open/close events, delivered to each sink the way the game calls it: through
// the object's own virtual table, slot 1, as a thiscall member function that pops its two
// arguments.
#include <cstdint>

#include "sim/base/checked_call.h"
#include "sim/game/game_world.h"

namespace sim {

namespace {

std::uint32_t callSink(void* sink, MenuOpenCloseEvent* event, EventSource* source) {
    void* const* table = *static_cast<void* const* const*>(sink);
    return callThiscall(table[sinkEventSlot], sink, {slot(event), slot(source)},
                        "the menu event sink's slot 1");
}

}  // namespace

void GameWorld::setWatchedMenuName(const char* name) { uiStrings_->craftingMenu = name; }

const char* GameWorld::watchedMenuName() const { return uiStrings_->craftingMenu; }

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
        if (registration.source == &menuManager_->menuOpenCloseEventSource)
            sinks.push_back(registration.sink);
    return sinks;
}

void GameWorld::serveAddEventSink(void* source, void* sink) {
    ++callCounts_.addEventSink;
    registrations_.push_back(SinkRegistration{source, sink});
}

}  // namespace sim
