// The items in a save's change forms: the inventories of the player, of other actors and of
// containers, and items lying in the world, as far as they carry something the player made (an
// enchantment, a potion or poison). Only the forms that can hold items are inflated and read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "inspector/gamesave/model.h"

namespace gamesave {

// A change form's header, as the walk of the change forms found it; its data lies inside the
// file.
struct ChangeFormHeader {
    std::size_t offset = 0;    // of its reference id
    std::uint32_t number = 0;  // counted from 1, of `count`
    std::uint32_t count = 0;
    RefId refId = 0;
    std::uint32_t flags = 0;
    std::uint8_t type = 0;
    std::uint8_t version = 0;
    std::size_t dataOffset = 0;
    std::uint32_t length = 0;
    std::uint32_t uncompressedLength = 0;  // 0 when the data is stored plain
};

// Reads the items of one change form after the other into `items`; damage is a problem at the
// form's offset, and the next form is read all the same. One inflate buffer serves every form.
class ChangeFormItemsReader {
public:
    // `created` tells the potions and poisons the player made among the created forms.
    ChangeFormItemsReader(Bytes file, const CreatedObjects& created, ChangeFormItems& items,
                          std::vector<Problem>& problems);

    void read(const ChangeFormHeader& form);

    // An inventory's item that is a potion or poison the player made: a created form the
    // created objects list as one, or any created form when they could not be read whole.
    bool isPotionOrPoison(RefId item) const;

private:
    // Inflates the form's data into the one buffer and points `data` at it; a problem if not.
    bool inflate(const ChangeFormHeader& form, Bytes& data);

    Bytes file_;
    ChangeFormItems& items_;
    std::vector<Problem>& problems_;
    std::vector<RefId> potionsAndPoisons_;  // sorted
    bool anyCreatedItemCounts_ = false;     // the created objects could not be read
    std::vector<std::uint8_t> inflated_;
    std::vector<Problem> formProblems_;
};

}  // namespace gamesave
