// What the game's data files call a form the save names only by its data file and id: an
// effect ("Fire Damage", with the unit of its magnitude), an enchantment by the effects it is
// made of ("Chaos Damage"), a base item ("Iron Sword"). From the tables built into the tool
// (name_tables.h); a form they do not know has no name here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace names {

// A form of a data file: the file's name, as the save's data-file list gives it, and the form's
// id inside the file (the low 24 bits of its form id).
struct FormKey {
    std::string_view dataFile;
    std::uint32_t localId = 0;
};

// The unit the game shows an effect's magnitude in.
enum class Unit {
    percent,   // "Fortify Smithing 15%"
    points,    // "Fire Damage 30 points"
    level,     // "Fear up to level 20"
    none,      // the game shows no magnitude: "Paralyze", "Waterbreathing"
    notKnown,  // the table does not say
};

struct KnownEffect {
    std::string name;  // as the game shows it, without the table's notes: "Fire Damage"
    Unit unit = Unit::notKnown;
    bool confirmed = false;  // two sources or more agree on its id and name
};

const KnownEffect* knownEffect(FormKey effect);
// The name of a weapon or a piece of apparel: "Iron Sword", "Gold Ring".
const std::string* knownBaseItem(FormKey item);

// The enchantment of several effects the table is sure is made of exactly the effects from `at`
// on, in any order, the longest there is: its name, and how many effects it takes.
struct KnownRun {
    std::string_view name;
    std::size_t length = 0;
};
std::optional<KnownRun> knownRunAt(const std::vector<FormKey>& effects, std::size_t at);

}  // namespace names
