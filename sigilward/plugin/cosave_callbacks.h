// The three co-save callbacks the script extender calls when the game resets, saves and loads.
#pragma once

#include "host/cosave_interface.h"

void GAME_CDECL onRevert(CosaveInterface* cosave);
void GAME_CDECL onSave(CosaveInterface* cosave);
void GAME_CDECL onLoad(CosaveInterface* cosave);
