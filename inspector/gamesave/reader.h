// Reads a game save's bytes (the .ess file) into the model of model.h; walks the change forms,
// and reads the items of those that can hold them (change_forms.h). Never reads past the bytes it
// is given, and says what is wrong with a file that is cut, damaged or no save at all, naming the
// offset of each problem; it keeps going and keeps what it could read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "inspector/gamesave/model.h"

namespace gamesave {

Reading readGameSave(Bytes file);
// The same up to the end of the data-file list alone, where the player's load order is: what is
// read first of a save to name its forms, before the rest of it.
Reading readGameSaveHead(Bytes file);

// The form id a reference id stands for, given the save's form-id array: 0 for none. Nothing
// for kind 3, whose meaning is not known, or for an index past the form-id array.
std::optional<std::uint32_t> resolveRefId(const Reading& reading, RefId refId);

// The data file a form comes from (its top byte indexes the data-file list); nothing for a
// form created in play (0xFF) or an index past the list.
const std::string* dataFileOf(const Reading& reading, std::uint32_t formId);

// The bytes of a global data record as far as the file holds them inside its table.
Bytes recordData(Bytes file, const GlobalDataRecord& record);

}  // namespace gamesave
