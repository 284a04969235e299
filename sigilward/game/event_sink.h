// The game's polymorphic event sink, laid out slot for slot as the game calls it. It belongs to
// the ABI layer because virtual tables are compiler-specific.
#pragma once

#include <cstdint>

#include "game/abi.h"

struct MenuOpenCloseEvent;

template <class Event>
class BSTEventSink;

// The game calls slot 1 as a thiscall member function, so the table must hold exactly two
// slots on every compiler. MSVC gives a virtual destructor one slot (its scalar deleting
// destructor); the Itanium ABI of GCC and MinGW gives it two and would push the event
// operation to slot 2, so there slot 0 is a stand-in of the same form.
template <>
class BSTEventSink<MenuOpenCloseEvent> {
public:
#if defined(_MSC_VER)
    virtual ~BSTEventSink() = default;  // slot 0
#else
    virtual void GAME_THISCALL destroySink(unsigned /*deleteFlags*/) {}  // slot 0
#endif
    // slot 1: the game passes the event and its source; 0 asks nothing more of the game.
    virtual std::uint32_t GAME_THISCALL receiveMenuEvent(MenuOpenCloseEvent* event,
                                                         void* source) = 0;

#if !defined(_MSC_VER)
protected:
    ~BSTEventSink() = default;
#endif
};
