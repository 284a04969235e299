/*
 * Turns an already decoded co-save into indented text on a stream the caller supplies. Control
 * runs from the whole reading to its blocks, then to single records or a tally of record types.
 * Sigilward's block gets every record in full, and the extender's block gets its first record and
 * a tally. Any other block gets the tally alone. Nothing is kept between calls.
 */
#include "tools/cosave_report.h"

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "sim/cosave_file.h"
#include "sim/sigilward_entries.h"

namespace tools {

namespace {

// Four-character codes are numbers with the first character in the top byte.
std::string fourCharacters(std::uint32_t code) {
    std::string text;
    // Walks from the top byte down, so 0x41420043 gives "AB.C": the zero byte is unprintable and
    // becomes a dot. Different codes can therefore print alike.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>(code >> shift & 0xFF);
        text += c >= 0x20 && c < 0x7F ? c : '.';
    }
    return text;
}

void printEnchantmentRecords(std::ostream& out, const sim::CosaveRecord& record) {
    for (const sim::SigilwardEntry& entry : sim::decodeEntries(record.data)) {
        out << "      enchantment " << hex8(entry.formId) << ": cost " << entry.cost
            << ", cost flags " << entry.costFlags << ", conditions copied "
            << entry.conditionsCopied;
        if (entry.conditionsCopied != 0) out << " from " << hex8(entry.baseFormId);
        out << '\n';
    }
    // Data shorter than one entry is all remainder, so its full size is reported here.
    if (const std::size_t over = record.data.size() % sim::sigilwardEntrySize; over != 0)
        out << "      (" << over << " bytes left over: not a whole entry)\n";
}

void printRecord(std::ostream& out, std::uint32_t uniqueId, const sim::CosaveRecord& record) {
    out << "    record '" << fourCharacters(record.type) << "' version " << record.version << ", "
        << record.length << " bytes";
    if (record.data.size() != record.length) out << " (only " << record.data.size() << " present)";
    out << '\n';
    // The mod list is decoded only at the known version; another version still gets its header
    // line above. Sigilward's records are decoded whatever their version.
    if (uniqueId == sim::extenderUniqueId && record.type == sim::modListRecord &&
        record.version == sim::modListVersion) {
        for (const std::string& name : sim::decodeModList(record.data))
            out << "      data file " << name << '\n';
    } else if (uniqueId == sim::sigilwardUniqueId && record.type == sim::sigilwardRecordType) {
        printEnchantmentRecords(out, record);
    }
}

// Each type once, in the order it first appears, with how many records have it.
void printRecordTally(std::ostream& out, const sim::CosaveBlock& block) {
    // A vector searched in order keeps first appearance: types A, B, A print as 'A' x2, 'B'.
    // Matching uses the numeric code, so codes that print alike stay separate.
    std::vector<std::pair<std::uint32_t, std::size_t>> tally;
    for (const sim::CosaveRecord& record : block.records) {
        auto seen = std::find_if(tally.begin(), tally.end(),
                                 [&](const auto& counted) { return counted.first == record.type; });
        if (seen == tally.end())
            tally.emplace_back(record.type, 1);
        else
            ++seen->second;
    }
    out << "    records:";
    for (std::size_t i = 0; i < tally.size(); ++i) {
        out << (i == 0 ? " " : ", ") << '\'' << fourCharacters(tally[i].first) << '\'';
        if (tally[i].second > 1) out << " x" << tally[i].second;
    }
    out << '\n';
}

}  // namespace

std::string hex8(std::uint32_t value) {
    std::ostringstream text;
    // The local stream keeps hex and the zero fill from sticking to the caller's stream, where
    // costs and counts must stay decimal. For example, 0x4605A becomes "0004605A".
    text << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << value;
    return text.str();
}

void printCosave(std::ostream& out, const sim::CosaveReading& reading) {
    // Problems come before the usability check, so an unusable file still shows what was found
    // wrong.
    for (const std::string& problem : reading.problems) out << "  problem: " << problem << '\n';
    if (!reading.usable) {
        out << "  not a usable co-save\n";
        return;
    }
    const sim::CosaveFile& file = reading.file;
    out << "  format " << file.formatVersion << ", script extender " << hex8(file.extenderVersion)
        << ", runtime " << hex8(file.runtimeVersion) << '\n';
    for (const sim::CosaveBlock& block : file.blocks) {
        if (block.uniqueId == sim::extenderUniqueId)
            out << "  the script extender's own block";
        else
            out << "  plug-in '" << fourCharacters(block.uniqueId) << "' (" << hex8(block.uniqueId)
                << ")";
        out << ", " << block.records.size() << " record(s)\n";
        if (block.uniqueId == sim::sigilwardUniqueId) {
            // Each record prints its own line here, so the tally is skipped.
            for (const sim::CosaveRecord& record : block.records)
                printRecord(out, block.uniqueId, record);
            continue;
        }
        // Other blocks hold records by the hundred: the data files, then a tally by type.
        if (block.uniqueId == sim::extenderUniqueId && !block.records.empty())
            printRecord(out, block.uniqueId, block.records.front());
        // The tally also counts the extender's first record, already printed above.
        printRecordTally(out, block);
    }
}

}  // namespace tools
