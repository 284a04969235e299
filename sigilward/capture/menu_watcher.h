// Hooks the plug-in into the game's menu events once, and reacts to the enchanting menu:
// conditions off while it is open, back on and a capture pass when it closes.
#pragma once

#include <cstdint>

#include "game/menus.h"

// True until the first co-save callback of the process has run hookUpGame.
extern bool hookUpPending;
extern const char* watchedMenuName;

class LocalMenuHandler final : public BSTEventSink<MenuOpenCloseEvent> {
public:
    std::uint32_t GAME_THISCALL receiveMenuEvent(MenuOpenCloseEvent* event, void* source) override;
};

extern LocalMenuHandler menuHandler;

void hookUpGame();
