/*
 * Holds the cursor's less frequent reads and the wording of its problems. Each read checks the
 * bytes left through has() before touching the file, and moves on only after that. A failed read
 * leaves `out` as it was and reports one problem.
 */
#include "inspector/gamesave/cursor.h"

#include <cstring>

#include "inspector/filebytes/hex.h"
#include "inspector/filebytes/little_endian.h"
#include "inspector/gamesave/format.h"

namespace gamesave {

// Returns false so that has() can pass the result straight on.
bool Cursor::reportMissing(std::uint64_t size, Described what) {
    problem(at_, cutKind_,
            "expected " + what.text() + " (" + byteCount(size) + "), " + limitEnds_ +
                (left() == 0 ? " there" : " after " + byteCount(left())));
    return false;
}

bool Cursor::u16(std::uint16_t& out, Described what) {
    if (!has(2, what)) return false;
    out = filebytes::get16(file_, at_);
    at_ += 2;
    return true;
}

bool Cursor::u64(std::uint64_t& out, Described what) {
    if (!has(8, what)) return false;
    out = filebytes::get64(file_, at_);
    at_ += 8;
    return true;
}

bool Cursor::f32(float& out, Described what) {
    std::uint32_t bits = 0;
    if (!u32(bits, what)) return false;
    // The bits as they are; by memcpy, as not every C++ library has std::bit_cast.
    static_assert(sizeof out == sizeof bits);
    std::memcpy(&out, &bits, sizeof out);
    return true;
}

bool Cursor::text(std::string& bytes, Described what) {
    std::uint16_t length = 0;
    // If the text itself is cut, the length is already passed, so the problem stands at the text's
    // first byte.
    if (!u16(length, [&] { return "the length of " + what.text(); })) return false;
    if (!has(length, what)) return false;
    bytes.assign(reinterpret_cast<const char*>(file_.data() + at_), length);
    at_ += length;
    return true;
}

bool Cursor::vsval(std::uint32_t& out, Described what) {
    if (!has(1, what)) return false;
    // The width is in the low two bits: byte 0x14 is width 0 and gives 5, bytes 91 01 are 0x0191,
    // width 1, and give 100. The largest values are 63 and 16383.
    const unsigned width = file_[at_] & 3u;
    if (width == 0) {
        out = file_[at_] >> 2;
        at_ += 1;
        return true;
    }
    if (width == 1) {
        if (!has(2, what)) return false;
        out = static_cast<std::uint32_t>(filebytes::get16(file_, at_) >> 2);
        at_ += 2;
        return true;
    }
    problem(at_, ProblemKind::notKnown,
            "expected " + what.text() + " of width 0 or 1 (1 or 2 bytes), found width " +
                std::to_string(width) + " (first byte " + filebytes::hex(file_[at_], 2) +
                "), which is not understood");
    return false;
}

}  // namespace gamesave
