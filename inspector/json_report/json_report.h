// The inspection as JSON, for scripts, bug reports and the page that lays a save pair out: one
// document of schema 1 per save pair (docs/inspector.md describes every member), or an array of
// them, one per pair, when more than one file or a folder was named.
#pragma once

#include <ostream>
#include <vector>

#include "inspector/inspection/pair_inspection.h"

namespace tools {

inline constexpr unsigned jsonSchemaVersion = 1;

void printJsonReport(std::ostream& out, const PairInspection& pair);
// One document alone when there is one and `asArray` is false, else the array of them all.
void printJsonReports(std::ostream& out, const std::vector<PairInspection>& pairs, bool asArray);

}  // namespace tools
