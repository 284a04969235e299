// The co-save's parts of the text report's maintainer view: its header fields, one line per
// block, the script extender's records with its data files, Sigilward's records with every entry
// field by field and what is flagged in them, and other plug-ins' record types.
#pragma once

#include <ostream>

#include "inspector/inspection/cosave_inspection.h"

namespace tools {

// Under the co-save's path in the report's header.
void printCosaveHeader(std::ostream& out, const CosaveInspection& inspection);
void printCosaveDetails(std::ostream& out, const CosaveInspection& inspection);

}  // namespace tools
