// The words the reports give each fact, in one place, so that the text report and the JSON
// document say a fact alike and each fact is said one way: an enchantment's name and Sigilward's
// answer, an effect with its magnitude in the game's unit, an item and where it is, a form of
// the save, an entry's conditions, the runtime that wrote a file.
#pragma once

#include <string>
#include <vector>

#include "inspector/cosave/enchantment_entries.h"
#include "inspector/inspection/cross_check.h"
#include "inspector/inspection/game_save_inspection.h"

namespace tools {

// "Skyrim.esm 04605A", "created in play FF000801", "none", ...: a form as a player finds it in
// the game's data.
std::string formText(const FormFacts& form);
// "FF000800", or the reference id when it names no form id.
std::string formIdText(const FormFacts& form);
// The low 24 bits, the form's id inside its data file: six hexadecimal digits.
std::string localIdText(std::uint32_t formId);

// "Chaos Damage", or "Enchantment FF000800" when its effects do not name it.
std::string enchantmentName(const MadeEnchantment& made);
// "on a weapon", "on a worn item".
std::string enchantmentKindText(EnchantmentKind kind);

// "kept: cost 40 at every load", "not kept"; `cosaveRead` says why an answer is not known.
std::string answerText(const SigilwardAnswer& answer, bool cosaveRead);
// "conditions copied from 0402C46E", "conditions not copied".
std::string conditionsText(const cosave::EnchantmentEntry& entry);

// "Fire Damage 40 points", "Fortify Smithing 15%", "Fear up to level 20", "Paralyze"; an effect
// the tables do not know keeps its data file and id: "Dragonborn.esm 01A3B4, magnitude 12.5".
std::string effectText(const EffectFacts& effect);
// Every effect with its duration and area: "Fire Damage 40 points, Frost Damage 40 points, for
// 1 s each", "Fortify One-Handed 15% for 60 s".
std::string effectsText(const std::vector<EffectFacts>& effects);

// "Iron Sword", or "Skyrim.esm 012EB7" when the tables do not know it.
std::string baseItemText(const ItemFacts& item);
// "Chaos Blade (Iron Sword) with you, worn", "Iron Sword x2 in container 000F82AC".
std::string itemText(const ItemFacts& item);
// "with you", "with character 0001A66B", "in container 000F82AC", "in the world, cell 0000003C".
std::string placeText(gamesave::ItemPlace place, const FormFacts& holder, const FormFacts& cell);

// "runtime 1.9.32.0", "an older runtime of the game (save version 8)", "the Special Edition
// (save version 12)".
std::string runtimeText(gamesave::SaveRuntime runtime);

}  // namespace tools
