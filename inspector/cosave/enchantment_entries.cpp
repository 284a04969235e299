/*
 * Cuts the record's data into fixed-size entries and, in a separate step, judges one entry by its
 * fields alone. Reading accepts every value, so an entry with impossible fields is still returned.
 */
#include "inspector/cosave/enchantment_entries.h"

#include "inspector/cosave/format.h"

namespace cosave {

namespace {

constexpr std::uint32_t createdFormIndex = 0xFF;
// The one bit the capture records: the cost is fixed.
constexpr std::uint32_t capturedCostFlags = 0x1;

}  // namespace

std::vector<EnchantmentEntry> readEnchantmentEntries(Bytes data, std::size_t dataOffset) {
    std::vector<EnchantmentEntry> entries;
    // With 45 bytes the entries start at 0 and 20, and the 5 bytes left end the loop. at never
    // passes the size, so the subtraction cannot wrap.
    for (std::size_t at = 0; data.size() - at >= sigilwardEntrySize; at += sigilwardEntrySize)
        entries.push_back({dataOffset + at, get32(data, at), get32(data, at + 4),
                           get32(data, at + 8), get32(data, at + 12), get32(data, at + 16)});
    return entries;
}

std::vector<std::string> impossibleEntryReasons(const EnchantmentEntry& entry) {
    std::vector<std::string> reasons;
    // Zero would fail the top-byte test too, so it goes first to get its own reason.
    if (entry.formId == 0)
        reasons.push_back("form id 00000000 names no form");
    else if (entry.formId >> 24 != createdFormIndex)
        reasons.push_back("form id " + hex8(entry.formId) +
                          " is no form the game created in play (those are FF000000 to FFFFFFFF)");
    if (entry.costFlags != capturedCostFlags)
        reasons.push_back("cost flags " + hex8(entry.costFlags) +
                          ": Sigilward records the fixed-cost bit alone, 00000001");
    // A value above 1 is reported alone, because the base can only be judged against a 0 or a 1.
    if (entry.conditionsCopied > 1)
        reasons.push_back("conditions copied is " + std::to_string(entry.conditionsCopied) +
                          ", neither 0 nor 1");
    else if (entry.conditionsCopied == 1 && entry.baseFormId == 0)
        reasons.push_back("conditions copied from no base (base form id 00000000)");
    else if (entry.conditionsCopied == 0 && entry.baseFormId != 0)
        reasons.push_back("a base form id, " + hex8(entry.baseFormId) +
                          ", without conditions copied");
    return reasons;
}

}  // namespace cosave
