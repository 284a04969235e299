#include "sim/extender/extender_block.h"

namespace sim {

namespace {

// The extender's records after its list of data files, in the order it writes them. A kind of
// script event registration is a header record, then a 'REGS' record per registration and 'REGE'
// at the kind's end; the character, camera and NiNode update records carry their state in the
// record itself and no 'REGE' follows (as the real co-saves in tests/data show).
struct OwnRecord {
    std::uint32_t type;
    std::uint32_t length;  // of zeros: nothing registered, nothing kept
    bool registrationKind;
};
constexpr OwnRecord ownRecords[] = {
    {fourCharacterCode("MENR"), 0, true},  {fourCharacterCode("KEYR"), 0, true},
    {fourCharacterCode("CTLR"), 0, true},  {fourCharacterCode("MCBR"), 0, true},
    {fourCharacterCode("CHRR"), 4, false}, {fourCharacterCode("CAMR"), 4, false},
    {fourCharacterCode("AACT"), 0, true},  {fourCharacterCode("NINU"), 12, false},
    {fourCharacterCode("OBMG"), 8, false}, {fourCharacterCode("DFMG"), 0, false},
    {fourCharacterCode("FUNQ"), 4, false}, {fourCharacterCode("WLST"), 12, false},
    {fourCharacterCode("____"), 0, false}};
constexpr std::uint32_t registrationsEnd = fourCharacterCode("REGE");
constexpr std::uint32_t registration = fourCharacterCode("REGS");

}  // namespace

CosaveBlock extenderBlock(const std::vector<std::string>& dataFiles) {
    CosaveBlock block{extenderUniqueId,
                      {makeRecord(modListRecord, modListVersion, encodeModList(dataFiles))}};
    for (const OwnRecord& own : ownRecords) {
        block.records.push_back(makeRecord(own.type, 1, std::vector<std::uint8_t>(own.length)));
        if (own.registrationKind) block.records.push_back(makeRecord(registrationsEnd, 1, {}));
    }
    return block;
}

bool isExtenderRecordType(std::uint32_t type) {
    if (type == modListRecord || type == registration || type == registrationsEnd) return true;
    for (const OwnRecord& own : ownRecords)
        if (own.type == type) return true;
    return false;
}

}  // namespace sim
