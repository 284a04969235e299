// How the readers take a file's bytes from its source: small headers from a window read a
// little ahead, so that a walk over many of them asks for few ranges; big parts as one range
// each, handed over and let go by the caller. A range the source cannot give now is noted as
// needed, and the read goes on with what it has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "inspector/datafiles/sources.h"
#include "inspector/filebytes/little_endian.h"

namespace datafiles {

// What a header read takes beyond the bytes asked for.
inline constexpr std::size_t headerWindow = 64 * 1024;

class FileReads {
public:
    FileReads(FileSource& source, std::string file, std::vector<NeededRange>& needs)
        : source_(source), file_(std::move(file)), needs_(needs), size_(source.size()) {}

    std::uint64_t size() const { return size_; }
    const std::string& file() const { return file_; }
    // Whether some range this file needed could not be had.
    bool missed() const { return missed_; }

    // The `length` bytes at `offset`, which the caller has made sure lie inside the file, valid
    // until the next look(); taken with up to `window` bytes after them.
    std::optional<filebytes::Bytes> look(std::uint64_t offset, std::size_t length,
                                         std::size_t window = headerWindow);
    // The `length` bytes at `offset`, inside the file, for the caller to keep.
    std::optional<ByteVector> take(std::uint64_t offset, std::size_t length);
    // Notes the range as needed unless the source could give it now; takes nothing.
    bool want(std::uint64_t offset, std::size_t length);

private:
    void need(std::uint64_t offset, std::uint64_t length);

    FileSource& source_;
    std::string file_;
    std::vector<NeededRange>& needs_;
    std::uint64_t size_;
    bool missed_ = false;
    std::uint64_t windowStart_ = 0;
    ByteVector window_;
};

}  // namespace datafiles
