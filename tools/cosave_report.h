// A co-save file as a person reads it: its blocks and records, and Sigilward's entries spelled
// out field by field.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "sim/cosave_file.h"

namespace tools {

// Eight upper-case hexadecimal digits, as form ids and four-character codes are written.
std::string hex8(std::uint32_t value);

void printCosave(std::ostream& out, const sim::CosaveReading& reading);

}  // namespace tools
