// Hooks the plug-in into the game's menu events once, and reacts to the enchanting menu:
// conditions off while it is open, back on and a capture pass when it closes.
#pragma once

// The first call of the process stashes the conditions, takes the watched menu's name from the
// game and adds the menu sink to the game's menu open/close events; later calls do nothing.
// Every co-save callback starts with it, since the first of them is the first moment the
// game's data is loaded.
void hookUpGame();
