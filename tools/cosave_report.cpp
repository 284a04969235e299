#include "tools/cosave_report.h"

#include <cstring>
#include <iomanip>
#include <sstream>
#include <string>

#include "plugin/record_table.h"
#include "sim/scenario.h"

namespace tools {

namespace {

// Four-character codes are numbers with the first character in the top byte.
std::string fourCharacters(std::uint32_t code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>(code >> shift & 0xFF);
        text += c >= 0x20 && c < 0x7F ? c : '.';
    }
    return text;
}

void printEnchantmentRecords(std::ostream& out, const sim::CosaveRecord& record) {
    const std::size_t entries = record.data.size() / sizeof(EnchantmentRecord);
    for (std::size_t i = 0; i < entries; ++i) {
        EnchantmentRecord entry{};
        std::memcpy(&entry, record.data.data() + i * sizeof entry, sizeof entry);
        out << "      enchantment " << hex8(entry.formId) << ": cost " << entry.cost
            << ", cost flags " << entry.costFlags << ", conditions copied "
            << entry.conditionsCopied;
        if (entry.conditionsCopied != 0) out << " from " << hex8(entry.baseFormId);
        out << '\n';
    }
    if (record.data.size() % sizeof(EnchantmentRecord) != 0)
        out << "      (" << record.data.size() % sizeof(EnchantmentRecord)
            << " bytes left over: not a whole entry)\n";
}

void printRecord(std::ostream& out, std::uint32_t uniqueId, const sim::CosaveRecord& record) {
    out << "    record '" << fourCharacters(record.type) << "' version " << record.version << ", "
        << record.length << " bytes";
    if (record.data.size() != record.length) out << " (only " << record.data.size() << " present)";
    out << '\n';
    if (uniqueId == sim::extenderUniqueId && record.type == sim::dataFilesRecord) {
        for (const std::string& name : sim::decodeDataFileList(record.data))
            out << "      data file " << name << '\n';
    } else if (uniqueId == sim::sigilwardUniqueId && record.type == recordType) {
        printEnchantmentRecords(out, record);
    }
}

}  // namespace

std::string hex8(std::uint32_t value) {
    std::ostringstream text;
    text << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << value;
    return text.str();
}

void printCosave(std::ostream& out, const sim::CosaveReading& reading) {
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
        for (const sim::CosaveRecord& record : block.records)
            printRecord(out, block.uniqueId, record);
    }
}

}  // namespace tools
