// The game save's parts of the JSON document: the "gameSave" member (the file, its header and
// code page, its data files), and the top-level members made from it: the player's enchantments
// each with its effects, items and Sigilward's answer; Sigilward's entries that name none of
// them; the potions and poisons with their holders; items of other enchantments; the change
// forms walked.
#pragma once

#include "inspector/inspection/pair_inspection.h"
#include "inspector/json_report/json_values.h"

namespace tools {

Json gameSaveJson(const PairInspection& pair);
// "enchantments", "orphanEntries", "potions", "poisons", "otherEnchantedItems", "changeForms".
void addGameSaveContents(Json& document, const PairInspection& pair);
// The "dataFolder" member: the game's Data folder read for the save's names, or null.
Json dataFolderJson(const PairInspection& pair);

}  // namespace tools
