#include "bench/pair_reading.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "inspector/filebytes/little_endian.h"
#include "inspector/gamesave/inflate.h"
#include "inspector/inspection/pair_inspection.h"

namespace bench {

namespace {

// As sigilward-cosave reads a file: in pieces of 64 KiB into one growing buffer, up to `atMost`
// bytes.
std::vector<std::uint8_t> fileBytes(const std::string& path, std::uint64_t atMost = UINT64_MAX) {
    std::vector<std::uint8_t> bytes;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return bytes;
    unsigned char chunk[65536];
    for (std::size_t got;
         bytes.size() < atMost && (got = std::fread(chunk, 1, sizeof chunk, in)) != 0;)
        bytes.insert(bytes.end(), chunk,
                     chunk + std::min<std::uint64_t>(got, atMost - bytes.size()));
    std::fclose(in);
    return bytes;
}

// The forms the reader inflates: references and actor references whose change flags put an
// inventory or an extra-data list of their own into their data.
bool canHoldItems(std::uint8_t type, std::uint32_t flags) {
    const std::uint32_t inventory = 1u << 5 | 1u << 27;
    // The two top bits are masked off, as they give the width of the form's lengths: 0x41 and 0x81
    // both count as 1 here.
    if ((type & 0x3F) == 0) return (flags & (0xA6021C40 | inventory)) != 0;
    if ((type & 0x3F) == 1) return (flags & (0xA6061840 | inventory)) != 0;
    return false;
}

// Walks the change forms' headers of a sound save of this benchmark; inflates the forms that
// can hold items into one buffer when `inflate` is set.
ChangeFormFigures walkChangeForms(const std::vector<std::uint8_t>& file, bool inflate) {
    using filebytes::get16;
    using filebytes::get32;
    ChangeFormFigures figures;
    const std::size_t fields = 17;
    // The header starts at byte 17, its size stands at byte 13, and its last 8 bytes are the
    // screenshot's width and height. A header of 100 bytes puts them at 17 + 100 - 8 = 109.
    const std::size_t screenshotSize = fields + get32(file, 13) - 8;
    const std::size_t screenshot = screenshotSize + 8;
    const std::size_t formVersion =
        screenshot + std::size_t{get32(file, screenshotSize)} * get32(file, screenshotSize + 4) * 3;
    const std::size_t table = formVersion + 5 + get32(file, formVersion + 1);
    std::size_t at = get32(file, table + 16);
    const std::uint32_t count = get32(file, table + 36);
    std::vector<std::uint8_t> inflated;
    figures.forms = count;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t flags = get32(file, at + 3);
        const std::uint8_t type = file[at + 7];
        std::uint32_t length = 0, size = 0;
        std::size_t data = at + 9;
        // The type's top two bits tell whether the two lengths take 1, 2 or 4 bytes each. Type
        // 0x41 gives 1, so the data starts at at + 9 + 4; with a length of 300 the form takes 313
        // bytes.
        switch (type >> 6) {
            case 0:
                length = file[data], size = file[data + 1], data += 2;
                break;
            case 1:
                length = get16(file, data), size = get16(file, data + 2), data += 4;
                break;
            default:
                length = get32(file, data), size = get32(file, data + 4), data += 8;
        }
        figures.bytes += data + length - at;
        // A second length of 0 marks data that is stored uncompressed.
        if (size != 0) {
            ++figures.compressed;
            figures.compressedBytes += data + length - at;
            if (inflate && canHoldItems(type, flags)) {
                // The buffer grows to the largest form met and is used again, which keeps
                // allocations out of the floor's time.
                if (inflated.size() < size) inflated.resize(size);
                figures.inflated +=
                    gamesave::inflateZlib({file.data() + data, length}, {inflated.data(), size})
                        ? size
                        : 0;
            }
        }
        at = data + length;
    }
    return figures;
}

}  // namespace

std::size_t readPair(const std::string& save, const std::string& cosave) {
    // Only the bytes asked for, as the program reads: the first ones of each file, then the
    // whole of those whose first bytes are the kind expected.
    const auto reader = [](const std::string& path, std::uint64_t atMost) {
        std::error_code error;
        return tools::FileContents{tools::FileOnDisk::State::read, "", fileBytes(path, atMost),
                                   std::nullopt, std::filesystem::file_size(path, error)};
    };
    const tools::PairInspection pair = tools::inspectPair(cosave, reader);
    if (pair.paths.gameSave != save || !pair.gameSave || !pair.cosave) return 0;
    const gamesave::Reading& reading = pair.gameSave->reading;
    if (!reading.problems.empty()) return 0;
    return reading.changeFormsWalked + reading.createdObjects.potions.size() +
           reading.items.enchantedItems.size() + reading.items.createdItems.size() +
           pair.cosave->entries + pair.crossCheck.kept + pair.crossCheck.notKept;
}

std::size_t readBytesAndInflate(const std::string& save, const std::string& cosave) {
    const std::vector<std::uint8_t> saveBytes = fileBytes(save);
    return saveBytes.size() + fileBytes(cosave).size() + walkChangeForms(saveBytes, true).inflated;
}

ChangeFormFigures changeFormFigures(const std::vector<std::uint8_t>& save) {
    return walkChangeForms(save, false);
}

}  // namespace bench
