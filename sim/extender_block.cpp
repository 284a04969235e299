/*
 * Builds the extender's own co-save block in a fixed order: the data file list, an opening and an
 * end record for each registration kind, then the zero-filled state records. Only the first
 * record's contents depend on the input; the count is always 1 + 2 * 8 + 5 = 22.
 */
#include "sim/extender_block.h"

namespace sim {

namespace {

// The kinds of registration, in the order the extender writes them.
constexpr std::uint32_t registrationKinds[] = {fourCC("MENR"), fourCC("KEYR"), fourCC("CTLR"),
                                               fourCC("MCBR"), fourCC("CHRR"), fourCC("CAMR"),
                                               fourCC("AACT"), fourCC("NINU")};
constexpr std::uint32_t registrationsEnd = fourCC("REGE");

struct StateRecord {
    std::uint32_t type;
    std::uint32_t length;  // of zeros: nothing kept
};
constexpr StateRecord stateRecords[] = {{fourCC("OBMG"), 8},
                                        {fourCC("DFMG"), 0},
                                        {fourCC("FUNQ"), 4},
                                        {fourCC("WLST"), 12},
                                        {fourCC("____"), 0}};

}  // namespace

CosaveBlock extenderBlock(const std::vector<std::string>& dataFiles) {
    CosaveBlock block{extenderUniqueId,
                      {makeRecord(modListRecord, modListVersion, encodeModList(dataFiles))}};
    for (std::uint32_t kind : registrationKinds) {
        block.records.push_back(makeRecord(kind, 1, {}));
        // The end record follows its opening record at once, which makes each kind an empty list.
        block.records.push_back(makeRecord(registrationsEnd, 1, {}));
    }
    // A length of 0 still adds its record, with empty contents.
    for (const StateRecord& state : stateRecords)
        block.records.push_back(makeRecord(state.type, 1, std::vector<std::uint8_t>(state.length)));
    return block;
}

}  // namespace sim
