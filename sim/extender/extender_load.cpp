#include "sim/extender/extender_load.h"

#include <algorithm>
#include <cstring>

#include "inspector/cosave/format.h"
#include "sim/extender/cosave_file.h"
#include "sim/extender/extender_block.h"

namespace sim {

namespace {

using filebytes::Bytes;

constexpr std::uint32_t nameBufferSize = 260;  // a data file's name, on the extender's stack

// The extender's reads of one record, as its ReadRecordData makes them: each cut to what is left
// of the record, copying what the file still holds into the variable's first bytes, the rest of
// the variable keeping what it held.
class RecordReads {
public:
    RecordReads(std::uint32_t left, Bytes file) : left_(left), file_(file) {}

    std::uint32_t read(void* into, std::uint32_t length) {
        const std::uint32_t cut = std::min(length, left_ - taken_);
        const std::size_t held = at_ < file_.size() ? file_.size() - at_ : 0;
        const std::size_t copied = std::min<std::size_t>(cut, held);
        if (copied != 0) std::memcpy(into, file_.data() + at_, copied);
        at_ += cut;
        taken_ += cut;
        return cut;
    }
    std::uint32_t taken() const { return taken_; }

private:
    std::uint32_t left_;
    Bytes file_;
    std::size_t at_ = 0;
    std::uint32_t taken_ = 0;
};

std::uint8_t loadedIndexOf(const char* name, const std::vector<std::string>& loadedNow) {
    const auto found = std::find(loadedNow.begin(), loadedNow.end(), name);
    const auto index = static_cast<std::size_t>(found - loadedNow.begin());
    return found != loadedNow.end() && index < SavedLoadOrder::notLoaded
               ? static_cast<std::uint8_t>(index)
               : SavedLoadOrder::notLoaded;
}

// 'MODS': a one-byte count of data files, then each name as a 16-bit length and its characters,
// read into a zero-initialised buffer on the stack, with a zero written at the name's length.
// Every read is cut to the record, so a name that runs past the record's end only gives what the
// record holds; a length of 260 or more writes past the buffer, which damages the game's stack.
// The name's length starts at 0 and, like the count, keeps its bytes where a read gives none.
OwnRecordRead readDataFileList(std::uint32_t left, Bytes file, OwnLoadState& state) {
    RecordReads reads(left, file);
    SavedLoadOrder& saved = state.saved;
    reads.read(&saved.count, 1);
    char name[nameBufferSize] = {};
    std::uint8_t lengthBytes[2] = {};
    for (unsigned index = 0; index < saved.count; ++index) {
        reads.read(lengthBytes, 2);
        const std::uint32_t length = lengthBytes[0] | lengthBytes[1] << 8;
        if (length >= nameBufferSize)
            return {0, "name " + std::to_string(index + 1) + " of its 'MODS' record is " +
                           std::to_string(length) + " bytes long, and it and the zero after it " +
                           "are written into a buffer of " + std::to_string(nameBufferSize) +
                           " bytes on the game's stack, past its end"};
        reads.read(name, length);
        name[length] = '\0';
        saved.loadedIndex[index] = loadedIndexOf(name, state.loadedNow);
    }
    return {reads.taken(), {}};
}

// 'WLST': its reader's loop runs past the block when the record's data is 2 to 8 bytes long, and
// the extender fails an assertion there. It reads any other size whole.
OwnRecordRead readWlstRecord(std::uint32_t left) {
    if (left >= 2 && left <= 8)
        return {0, "its 'WLST' record holds " + std::to_string(left) +
                       " bytes: its reader's loop reads past the block and the extender fails "
                       "an assertion"};
    return {left, {}};
}

// Records whose reader reads nothing of them: the end of a kind of registration, and the last.
bool isLeftUnread(std::uint32_t type) {
    return type == fourCharacterCode("REGE") || type == fourCharacterCode("____");
}

}  // namespace

// The readers of its other records read them to their ends (their layouts are not known here;
// 'OBMG' and 'FUNQ' open with a count, whose reads are cut to the record like any, and never
// fail an assertion); a record of a type it has no reader for is left unread.
OwnRecordRead readOwnRecord(std::uint32_t type, std::uint32_t left, Bytes fromHere,
                            OwnLoadState& state) {
    if (type == modListRecord) return readDataFileList(left, fromHere, state);
    if (type == fourCharacterCode("WLST")) return readWlstRecord(left);
    if (isLeftUnread(type) || !isExtenderRecordType(type)) return {0, {}};
    return {left, {}};
}

std::uint64_t ownRecordRereadPastTheEnd(std::uint32_t type, std::uint32_t left, std::uint64_t times,
                                        const OwnLoadState& state) {
    if (type != modListRecord) return 0;
    const std::uint64_t eachRun = 1 + 2 * std::uint64_t{state.saved.count};
    return std::min<std::uint64_t>(left, times * eachRun);
}

}  // namespace sim
