#include "bench/pair_reading.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "inspector/gamesave/reader.h"
#include "inspector/report/inspection.h"

namespace bench {

namespace {

// As sigilward-cosave reads a file: in pieces of 64 KiB into one growing buffer.
std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return bytes;
    unsigned char chunk[65536];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) != 0;)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(in);
    return bytes;
}

}  // namespace

std::size_t readPair(const std::string& save, const std::string& cosave) {
    const std::vector<std::uint8_t> saveBytes = fileBytes(save);
    const std::vector<std::uint8_t> cosaveBytes = fileBytes(cosave);
    const gamesave::Reading reading = gamesave::readGameSave(saveBytes);
    const tools::Inspection inspection = tools::inspect(cosave, cosaveBytes);
    return reading.changeFormsWalked + reading.createdObjects.potions.size() + inspection.entries;
}

std::size_t readBytesOnly(const std::string& save, const std::string& cosave) {
    return fileBytes(save).size() + fileBytes(cosave).size();
}

}  // namespace bench
