// An extra-data list of a change form: one stack of an inventory item, or a reference's own
// list. Each extra is an 8-bit type and the type's payload; a type whose payload's layout is not
// known stops the list, since its length cannot be told.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "inspector/gamesave/cursor.h"
#include "inspector/gamesave/model.h"

namespace gamesave {

// What a list says of the item it belongs to.
struct ItemExtras {
    bool enchanted = false;  // type 155
    RefId enchantment = 0;
    std::uint16_t maximumCharge = 0;
    bool named = false;  // type 153 with a text
    std::string name;
    bool counted = false;  // type 36
    std::uint16_t count = 0;
    Worn worn = Worn::no;  // types 22 and 23
    bool charged = false;  // type 40
    float charge = 0;
    bool poisoned = false;  // type 62
    RefId poison = 0;
    std::uint32_t doses = 0;
};

enum class ListRead {
    whole,
    notUnderstood,  // an extra of no known layout: `stoppedAt` is its type byte
    cut,            // the data ends inside it, or a count is not understood: a problem given
};

struct ListOutcome {
    ListRead how = ListRead::whole;
    std::uint8_t type = 0;  // of the extra not understood
    std::size_t stoppedAt = 0;
};

// Reads one list: a vsval count of extras, then the extras. Stacks follow one another, so
// `extras` is set anew.
ListOutcome readExtraList(Cursor& in, ItemExtras& extras);

// A vsval: width 0 and 1 as the reader reads them everywhere, and width 2, seen as a length
// on real change forms, as four bytes. Width 3 is not known: a problem, false.
bool readCount(Cursor& in, std::uint32_t& out, Described what);

}  // namespace gamesave
