// The "cosave" member of the JSON document: the co-save file as the text report's maintainer
// view gives it, its header, blocks, the extender's records with the data files and Sigilward's
// records with every entry.
#pragma once

#include "inspector/inspection/pair_inspection.h"
#include "inspector/json_report/json_values.h"

namespace tools {

Json cosaveJson(const PairInspection& pair);

}  // namespace tools
