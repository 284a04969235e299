/*
 * Holds whole files by their pathKey and copies out the part each read asks for. `open` shares
 * ownership of the bytes with the source, which can therefore outlive the folder or a later `add`
 * under the same path.
 */
#include "inspector/datafiles/memory_folder.h"

#include "inspector/datafiles/paths.h"

namespace datafiles {

namespace {

// Keeps the folder's bytes alive as long as a source of them is open.
class SharedBytesSource : public FileSource {
public:
    explicit SharedBytesSource(std::shared_ptr<const ByteVector> bytes)
        : bytes_(std::move(bytes)), reader_(*bytes_) {}
    std::uint64_t size() const override { return reader_.size(); }
    std::optional<ByteVector> read(std::uint64_t offset, std::size_t length) override {
        return reader_.read(offset, length);
    }

private:
    std::shared_ptr<const ByteVector> bytes_;
    // Must stay declared after `bytes_`: members are initialized in order of declaration, and this
    // one views `*bytes_`.
    BytesSource reader_;
};

}  // namespace

std::optional<ByteVector> BytesSource::read(std::uint64_t offset, std::size_t length) {
    // The first test keeps the subtraction from wrapping. Of 10 bytes, offset 10 with length 0
    // gives an empty vector, offset 11 gives nullopt.
    if (offset > bytes_.size() || length > bytes_.size() - offset) return std::nullopt;
    const auto first = bytes_.begin() + static_cast<std::ptrdiff_t>(offset);
    return ByteVector(first, first + static_cast<std::ptrdiff_t>(length));
}

void MemoryFolder::add(std::string path, ByteVector bytes) {
    // Made before `path` is moved into the entry.
    std::string key = pathKey(path);
    files_[std::move(key)] = {std::move(path),
                              std::make_shared<const ByteVector>(std::move(bytes))};
}

std::unique_ptr<FileSource> MemoryFolder::open(std::string_view path) {
    const auto found = files_.find(pathKey(path));
    if (found == files_.end()) return nullptr;
    return std::make_unique<SharedBytesSource>(found->second.bytes);
}

std::vector<std::string> MemoryFolder::list(std::string_view subfolder) {
    std::string prefix = pathKey(subfolder);
    if (!prefix.empty()) prefix += '\\';
    std::vector<std::string> names;
    // A second separator after the prefix means a deeper folder, so only direct children are
    // listed.
    for (const auto& [key, file] : files_)
        if (key.starts_with(prefix) && key.find('\\', prefix.size()) == std::string::npos)
            names.emplace_back(fileNameOf(file.path));
    return names;
}

}  // namespace datafiles
