// How the reports write what is no plain integer: a text from a player's file kept on one line,
// and a float as the shortest digits that read back as the same float.
#pragma once

#include <string>

namespace tools {

// A name from the file on one line: control characters as \xNN, the rest as it is.
std::string oneLine(const std::string& name);

// The one place a float of the text report becomes text: fmt's shortest digits that read back as
// the same float, "12.5", "18.379173", "10000000000", "1e+20", "0.0001", "nan".
std::string floatText(float value);

}  // namespace tools
