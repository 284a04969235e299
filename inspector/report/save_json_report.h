// The "gameSave" member of the JSON document: the game save's facts as the text report gives
// them, the player's enchantments each with Sigilward's answer, and Sigilward's entries that
// name none of them.
#pragma once

#include "inspector/report/json_writer.h"
#include "inspector/report/pair_inspection.h"

namespace tools {

void writeGameSave(JsonWriter& json, const PairInspection& pair);

}  // namespace tools
