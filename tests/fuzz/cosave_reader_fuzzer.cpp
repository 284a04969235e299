// libFuzzer: each input is a co-save file's bytes, read by the co-save reader the inspector
// builds on. Whatever the file holds, the reader must not crash or read outside the bytes
// (each input lies in a heap block of exactly its size, under AddressSanitizer), and every
// offset and length it reports must lie inside the file and inside its block.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "inspector/cosave/format.h"
#include "inspector/cosave/reader.h"

namespace {

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "cosave_reader_fuzzer: %s\n", why.c_str());
    std::abort();
}

void checkInside(const cosave::Reading& reading, std::size_t size) {
    std::size_t last = 0;
    for (const cosave::Problem& problem : reading.problems) {
        if (problem.offset > size || problem.offset < last)
            fail("problem at " + std::to_string(problem.offset) + ": " + problem.text);
        last = problem.offset;
    }
    for (const cosave::Block& block : reading.blocks) {
        const std::size_t start = block.headerOffset + cosave::blockHeaderSize;
        if (start > size || block.presentLength > size - start ||
            block.presentLength > block.length || block.records.size() > block.recordCount)
            fail("block at " + std::to_string(block.headerOffset));
        for (const cosave::Record& record : block.records)
            if (record.headerOffset < start || record.dataOffset > start + block.presentLength ||
                record.presentLength > start + block.presentLength - record.dataOffset ||
                record.presentLength > record.length)
                fail("record at " + std::to_string(record.headerOffset));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size]);
    std::copy(data, data + size, bytes.get());
    checkInside(cosave::readCosave({bytes.get(), size}), size);
    return 0;
}
