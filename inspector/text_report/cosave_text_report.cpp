/*
 * Turns a finished co-save inspection into indented plain text on a stream; it parses nothing and
 * changes nothing in the inspection. The header function writes the few lines that go under the
 * file's path. The details function lists the blocks one per line, then the contents of the
 * extender's and Sigilward's blocks, and last gathers the other plug-ins' record types under one
 * heading. Where a record count, a list count or a length stated by the file differs from what was
 * read, both numbers are printed. The helpers share no state but the stream and its alignment.
 */
#include "inspector/text_report/cosave_text_report.h"

#include <iomanip>
#include <string>

#include "inspector/cosave/format.h"
#include "inspector/filebytes/hex.h"
#include "inspector/wording/number_text.h"
#include "inspector/wording/wording.h"

namespace tools {

namespace {

using cosave::hex8;

// Written out step by step: GCC 12 warns falsely about "'" + text + "'" (-Wrestrict).
std::string code(std::uint32_t value) {
    std::string text = "'";
    text += cosave::fourCharacters(value);
    text += '\'';
    return text;
}

// "40 bytes", or "40 bytes (30 in the file)" when the file holds less than a length says.
std::string lengthText(std::uint64_t length, std::size_t present) {
    std::string text = cosave::byteCount(length);
    if (present != length) text += " (" + std::to_string(present) + " in the file)";
    return text;
}

// There is no default case, so a compiler that warns of unhandled enumerators points here when
// Owner grows. A value without its own text falls through to the last return.
const char* ownerText(Owner owner) {
    switch (owner) {
        case Owner::extender:
            return "the script extender";
        case Owner::sigilward:
            return "Sigilward";
        case Owner::otherPlugin:
            break;
    }
    return "another plug-in";
}

void printBlockLines(std::ostream& out, const CosaveInspection& inspection) {
    if (inspection.blocks.empty()) return;
    out << "\nBlocks of the co-save:\n";
    for (const BlockFacts& facts : inspection.blocks) {
        const cosave::Block& block = facts.block;
        // recordCount is the number stated for the block, records what was read of it: 5 stated
        // and 3 read gives "5 records (3 read)".
        std::string records = cosave::plural(block.recordCount, "record");
        if (block.records.size() != block.recordCount)
            records += " (" + std::to_string(block.records.size()) + " read)";
        // setw holds for the next item only, but left and right stay in force until changed.
        // Without the std::right in this chain, the next block's number and the costs printed
        // later would be aligned left. The owner column of 21 has room for the longest text, "the
        // script extender", with its 19 characters.
        out << "  " << std::setw(2) << facts.number << "  at byte " << std::left << std::setw(8)
            << block.headerOffset << code(block.uniqueId) << ' ' << hex8(block.uniqueId) << "  "
            << std::setw(21) << ownerText(facts.owner) << std::right << "  " << records << ", "
            << lengthText(block.length, block.presentLength) << '\n';
    }
}

// One line stands for a whole run of records with one type and version. The number of records is
// left out when it is 1, and the bytes are those of the run.
void printRun(std::ostream& out, const RecordRun& run) {
    out << "  " << code(run.type) << " version " << run.version << ", ";
    if (run.records > 1) out << run.records << " records, ";
    out << cosave::byteCount(run.bytes);
    if (!run.dataFiles) {
        out << '\n';
        return;
    }
    const cosave::DataFileList& list = *run.dataFiles;
    out << ": " << cosave::plural(list.names.size(), "data file");
    // counted is the list's own number, told only when it disagrees with the names at hand: 3
    // names in a list that counts 5 adds "(the list counts 5)".
    if (list.names.size() != list.counted) out << " (the list counts " << list.counted << ")";
    out << '\n';
    // By load-order index, two hexadecimal digits as the top of a form id shows it.
    for (std::size_t i = 0; i < list.names.size(); ++i)
        out << "      " << filebytes::hex(i, 2) << "  " << oneLine(list.names[i]) << '\n';
}

void printSigilwardRecord(std::ostream& out, const SigilwardRecord& facts) {
    const cosave::Record& record = facts.record;
    out << "  " << code(record.type) << " version " << record.version << ", "
        << lengthText(record.length, record.presentLength);
    // Tests holdsEntries and not the size of entries, so a record that should hold entries but has
    // none still gets its count of zero, while a record of another kind gets no count.
    if (facts.holdsEntries) out << ": " << cosave::plural(facts.entries.size(), "entry", "entries");
    out << '\n';
    for (const FlaggedEntry& flagged : facts.entries) {
        const cosave::EnchantmentEntry& entry = flagged.entry;
        out << "      form id " << hex8(entry.formId) << "  cost " << std::setw(10) << entry.cost
            << "  cost flags " << hex8(entry.costFlags) << "  " << conditionsText(entry) << '\n';
        // These reasons belong to one entry and stand two columns deeper than its line. The loop
        // after the entries prints the reasons against the record itself, level with the entry
        // lines.
        for (const std::string& reason : flagged.reasons)
            out << "        flagged: " << reason << '\n';
    }
    for (const std::string& reason : facts.reasons) out << "      flagged: " << reason << '\n';
}

void printBlockContents(std::ostream& out, const BlockFacts& facts) {
    const cosave::Block& block = facts.block;
    switch (facts.owner) {
        case Owner::extender:
            out << "\nThe script extender's records (block " << facts.number << "):\n";
            for (const RecordRun& run : facts.runs) printRun(out, run);
            return;
        case Owner::sigilward:
            out << "\nSigilward's records (block " << facts.number << ", " << code(block.uniqueId)
                << ' ' << hex8(block.uniqueId) << "):\n";
            for (const SigilwardRecord& record : facts.sigilwardRecords)
                printSigilwardRecord(out, record);
            // The heading is already out, so an empty block says so here and is not mistaken for a
            // report cut short.
            if (facts.sigilwardRecords.empty()) out << "  no record read\n";
            return;
        // Nothing is printed here: printOtherPluginTypes tells of these blocks together, after the
        // last block's contents.
        case Owner::otherPlugin:
            return;
    }
}

// Another plug-in's records are its own business: their types only, each once, with a count.
void printOtherPluginTypes(std::ostream& out, const CosaveInspection& inspection) {
    // The heading waits for the first block of another plug-in, so a co-save without one prints no
    // empty section.
    bool first = true;
    for (const BlockFacts& facts : inspection.blocks) {
        if (facts.owner != Owner::otherPlugin) continue;
        if (first) out << "\nOther plug-ins' records, by type (not read):\n";
        first = false;
        out << "  block " << facts.number << ' ' << code(facts.block.uniqueId) << ':';
        for (std::size_t i = 0; i < facts.types.size(); ++i) {
            // A type found once stands alone and a repeated one carries its count, as in "'AAAA',
            // 'BBBB' x4".
            out << (i == 0 ? " " : ", ") << code(facts.types[i].type);
            if (facts.types[i].records > 1) out << " x" << facts.types[i].records;
        }
        out << (facts.types.empty() ? " none\n" : "\n");
    }
}

}  // namespace

void printCosaveHeader(std::ostream& out, const CosaveInspection& inspection) {
    const cosave::Reading& reading = inspection.reading;
    // Without a header read, its fields have nothing to tell, so the size of the file is all that
    // is printed.
    if (!reading.headerRead) {
        out << "    no co-save header, " << cosave::byteCount(reading.fileSize) << '\n';
        return;
    }
    const cosave::FileHeader& header = reading.header;
    out << "    co-save format " << header.formatVersion << ", script extender "
        << cosave::extenderVersionText(header.extenderVersion) << " ("
        << hex8(header.extenderVersion) << "), runtime " << hex8(header.runtimeVersion)
        << (inspection.runtimeIsSigilwards() ? " (1.9.32.0)"
                                             : " (not 1.9.32.0, the runtime Sigilward is for)")
        << ", " << cosave::plural(header.blockCount, "block") << " counted, "
        << cosave::byteCount(reading.fileSize) << '\n';
    out << "    data-file names read as " << gamesave::codePageName(inspection.codePage) << '\n';
}

void printCosaveDetails(std::ostream& out, const CosaveInspection& inspection) {
    printBlockLines(out, inspection);
    for (const BlockFacts& facts : inspection.blocks) printBlockContents(out, facts);
    printOtherPluginTypes(out, inspection);
}

}  // namespace tools
