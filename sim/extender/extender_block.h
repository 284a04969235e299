// The script extender's own block of a co-save (unique id 0), as it writes one for this runtime:
// its list of data files ('MODS' version 0), then, for each kind of script event registration,
// a header record, a 'REGS' record per registration and 'REGE' at the kind's end, with the
// character, camera and NiNode update records among them, then the rest of its state. The
// simulated game's scripts register for nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/extender/cosave_file.h"

namespace sim {

CosaveBlock extenderBlock(const std::vector<std::string>& dataFiles);

// The types of the records the extender writes into its own block ('MODS', 'REGS', 'REGE' and
// the rest): those its own load has a reader for.
bool isExtenderRecordType(std::uint32_t type);

}  // namespace sim
