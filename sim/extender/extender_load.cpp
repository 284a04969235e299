#include "sim/extender/extender_load.h"

#include <algorithm>

#include "inspector/cosave/format.h"
#include "sim/extender/cosave_file.h"
#include "sim/extender/extender_block.h"

namespace sim {

namespace {

using filebytes::Bytes;
using filebytes::get16;
using filebytes::get32;

constexpr std::size_t nameBufferSize = 260;  // a data file's name, on the extender's stack

// Where a count or a length of the extender's is damaged or never read, the crash is not sure:
// the halt says so.
constexpr const char* assertionOrException =
    ": whether the extender then fails an assertion, or throws, catches it and leaves the rest of "
    "its block counted, depends on what lies on its stack";
constexpr const char* namesFromTheStack =
    ": it reads names of lengths it never read, and whether the game crashes depends on what lies "
    "on its stack";

std::string quoted(std::uint32_t type) {
    std::string text(1, '\'');
    text.append(cosave::fourCharacters(type)).push_back('\'');
    return text;
}

// 'MODS': an 8-bit count of data files, then each name as a 16-bit length and its characters.
// The reader reads each name whole, up to 65,535 bytes, into its buffer, wherever the record
// ends: a name longer than the buffer, or one past the record's end, crashes the game. Past the
// end of the file nothing is copied, so the walk ends there and the record counts as read.
OwnRecordRead readDataFileList(std::uint32_t left, Bytes file) {
    std::size_t at = 0;  // within the file's bytes: the walk ends where they do
    const auto fileHolds = [&](std::uint64_t count) { return at + count <= file.size(); };
    const auto recordHolds = [&](std::uint64_t count) { return at + count <= left; };
    if (!fileHolds(1)) return {left, {}};
    if (!recordHolds(1))
        return {0, "its 'MODS' record is too short for its count of data files" +
                       std::string(namesFromTheStack)};
    const unsigned count = file[0];
    at = 1;
    for (unsigned name = 1; name <= count; ++name) {
        if (!fileHolds(2)) return {left, {}};
        if (!recordHolds(2))
            return {0, "its 'MODS' record counts " + std::to_string(count) +
                           " data files but ends before the length of name " +
                           std::to_string(name) + namesFromTheStack};
        const std::uint16_t length = get16(file, at);
        at += 2;
        const std::size_t copied = std::min<std::size_t>(length, file.size() - at);
        const std::string which = "name " + std::to_string(name) + " of its 'MODS' record is " +
                                  std::to_string(length) + " bytes long";
        if (copied > nameBufferSize)
            return {0, which + ", read whole into a buffer of " + std::to_string(nameBufferSize) +
                           " bytes on its stack"};
        if (!recordHolds(length))
            return {0, which + ", past the record's end (" + std::to_string(left - at) +
                           " bytes left), and is read whole all the same"};
        if (!fileHolds(length)) return {left, {}};
        at += length;
    }
    return {static_cast<std::uint32_t>(at), {}};
}

// 'OBMG', 'FUNQ' and 'WLST' open with a 32-bit count of what they hold. Of their layout nothing
// more is known here than that each thing counted takes at least a byte: a count the rest of the
// record cannot hold runs past it. A count the record or the file cuts short is uninitialised.
OwnRecordRead readCountedRecord(std::uint32_t type, std::uint32_t left, Bytes file) {
    const std::string record = "its " + quoted(type) + " record";
    if (left < 4 || file.size() < 4)
        return {0, record + " is cut short inside its count, which is then what lay on its stack" +
                       assertionOrException};
    const std::uint32_t count = get32(file, 0);
    if (count > left - 4)
        return {0, record + " has a count of " + std::to_string(count) + " and " +
                       std::to_string(left - 4) + " bytes after it" + assertionOrException};
    return {left, {}};
}

bool isCountedRecord(std::uint32_t type) {
    return type == fourCharacterCode("OBMG") || type == fourCharacterCode("FUNQ") ||
           type == fourCharacterCode("WLST");
}

}  // namespace

// The readers of its other records are taken to read them to their ends (their layouts are not
// known here); a record of a type it has no reader for is left unread.
OwnRecordRead readOwnRecord(std::uint32_t type, std::uint32_t left, Bytes fromHere) {
    if (type == modListRecord) return readDataFileList(left, fromHere);
    if (isCountedRecord(type)) return readCountedRecord(type, left, fromHere);
    return readOwnRecordAgain(type, left);
}

OwnRecordRead readOwnRecordAgain(std::uint32_t type, std::uint32_t left) {
    return {isExtenderRecordType(type) ? left : 0, {}};
}

}  // namespace sim
