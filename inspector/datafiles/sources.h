// The files of the game's Data folder as the readers see them: read by ranges, never whole (a
// master is hundreds of megabytes), and from a source that may not have a range yet: the page
// in the browser can only fetch a file's bytes asynchronously, while the readers run
// synchronously, so a read that cannot be answered now ends marked incomplete with the ranges it
// needs, and is run again once they are there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace datafiles {

using ByteVector = std::vector<std::uint8_t>;

// One file of the Data folder.
class FileSource {
public:
    virtual ~FileSource() = default;
    virtual std::uint64_t size() const = 0;
    // The `length` bytes at `offset`, which lie inside the file; nothing when they cannot be had
    // now (or, for a file on disk, cannot be read at all).
    virtual std::optional<ByteVector> read(std::uint64_t offset, std::size_t length) = 0;
    // Whether read() of that range would answer now. A source that always answers says true; a
    // reader asks this for ranges it will need on a later run, without taking their bytes now.
    virtual bool ready(std::uint64_t offset, std::size_t length) {
        (void)offset;
        (void)length;
        return true;
    }
};

// The Data folder.
class Folder {
public:
    virtual ~Folder() = default;
    // "Skyrim.esm", "Strings/Skyrim_English.STRINGS": found case-insensitively, as on Windows,
    // with '/' or '\' between folders; null when absent.
    virtual std::unique_ptr<FileSource> open(std::string_view path) = 0;
    // The names of the files directly in that subfolder ("Strings"), as they are written there.
    virtual std::vector<std::string> list(std::string_view subfolder) = 0;
};

// A range a read needed and could not have: the caller fetches it and runs the read again.
struct NeededRange {
    std::string file;  // the path the reader opened, as given to Folder::open
    std::uint64_t offset = 0;
    std::uint64_t length = 0;

    friend bool operator==(const NeededRange&, const NeededRange&) = default;
};

}  // namespace datafiles
