#include "bench/pair_reading.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "inspector/report/pair_inspection.h"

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
    const tools::PairInspection pair = tools::inspectPair(cosave, [](const std::string& path) {
        return tools::FileContents{tools::FileOnDisk::State::read, "", fileBytes(path), std::nullopt};
    });
    if (pair.paths.gameSave != save || !pair.gameSave || !pair.cosave) return 0;
    const gamesave::Reading& reading = pair.gameSave->reading;
    return reading.changeFormsWalked + reading.createdObjects.potions.size() +
           pair.cosave->entries + pair.crossCheck.kept + pair.crossCheck.notKept;
}

std::size_t readBytesOnly(const std::string& save, const std::string& cosave) {
    return fileBytes(save).size() + fileBytes(cosave).size();
}

}  // namespace bench
