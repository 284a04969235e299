// The inspection as one JSON document, for scripts and bug reports: the same facts as the text
// report, the co-save's at the top level and the game save's under "gameSave". Codes and form
// ids are written as the text writes them (four characters, eight hexadecimal digits); counts,
// lengths, offsets and costs as numbers.
#pragma once

#include <ostream>

#include "inspector/report/pair_inspection.h"

namespace tools {

void printJsonReport(std::ostream& out, const PairInspection& pair);

}  // namespace tools
