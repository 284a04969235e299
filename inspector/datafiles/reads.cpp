/*
 * Serves byte ranges from a source that may not have them yet. Small reads come out of one kept
 * window, large ones go straight to the source. A range that cannot be had is added to the
 * caller's shared list and sets a flag that stays set, so an incomplete run can be told from a
 * whole one.
 */
#include "inspector/datafiles/reads.h"

#include <algorithm>

namespace datafiles {

void FileReads::need(std::uint64_t offset, std::uint64_t length) {
    missed_ = true;
    const NeededRange range{file_, offset, length};
    if (std::find(needs_.begin(), needs_.end(), range) == needs_.end()) needs_.push_back(range);
}

std::optional<filebytes::Bytes> FileReads::look(std::uint64_t offset, std::size_t length,
                                                std::size_t window) {
    // Testing the offset first keeps the unsigned subtractions from wrapping. With 50 bytes held
    // from 100, a look at 120 is served for up to 30 bytes.
    const bool held = offset >= windowStart_ && offset - windowStart_ <= window_.size() &&
                      length <= window_.size() - (offset - windowStart_);
    if (!held) {
        const std::uint64_t wanted = std::max<std::uint64_t>(length, window);
        const auto taken = static_cast<std::size_t>(std::min(wanted, size_ - offset));
        std::optional<ByteVector> bytes = source_.read(offset, taken);
        if (!bytes || bytes->size() != taken) {
            need(offset, taken);
            return std::nullopt;
        }
        window_ = std::move(*bytes);
        windowStart_ = offset;
    }
    return filebytes::Bytes(window_).subspan(static_cast<std::size_t>(offset - windowStart_),
                                             length);
}

std::optional<ByteVector> FileReads::take(std::uint64_t offset, std::size_t length) {
    std::optional<ByteVector> bytes = source_.read(offset, length);
    if (!bytes || bytes->size() != length) {
        need(offset, length);
        return std::nullopt;
    }
    return bytes;
}

bool FileReads::want(std::uint64_t offset, std::size_t length) {
    if (source_.ready(offset, length)) return true;
    need(offset, length);
    return false;
}

}  // namespace datafiles
