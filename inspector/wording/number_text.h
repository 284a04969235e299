// How the reports write what is no plain integer: a text from a player's file kept on one line,
// and a float as the shortest digits that read back as the same float.
#pragma once

#include <string>

#include "inspector/wording/float_text.h"

namespace tools {

// A name from the file on one line: control characters as \xNN, the rest as it is.
std::string oneLine(const std::string& name);

// Floats: floatText in float_text.h, the one place a float becomes text, for the text report
// and the JSON alike.

}  // namespace tools
