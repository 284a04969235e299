/*
 * Keeps each file as a size and a map of byte ranges, and answers a read only when one range holds
 * all of it. An open source shares the File that `give` fills, so ranges given after `open` can be
 * read through sources already open. `addFile` has to come before `give` or `open`, which find
 * nothing for an unknown path.
 */
#include "inspector/datafiles/held_ranges_folder.h"

#include "inspector/datafiles/paths.h"

namespace datafiles {

namespace {

class HeldRangesSource : public FileSource {
public:
    explicit HeldRangesSource(std::shared_ptr<HeldRangesFolder::File> file)
        : file_(std::move(file)) {}
    std::uint64_t size() const override { return file_->size; }

    std::optional<ByteVector> read(std::uint64_t offset, std::size_t length) override {
        const ByteVector* range = covering(offset, length);
        // Ranges are not joined: with bytes 0 to 9 and 10 to 19 held apart, a read of 10 bytes
        // from 5 is a miss.
        if (range == nullptr) return std::nullopt;
        const auto first = range->begin() + static_cast<std::ptrdiff_t>(offset - start_);
        return ByteVector(first, first + static_cast<std::ptrdiff_t>(length));
    }
    bool ready(std::uint64_t offset, std::size_t length) override {
        return covering(offset, length) != nullptr;
    }

private:
    // The held range that holds all of [offset, offset + length): ranges are few per file, and
    // the one starting last at or before `offset` is tried first.
    const ByteVector* covering(std::uint64_t offset, std::size_t length) {
        // Going back from here meets only starts at or before `offset`, so `offset - start` cannot
        // wrap.
        auto after = file_->ranges.upper_bound(offset);
        for (auto it = std::make_reverse_iterator(after); it != file_->ranges.rend(); ++it) {
            const std::uint64_t start = it->first;
            const ByteVector& bytes = it->second;
            // Subtracting avoids overflow in `offset + length`. With 50 bytes held from 100, 30
            // bytes from 120 fit (30 <= 50 - 20), 31 do not.
            if (offset - start <= bytes.size() && length <= bytes.size() - (offset - start)) {
                // `read` needs this start to turn its file offset into an index.
                start_ = start;
                return &bytes;
            }
        }
        return nullptr;
    }

    std::shared_ptr<HeldRangesFolder::File> file_;
    std::uint64_t start_ = 0;
};

}  // namespace

void HeldRangesFolder::addFile(std::string path, std::uint64_t size) {
    auto file = std::make_shared<File>();
    file->size = size;
    std::string key = pathKey(path);
    file->path = std::move(path);
    files_[std::move(key)] = std::move(file);
}

void HeldRangesFolder::give(std::string_view path, std::uint64_t offset, ByteVector bytes) {
    const auto found = files_.find(pathKey(path));
    if (found == files_.end()) return;
    // For two ranges from the same offset the longer one stays.
    ByteVector& held = found->second->ranges[offset];
    if (bytes.size() > held.size()) held = std::move(bytes);
}

void HeldRangesFolder::forgetRanges() {
    for (auto& [key, file] : files_) file->ranges.clear();
}

std::uint64_t HeldRangesFolder::heldBytes() const {
    std::uint64_t total = 0;
    for (const auto& [key, file] : files_)
        for (const auto& [offset, bytes] : file->ranges) total += bytes.size();
    return total;
}

std::unique_ptr<FileSource> HeldRangesFolder::open(std::string_view path) {
    const auto found = files_.find(pathKey(path));
    if (found == files_.end()) return nullptr;
    return std::make_unique<HeldRangesSource>(found->second);
}

std::vector<std::string> HeldRangesFolder::list(std::string_view subfolder) {
    std::string prefix = pathKey(subfolder);
    if (!prefix.empty()) prefix += '\\';
    std::vector<std::string> names;
    for (const auto& [key, file] : files_)
        if (key.starts_with(prefix) && key.find('\\', prefix.size()) == std::string::npos)
            names.emplace_back(fileNameOf(file->path));
    return names;
}

}  // namespace datafiles
