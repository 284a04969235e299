/*
 * Walks a counted list of length-prefixed names and checks each length against the bytes left
 * before reading. At the first piece that does not fit it notes one problem and stops, so the
 * names read whole before it are kept. dataOffset turns positions in the record into offsets in
 * the file.
 */
#include "inspector/cosave/data_files.h"

namespace cosave {

DataFileList readDataFileList(Bytes data, std::size_t dataOffset) {
    DataFileList list;
    const auto problem = [&](std::size_t at, const std::string& text) {
        list.problems.push_back({dataOffset + at, ProblemKind::doesNotFit, text});
    };
    const auto recordEnds = [&](std::size_t at) {
        return data.size() == at ? std::string("the record ends there")
                                 : "the record ends after " + byteCount(data.size() - at);
    };
    if (data.empty()) {
        problem(0, "expected the 8-bit count of the data-file list, the record is empty");
        return list;
    }
    list.counted = data[0];
    std::size_t at = 1;
    for (std::uint32_t i = 0; i < list.counted; ++i) {
        const std::string which =
            "data file " + std::to_string(i + 1) + " of " + std::to_string(list.counted);
        // The position never passes data.size(), so this unsigned subtraction cannot wrap below
        // zero.
        if (data.size() - at < 2) {
            problem(at, "expected the 16-bit name length of " + which + ", " + recordEnds(at));
            return list;
        }
        const std::size_t length = get16(data, at);
        at += 2;
        if (data.size() - at < length) {
            problem(at, "expected the " + plural(length, "character") + " of the name of " + which +
                            ", " + recordEnds(at));
            return list;
        }
        list.names.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(at),
                                data.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    }
    // One name of three characters takes 1 + 2 + 3 = 6 bytes, so a record of 8 is reported with 2
    // bytes more; the name is kept.
    if (at != data.size())
        problem(at, "expected the end of the data-file list after its " +
                        plural(list.counted, "name") + ", found " + byteCount(data.size() - at) +
                        " more");
    return list;
}

}  // namespace cosave
