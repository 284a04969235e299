// What the inspector tells about one game save (.ess), worked out once for the text report and
// the JSON document: the reading itself, and each enchantment the player made with its effects'
// base effects named through the save's own data-file list, as the player's load order had it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "inspector/gamesave/reader.h"

namespace tools {

// Where a form the save refers to comes from.
enum class FormOrigin {
    none,           // reference id 0: no form
    dataFile,       // a data file of the save's list; its top byte indexes the list
    createdInPlay,  // load-order index FF
    pastTheList,    // an index the save's data-file list does not reach
    notUnderstood,  // a reference id of kind 3, or past the form-id array
};

struct FormFacts {
    gamesave::RefId refId = 0;
    std::optional<std::uint32_t> formId;  // none when not understood
    FormOrigin origin = FormOrigin::notUnderstood;
    std::string dataFile;  // for a form of a data file
};

struct EffectFacts {
    gamesave::Effect effect;
    FormFacts baseEffect;
};

struct MadeEnchantment {
    std::size_t offset = 0;  // of its reference id
    FormFacts form;
    std::uint32_t timesUsed = 0;
    std::vector<EffectFacts> effects;
};

struct SaveInspection {
    std::string fileName;
    gamesave::Reading reading;
    // From the created objects: the weapon enchantments' table and the armour enchantments',
    // which holds everything worn (armour, clothing, rings, necklaces).
    std::vector<MadeEnchantment> weapons;
    std::vector<MadeEnchantment> wornItems;

    bool sound() const { return reading.isSave && reading.problems.empty(); }
    bool enchantmentsRead() const { return reading.createdObjects.found; }
    std::size_t enchantments() const { return weapons.size() + wornItems.size(); }
    std::size_t potions() const { return reading.createdObjects.potions.size(); }
    std::size_t poisons() const { return reading.createdObjects.poisons.size(); }
};

SaveInspection inspectSave(std::string fileName, gamesave::Bytes file);

// "Skyrim.esm 04605A", "created in play FF000801", ...: a form as a player finds it in the
// game's data.
std::string formText(const FormFacts& form);
// The low 24 bits, the form's id inside its data file: six hexadecimal digits.
std::string localIdText(std::uint32_t formId);

// When the save was made: its file time (100 ns since 1601) as "2026-12-25 12:00 UTC".
std::string fileTimeText(std::uint64_t fileTime);

}  // namespace tools
