// 64-bit file offsets for fseeko and ftello on 32-bit Linux; Windows has _fseeki64.
#define _FILE_OFFSET_BITS 64

#include "inspector/datafiles/disk_folder.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "inspector/datafiles/paths.h"

#ifdef _WIN32
#include <windows.h>

#include "inspector/filebytes/windows_text.h"
#endif

namespace datafiles {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
using filebytes::utf16;
using filebytes::utf8;

// On Windows, a path built from a narrow string is read in the system's code page, so the UTF-8
// text is converted to UTF-16 first.
fs::path pathOf(const std::string& utf8Path) { return fs::path(utf16(utf8Path)); }
std::string nameOf(const fs::path& path) { return utf8(path.filename().wstring()); }

std::FILE* openBytes(const fs::path& path) { return _wfopen(path.c_str(), L"rb"); }
bool seek(std::FILE* file, std::uint64_t offset) {
    return _fseeki64(file, static_cast<long long>(offset), SEEK_SET) == 0;
}
// Leaves the file position at the end, which does no harm because DiskFile::read seeks before it
// reads. A failed seek or tell gives 0, and with that size a read of one byte or more is refused.
std::uint64_t sizeOf(std::FILE* file) {
    if (_fseeki64(file, 0, SEEK_END) != 0) return 0;
    const long long end = _ftelli64(file);
    return end < 0 ? 0 : static_cast<std::uint64_t>(end);
}

#else
fs::path pathOf(const std::string& utf8Path) { return fs::path(utf8Path); }
std::string nameOf(const fs::path& path) { return path.filename().string(); }

std::FILE* openBytes(const fs::path& path) { return std::fopen(path.c_str(), "rb"); }
bool seek(std::FILE* file, std::uint64_t offset) {
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}
std::uint64_t sizeOf(std::FILE* file) {
    if (fseeko(file, 0, SEEK_END) != 0) return 0;
    const off_t end = ftello(file);
    return end < 0 ? 0 : static_cast<std::uint64_t>(end);
}

#endif

// Owns the open FILE and closes it on destruction. Copying is deleted because two owners would
// close the same handle twice.
class DiskFile : public FileSource {
public:
    DiskFile(std::FILE* file, std::uint64_t size) : file_(file), size_(size) {}
    ~DiskFile() override { std::fclose(file_); }
    DiskFile(const DiskFile&) = delete;
    DiskFile& operator=(const DiskFile&) = delete;

    std::uint64_t size() const override { return size_; }
    std::optional<ByteVector> read(std::uint64_t offset, std::size_t length) override {
        // The length is compared with what is left after the offset, since offset + length could
        // wrap around. The first test keeps the subtraction from going below zero. With size 10,
        // offset 8 and length 3, 3 > 2 gives none, while offset 10 with length 0 gives empty
        // bytes.
        if (offset > size_ || length > size_ - offset || !seek(file_, offset)) return std::nullopt;
        ByteVector bytes(length);
        if (length != 0 && std::fread(bytes.data(), 1, length, file_) != length)
            return std::nullopt;
        return bytes;
    }

private:
    std::FILE* file_;
    std::uint64_t size_;
};

}  // namespace

#ifdef _WIN32
// Windows finds names case-insensitively itself.
std::optional<std::string> DiskFolder::resolved(std::string_view path) {
    // Gives a path without looking at the disk, so on Windows a missing file is first noticed in
    // open or list.
    return root_ + "/" + std::string(path);
}
#else
// Each part of the path as the entry of its folder that equals it but for case, from the
// folder's listing: what is not listed is not there, and is not looked for on the disk.
std::optional<std::string> DiskFolder::resolved(std::string_view path) {
    std::string folder = root_;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        // Stepping past the separator also ends the loop: for the last part, end is path.size(),
        // so start becomes one more than that.
        start = end + 1;
        // Doubled, leading and trailing separators are skipped, and an empty path resolves to
        // root_ itself.
        if (part.empty()) continue;
        // The entry stays in listings_ even if the folder cannot be listed. It is then empty, so
        // every name looked up in that folder counts as not there.
        auto [listing, fresh] = listings_.try_emplace(folder);
        if (fresh) {
            std::error_code error;
            for (const fs::directory_entry& entry : fs::directory_iterator(pathOf(folder), error))
                listing->second.emplace(pathKey(nameOf(entry.path())), nameOf(entry.path()));
        }
        const auto found = listing->second.find(pathKey(part));
        if (found == listing->second.end()) return std::nullopt;
        folder += '/';
        // The name goes in as the disk spells it, so the next part is looked up in a folder that
        // really exists: "strings/a.txt" may become root_ + "/Strings/A.txt".
        folder += found->second;
    }
    return folder;
}
#endif

std::unique_ptr<FileSource> DiskFolder::open(std::string_view path) {
    const std::optional<std::string> there = resolved(path);
    if (!there) return nullptr;
    const fs::path resolved = pathOf(*there);
    std::error_code error;
    // The error_code overload answers false for a missing path instead of throwing. Folders are
    // turned away here too.
    if (!fs::is_regular_file(resolved, error)) return nullptr;
    std::FILE* file = openBytes(resolved);
    if (file == nullptr) return nullptr;
    return std::make_unique<DiskFile>(file, sizeOf(file));
}

std::vector<std::string> DiskFolder::list(std::string_view subfolder) {
    std::vector<std::string> names;
    const std::optional<std::string> there = resolved(subfolder);
    if (!there) return names;
    std::error_code error;
    // With an error_code, a folder that cannot be opened gives an end iterator, so the result is
    // an empty list.
    for (const fs::directory_entry& entry : fs::directory_iterator(pathOf(*there), error))
        if (entry.is_regular_file(error)) names.push_back(nameOf(entry.path()));
    return names;
}

}  // namespace datafiles
