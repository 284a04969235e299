// A Data folder held in memory, for the tests and for whoever has the files' bytes already; and
// one file's bytes as a source, read where they lie.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "inspector/datafiles/sources.h"
#include "inspector/filebytes/little_endian.h"

namespace datafiles {

// Reads out of bytes the caller keeps alive; nothing is copied until a range is read.
class BytesSource : public FileSource {
public:
    explicit BytesSource(filebytes::Bytes bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    std::optional<ByteVector> read(std::uint64_t offset, std::size_t length) override;

private:
    filebytes::Bytes bytes_;
};

class MemoryFolder : public Folder {
public:
    // `path` as it lies in the Data folder: "Skyrim.esm", "Strings/Skyrim_English.STRINGS".
    void add(std::string path, ByteVector bytes);
    std::unique_ptr<FileSource> open(std::string_view path) override;
    std::vector<std::string> list(std::string_view subfolder) override;

private:
    struct File {
        std::string path;
        std::shared_ptr<const ByteVector> bytes;
    };
    std::map<std::string, File> files_;  // by pathKey
};

}  // namespace datafiles
