// libFuzzer: each input is one data file's bytes after a byte that says what it is (its value
// modulo 5: a plug-in, a .STRINGS, .DLSTRINGS or .ILSTRINGS table, an archive), read through
// an in-memory source. Whatever the file holds, the reader must not crash or read outside it
// (it lies in a heap block of exactly its size, under AddressSanitizer), must need no range it
// could not have, and what it reports must lie inside the file: problems in file order,
// records and groups within it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "inspector/datafiles/archive.h"
#include "inspector/datafiles/memory_folder.h"
#include "inspector/datafiles/plugin.h"
#include "inspector/datafiles/string_table.h"

namespace {

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "datafile_reader_fuzzer: %s\n", why.c_str());
    std::abort();
}

void checkProblems(const std::vector<datafiles::Problem>& problems, std::uint64_t size) {
    std::uint64_t last = 0;
    for (const datafiles::Problem& problem : problems) {
        if (problem.offset > size || problem.offset < last)
            fail("problem at " + std::to_string(problem.offset) + ": " + problem.text);
        if (problem.text.empty()) fail("a problem without words");
        last = problem.offset;
    }
}

void readPlugin(datafiles::BytesSource& source, std::uint64_t size) {
    std::vector<datafiles::NeededRange> needs;
    const datafiles::PluginReading reading = datafiles::readPlugin(source, "fuzz.esp", needs);
    if (!reading.complete || !needs.empty()) fail("a range of the file's own bytes needed");
    checkProblems(reading.problems, size);
    for (const datafiles::TopGroup& group : reading.layout.namedGroups)
        if (group.offset + 24 > size) fail("a group past the file");
    for (const datafiles::PluginRecord& record : reading.records)
        if (record.offset + 24 > size) fail("a record past the file");
    if (reading.records.size() > size / 24) fail("more records than the file holds");
}

void readTable(const std::uint8_t* file, std::size_t size, datafiles::StringTableKind kind) {
    const datafiles::StringTable table = datafiles::readStringTable({file, size}, kind);
    checkProblems(table.problems, size);
    if (table.texts.size() > table.count) fail("more texts than the table counts");
}

void readArchive(datafiles::BytesSource& source, std::uint64_t size) {
    std::vector<datafiles::NeededRange> needs;
    datafiles::FileReads reads(source, "fuzz.bsa", needs);
    datafiles::ArchiveIndex index = datafiles::readArchiveIndex(reads);
    checkProblems(index.problems, size);
    if (index.files.size() > size / 16) fail("more files than the archive holds");
    std::vector<datafiles::Problem> problems;
    for (const datafiles::ArchiveFile& file : index.files) {
        const std::optional<datafiles::ByteVector> bytes =
            datafiles::readArchiveFile(reads, index, file, problems);
        if (bytes && !file.compressed && bytes->size() > file.size) fail("a file past its size");
    }
    datafiles::sortByOffset(problems);
    checkProblems(problems, size);
    if (!needs.empty()) fail("a range of the file's own bytes needed");
    // Only the string tables' folder, as the names read it.
    std::vector<datafiles::NeededRange> stringsNeeds;
    datafiles::FileReads stringsReads(source, "fuzz.bsa", stringsNeeds);
    checkProblems(datafiles::readArchiveIndex(stringsReads, "strings").problems, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned kind = data[0] % 5;
    const std::size_t fileSize = size - 1;
    const std::unique_ptr<std::uint8_t[]> file(new std::uint8_t[fileSize]);
    std::copy(data + 1, data + size, file.get());
    datafiles::BytesSource source({file.get(), fileSize});
    switch (kind) {
        case 0:
            readPlugin(source, fileSize);
            break;
        case 1:
            readTable(file.get(), fileSize, datafiles::StringTableKind::strings);
            break;
        case 2:
            readTable(file.get(), fileSize, datafiles::StringTableKind::dlstrings);
            break;
        case 3:
            readTable(file.get(), fileSize, datafiles::StringTableKind::ilstrings);
            break;
        default:
            readArchive(source, fileSize);
            break;
    }
    return 0;
}
