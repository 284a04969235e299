// The names of the forms a save refers to: its effects, the enchantments named by their effects,
// and the base items that carry them. From the player's own Data folder when one was read (the
// save's load order, a later file's record overriding an earlier one's, in the game's language),
// else from the tables built into the tool; a form neither names keeps its number. Enderal
// renames the game's own records, so for its saves the vanilla tables name nothing.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "inspector/datafiles/game_names.h"
#include "inspector/names/known_names.h"

namespace tools {

// Where a name came from: a data file of the save's load order, or the tool's own tables.
struct NameFrom {
    bool table = false;
    std::string dataFile;  // when not from the table, as the save lists it
};

struct NamedEffect {
    std::string name;  // "Fire Damage"
    names::Unit unit = names::Unit::notKnown;
    bool confirmed = false;  // two sources agree on it: the data file, or the table's checks
    NameFrom from;
};

struct Named {
    std::string name;
    NameFrom from;
};

// What names a form, given the data folder's reading (or none) and whether the vanilla tables
// may be trusted for this save.
class FormNames {
public:
    FormNames() = default;
    FormNames(const datafiles::GameNames* read, bool tablesTrusted);

    // `formId` in the save's load order; `key` its data file and local id, for the tables.
    std::optional<NamedEffect> effect(std::uint32_t formId, const names::FormKey* key) const;
    std::optional<Named> item(std::uint32_t formId, const names::FormKey* key) const;
    // The enchantment a player made with these effects (form ids and keys, in order) named
    // after the enchantments it repeats: a run of effects by an enchantment the data folder has
    // (or the table is sure of) made of exactly them, else each effect by its own name; two
    // joined with "and". None when an effect has no name.
    struct EffectForm {
        std::uint32_t formId = 0;
        std::optional<names::FormKey> key;
    };
    std::optional<Named> enchantment(const std::vector<EffectForm>& effects) const;

    bool tablesTrusted() const { return tablesTrusted_; }

private:
    const datafiles::GameNames* read_ = nullptr;
    bool tablesTrusted_ = true;
    // The data folder's enchantments of several effects, by their effects sorted: a run of a
    // player's effects is one of them when it holds exactly those, in any order.
    std::map<std::vector<std::uint32_t>, const datafiles::GameForm*> runs_;
    std::size_t longestRun_ = 0;
};

}  // namespace tools
