// What both readers of the players' files say of a file they cannot read as it should be: each
// problem at the offset where the thing expected should have been, in the file's order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "inspector/filebytes/hex.h"
#include "inspector/filebytes/little_endian.h"

namespace filebytes {

// What went wrong, for the decisions made of a file's problems: their texts are for people.
enum class ProblemKind {
    fileEnds,    // the file's bytes run out before what was expected: it is cut short
    doesNotFit,  // a length, count or offset does not fit what holds it
    notKnown,    // a signature, version or type not known here
};

struct Problem {
    std::size_t offset = 0;  // in the file, where the thing expected should have been
    ProblemKind kind = ProblemKind::doesNotFit;
    std::string text;  // what was expected there, and what was found instead
};

// "1 byte", "12 bytes", as problems count what a file holds.
inline std::string byteCount(std::uint64_t count) {
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

// By offset; problems at one offset keep the order they were found in.
inline void sortByOffset(std::vector<Problem>& problems) {
    std::stable_sort(problems.begin(), problems.end(),
                     [](const Problem& a, const Problem& b) { return a.offset < b.offset; });
}

// The file starts with as much of the signature as it holds: a file shorter than the signature
// is cut short, not another kind of file, when what it holds matches.
inline bool opensWith(Bytes file, std::string_view signature) {
    const std::size_t shown = std::min(file.size(), signature.size());
    return std::equal(
        file.begin(), file.begin() + static_cast<std::ptrdiff_t>(shown), signature.begin(),
        [](std::uint8_t byte, char c) { return byte == static_cast<unsigned char>(c); });
}

// Bytes a person can read in a problem: printable ASCII as it is, the rest as \xNN.
inline std::string quoted(Bytes bytes) {
    std::string text = "\"";
    for (std::uint8_t byte : bytes) {
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\')
            text += static_cast<char>(byte);
        else
            text += "\\x" + hex(byte, 2);
    }
    return text + "\"";
}

}  // namespace filebytes
