// The three co-save callbacks the script extender calls when the game resets, saves and loads.
#pragma once

#include <cstdint>

#include "host/cosave_interface.h"

void GAME_CDECL onRevert(CosaveInterface* cosave);
void GAME_CDECL onSave(CosaveInterface* cosave);
void GAME_CDECL onLoad(CosaveInterface* cosave);

// Reads one entry of the current record and puts it onto its enchantment: 1 when patched,
// 0 when skipped. dataEnded is set when the entry shows the co-save holds no more data.
std::uint32_t readRecordEntry(CosaveInterface* cosave, bool& dataEnded);
