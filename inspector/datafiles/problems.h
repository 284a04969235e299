// What the readers of the data files say of bytes they cannot read as they should be, worded as
// the save readers word theirs: at the offset where the thing expected should have been,
// "expected ..., found ...". Offsets are 64-bit: they are offsets in files of the Data folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "inspector/filebytes/problems.h"

namespace datafiles {

using filebytes::byteCount;
using filebytes::ProblemKind;

struct Problem {
    std::uint64_t offset = 0;
    ProblemKind kind = ProblemKind::doesNotFit;
    std::string text;
};

// A problem of one file of the Data folder, or of a file inside one of its archives.
struct FileProblem {
    std::string file;    // the data file as the save lists it, or the path in the Data folder
    std::string member;  // inside an archive: the path of the file in it ("strings\\x.strings")
    std::uint64_t offset = 0;  // in `file`, or in the member's bytes as stored, once inflated
    ProblemKind kind = ProblemKind::doesNotFit;
    std::string text;
};

// By offset; problems at one offset keep the order they were found in.
void sortByOffset(std::vector<Problem>& problems);

}  // namespace datafiles
