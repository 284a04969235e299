// The Data folder on the disk, read with the C library's files by 64-bit offsets. Names are
// UTF-8 in the program; Windows opens them as UTF-16 and finds them case-insensitively itself,
// elsewhere each folder is searched for the name in another case when it is not there as given.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "inspector/datafiles/sources.h"

namespace datafiles {

class DiskFolder : public Folder {
public:
    explicit DiskFolder(std::string root) : root_(std::move(root)) {}
    std::unique_ptr<FileSource> open(std::string_view path) override;
    std::vector<std::string> list(std::string_view subfolder) override;

private:
    // The path on the disk; none when a folder's listing shows it is not there.
    std::optional<std::string> resolved(std::string_view path);

    std::string root_;  // UTF-8
    // Where case counts: each folder's names by their pathKey, listed once. A save names
    // hundreds of files whose archives and string tables most Data folders lack: each is looked
    // for in the listing, not by a search of the folder of its own.
    std::map<std::string, std::map<std::string, std::string>> listings_;
};

}  // namespace datafiles
