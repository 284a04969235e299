// What the inspector tells about one game save (.ess), worked out once for the text report and
// the JSON document: the reading itself; its texts in UTF-8, read in the save's code page; each
// enchantment the player made with its effects named, the base effects through the save's own
// data-file list as the player's load order had it, and the items that carry it; the potions and
// poisons made, with who holds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "inspector/gamesave/reader.h"
#include "inspector/inspection/data_folder.h"
#include "inspector/inspection/form_names.h"
#include "inspector/inspection/save_times.h"
#include "inspector/names/known_names.h"

namespace tools {

// Where a form the save refers to comes from.
enum class FormOrigin {
    none,           // reference id 0: no form
    dataFile,       // a data file of the save's list; its top byte indexes the list
    createdInPlay,  // load-order index FF
    pastTheList,    // an index the save's data-file list does not reach
    notUnderstood,  // a reference id of kind 3, or past the form-id array
    notRead,        // an entry of the form-id array, which the damaged save does not hold
};

struct FormFacts {
    gamesave::RefId refId = 0;
    std::optional<std::uint32_t> formId;  // none when not understood
    FormOrigin origin = FormOrigin::notUnderstood;
    std::string dataFile;  // for a form of a data file, in UTF-8
};

struct EffectFacts {
    gamesave::Effect effect;
    FormFacts baseEffect;
    std::optional<NamedEffect> named;  // when the data folder or the tables name it
};

// One stack of items carrying an enchantment the player made.
struct ItemFacts {
    gamesave::EnchantedItem item;
    std::string name;  // the name the player gave it, in UTF-8; empty when none
    FormFacts baseItem;
    std::optional<Named> baseItemName;  // "Iron Sword", when the data folder or tables name it
    FormFacts holder;                   // whose inventory holds it; in the world, itself
    FormFacts cell;                     // in the world
};

// A potion or poison the player made as one holder has it.
struct HolderFacts {
    gamesave::HeldCreatedItem held;
    FormFacts holder;
    FormFacts cell;
    FormFacts weapon;  // the weapon a poison is on
};

enum class EnchantmentKind {
    weapon,    // the game's weapon enchantments
    wornItem,  // its armour enchantments: armour, clothing, rings, necklaces
};

// An entry of the save's created objects: what the player made at the enchanting table or the
// alchemy lab.
struct CreatedFacts {
    std::size_t offset = 0;  // of its reference id
    FormFacts form;
    std::uint32_t timesUsed = 0;
    std::vector<EffectFacts> effects;
};

struct MadeEnchantment : CreatedFacts {
    EnchantmentKind kind = EnchantmentKind::weapon;
    std::optional<Named> name;     // by its effects: "Chaos Damage"
    std::vector<ItemFacts> items;  // every stack that carries it, in file order
};

struct MadePotion : CreatedFacts {
    std::vector<HolderFacts> holders;  // in file order
};

// The header's texts in UTF-8.
struct SaveTexts {
    std::string playerName;
    std::string location;
    std::string timePlayed;
    std::string race;
    std::vector<std::string> dataFiles;
};

struct GameSaveInspection {
    std::string fileName;
    gamesave::Reading reading;
    gamesave::CodePage codePage = gamesave::CodePage::windows1252;  // the texts are read in
    bool codePageGiven = false;  // by the user, not chosen from the texts
    SaveTexts texts;
    std::optional<TimePlayed> timePlayed;  // when the header's text reads as one
    std::vector<MadeEnchantment> weapons;
    std::vector<MadeEnchantment> wornItems;
    std::vector<MadePotion> potions;
    std::vector<MadePotion> poisons;
    // Stacks carrying an enchantment that is none of the player's made ones.
    std::vector<ItemFacts> otherEnchantedItems;
    // The Data folder read for its load order, when one was; without one the vanilla tables
    // name what they know, unless the save is Enderal's.
    std::shared_ptr<const DataFolderRead> dataFolder;
    bool tablesTrusted = true;

    bool sound() const { return reading.isSave && reading.problems.empty(); }
    bool ofAnotherRuntime() const {
        return reading.runtime == gamesave::SaveRuntime::older ||
               reading.runtime == gamesave::SaveRuntime::specialEdition;
    }
    bool enchantmentsRead() const { return reading.createdObjects.found; }
    std::size_t enchantments() const { return weapons.size() + wornItems.size(); }
    // Whether the change forms were walked for items at all.
    bool itemsRead() const {
        return reading.items.formsRead != 0 || reading.items.formsNotRead != 0;
    }
    // Whether an effect or an item of an enchantment the player made names a form the save
    // lost with its form-id array.
    bool formsNotRead() const;
};

// The texts are read in `codePage` when one is given, else in the reader's choice; the forms are
// named from the Data folder `readDataFolder` gives for the save's load order, if any.
GameSaveInspection inspectGameSave(std::string fileName, gamesave::Bytes file,
                                   std::optional<gamesave::CodePage> codePage,
                                   const DataFolderReader& readDataFolder = {});
// The same of a reading already made: what the report makes of the reader's model, whoever
// filled it.
GameSaveInspection inspectReading(std::string fileName, gamesave::Reading reading,
                                  std::optional<gamesave::CodePage> codePage,
                                  const DataFolderReader& readDataFolder = {});

}  // namespace tools
