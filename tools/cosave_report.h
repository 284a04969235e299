// A co-save file as a person reads it: its blocks and records, and Sigilward's entries spelled
// out field by field.
#pragma once

#include <ostream>

#include "sim/cosave_file.h"

namespace tools {

void printCosave(std::ostream& out, const sim::CosaveReading& reading);

}  // namespace tools
