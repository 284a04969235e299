// Co-save files for the inspector's tests, laid out byte by byte: numbers little-endian as the
// file holds them and codes as their bytes on disk ("RMSV" for 'VSMR'), lengths written out by
// the test, so neither the reader nor the simulator's writer has a hand in making them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "sim/base/platform.h"
#include "sim/extender/cosave_file.h"

namespace tests {

struct FileBytes {
    std::vector<std::uint8_t> bytes;

    FileBytes& u8(std::uint8_t value) {
        bytes.push_back(value);
        return *this;
    }
    FileBytes& u16(std::uint16_t value) {
        return u8(static_cast<std::uint8_t>(value)).u8(static_cast<std::uint8_t>(value >> 8));
    }
    FileBytes& u32(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) u8(static_cast<std::uint8_t>(value >> shift));
        return *this;
    }
    // Characters as they lie in the file, e.g. "SKSE", or "ATAD" for the code 'DATA'.
    FileBytes& raw(std::string_view text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    FileBytes& zeros(std::size_t count) {
        bytes.insert(bytes.end(), count, 0);
        return *this;
    }
    // One 20-byte entry of Sigilward's 'DATA' record.
    FileBytes& entry(std::uint32_t formId, std::uint32_t costFlags, std::uint32_t cost,
                     std::uint32_t conditionsCopied, std::uint32_t baseFormId) {
        return u32(formId).u32(costFlags).u32(cost).u32(conditionsCopied).u32(baseFormId);
    }
};

// A folder of the test's own, removed with what is in it.
class TempFolder {
public:
    TempFolder() : path_(sim::platform::createTempFolder()) {}
    ~TempFolder() { sim::platform::removeFolderTree(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Where a file of that name lies, written or not.
    std::string pathOf(const std::string& name) const { return path_ + "/" + name; }
    // Writes the file and gives its path.
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        const std::string path = pathOf(name);
        return sim::writeFileBytes(path, bytes) ? path : "<cannot write " + path + ">";
    }
    // The same for a name in UTF-8 of any script: on Windows it is written by its UTF-16 name,
    // as Explorer and the game would.
    std::string writeUtf8Named(const std::u8string& name,
                               const std::vector<std::uint8_t>& bytes) const {
        const std::filesystem::path path =
            std::filesystem::path(path_) / std::filesystem::path(name);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        const std::u8string written = path.u8string();
        return out.good() ? std::string(written.begin(), written.end()) : "<cannot write>";
    }

private:
    std::string path_;
};

}  // namespace tests
