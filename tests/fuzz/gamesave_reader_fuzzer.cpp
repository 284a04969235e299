// libFuzzer: each input is a game save's bytes, read by the game save reader. Whatever the
// file holds, the reader must not crash, read outside the bytes (each input lies in a heap
// block of exactly its size, under AddressSanitizer) or take more than linear time, and what
// it reports must lie inside the file: problems in file order, records and effects within it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "inspector/gamesave/format.h"
#include "inspector/gamesave/reader.h"

namespace {

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "gamesave_reader_fuzzer: %s\n", why.c_str());
    std::abort();
}

void checkInside(const gamesave::Reading& reading, std::size_t size) {
    std::size_t last = 0;
    for (const gamesave::Problem& problem : reading.problems) {
        if (problem.offset > size || problem.offset < last)
            fail("problem at " + std::to_string(problem.offset) + ": " + problem.text);
        last = problem.offset;
    }
    if (!reading.isSave && reading.problems.size() != 1) fail("no save, yet not one problem");
    for (const auto& table : reading.globalData)
        for (const gamesave::GlobalDataRecord& record : table)
            if (record.dataOffset > size || record.presentLength > size - record.dataOffset)
                fail("record at " + std::to_string(record.headerOffset));
    const gamesave::CreatedObjects& o = reading.createdObjects;
    for (const auto* entries :
         {&o.weaponEnchantments, &o.armourEnchantments, &o.potions, &o.poisons})
        for (const gamesave::CreatedObject& entry : *entries)
            for (const gamesave::Effect& effect : entry.effects)
                if (effect.offset + gamesave::effectSize > size)
                    fail("effect at " + std::to_string(effect.offset));
    if (reading.formIds.size() > size / 4) fail("more form ids than the file holds");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size]);
    std::copy(data, data + size, bytes.get());
    checkInside(gamesave::readGameSave({bytes.get(), size}), size);
    return 0;
}
