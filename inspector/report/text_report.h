// The inspection as a person reads it: the header, one line per block, the script extender's
// records with its data files, Sigilward's entries field by field, and a summary line at the end.
#pragma once

#include <ostream>

#include "inspector/report/inspection.h"

namespace tools {

void printTextReport(std::ostream& out, const Inspection& inspection);

}  // namespace tools
