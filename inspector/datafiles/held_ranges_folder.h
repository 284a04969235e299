// The Data folder as the page in the browser has it: every file's path and size known at once
// (from the folder the player chose), its bytes only in the ranges fetched so far. A read of
// anything else answers "not now"; the reader then lists the range, the page fetches it
// (File.slice), gives it here and runs the read again.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "inspector/datafiles/sources.h"

namespace datafiles {

class HeldRangesFolder : public Folder {
public:
    // `path` as it lies in the Data folder.
    void addFile(std::string path, std::uint64_t size);
    // Bytes of the file at `path` from `offset`: a range fetched for a NeededRange, or more.
    void give(std::string_view path, std::uint64_t offset, ByteVector bytes);
    // Lets go of every range given, keeping the files' paths and sizes.
    void forgetRanges();
    // The bytes of all ranges held.
    std::uint64_t heldBytes() const;

    std::unique_ptr<FileSource> open(std::string_view path) override;
    std::vector<std::string> list(std::string_view subfolder) override;

    struct File {
        std::string path;
        std::uint64_t size = 0;
        std::map<std::uint64_t, ByteVector> ranges;  // by offset
    };

private:
    std::map<std::string, std::shared_ptr<File>> files_;  // by pathKey
};

}  // namespace datafiles
