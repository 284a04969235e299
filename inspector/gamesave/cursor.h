// Reads a save's numbers in order up to a limit (the end of the file, of a table or of a
// record), so that a part cut short or running past its limit becomes one problem naming
// where the bytes ran out, never a read outside them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "inspector/filebytes/little_endian.h"
#include "inspector/gamesave/format.h"
#include "inspector/gamesave/model.h"

namespace gamesave {

using filebytes::byteCount;

// What a read expects, put into words only when the bytes are not there: a save holds hundreds
// of thousands of change forms, and naming each one as it is walked would cost more than
// walking it. A text, or a function that makes one; either must outlive the call.
class Described {
public:
    Described(const char* text) : object_(text), make_(&fromText) {}
    Described(const std::string& text) : object_(&text), make_(&fromString) {}
    template <class Make>
    requires std::is_invocable_r_v<std::string, const Make&> Described(const Make& make)
        : object_(&make),
          make_([](const void* object) { return (*static_cast<const Make*>(object))(); }) {}

    std::string text() const { return make_(object_); }

private:
    static std::string fromText(const void* text) { return static_cast<const char*>(text); }
    static std::string fromString(const void* text) {
        return *static_cast<const std::string*>(text);
    }

    const void* object_;
    std::string (*make_)(const void*);
};

class Cursor {
public:
    // `limitEnds` says what ends at `end` in a problem: "the file ends", "the change forms end";
    // `cutKind` is the kind of a read past it: fileEnds only where `end` is the file's own end.
    Cursor(Bytes file, std::size_t at, std::size_t end, std::string limitEnds, ProblemKind cutKind,
           std::vector<Problem>& problems)
        : file_(file),
          at_(at),
          end_(end),
          limitEnds_(std::move(limitEnds)),
          cutKind_(cutKind),
          problems_(problems) {}

    std::size_t at() const { return at_; }
    std::size_t left() const { return end_ - at_; }

    // Each gives false, and reports "expected <what> (N bytes), <limit> ends after M bytes",
    // when the bytes are not there; the cursor then stays where it was.
    // The few a change form takes are inline: a save holds hundreds of thousands of them.
    bool has(std::uint64_t size, Described what) {
        return size <= left() || reportMissing(size, what);
    }
    bool u8(std::uint8_t& out, Described what) {
        if (!has(1, what)) return false;
        out = file_[at_++];
        return true;
    }
    bool u16(std::uint16_t& out, Described what);
    bool u32(std::uint32_t& out, Described what) {
        if (!has(4, what)) return false;
        out = filebytes::get32(file_, at_);
        at_ += 4;
        return true;
    }
    bool u64(std::uint64_t& out, Described what);
    bool f32(float& out, Described what);
    // The bytes in file order, most significant first: the opposite of the file's numbers.
    bool refId(RefId& out, Described what) {
        if (!has(refIdSize, what)) return false;
        out = static_cast<RefId>(file_[at_]) << 16 | static_cast<RefId>(file_[at_ + 1]) << 8 |
              file_[at_ + 2];
        at_ += refIdSize;
        return true;
    }
    // A 16-bit length and that many bytes, kept as they are: the save's code page is chosen
    // once all its texts are read (code_pages.h).
    bool text(std::string& bytes, Described what);
    bool skip(std::uint64_t size, Described what) {
        if (!has(size, what)) return false;
        at_ += static_cast<std::size_t>(size);
        return true;
    }
    // Widths 2 and 3 are reported as not understood: the public description of the format
    // leaves open whether they take three bytes or four.
    bool vsval(std::uint32_t& out, Described what);

    void problem(std::size_t offset, ProblemKind kind, std::string text) {
        problems_.push_back({offset, kind, std::move(text)});
    }

private:
    // Reports "expected <what> (N bytes), <limit> ends after M bytes"; always false.
    bool reportMissing(std::uint64_t size, Described what);

    Bytes file_;
    std::size_t at_;
    std::size_t end_;
    std::string limitEnds_;
    ProblemKind cutKind_;
    std::vector<Problem>& problems_;
};

}  // namespace gamesave
