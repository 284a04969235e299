// The reader's inflate seam on zlib, for the native builds.
#include <zlib.h>

#include <limits>

#include "inspector/gamesave/inflate.h"

namespace gamesave {

bool inflateZlib(filebytes::Bytes compressed, std::span<std::uint8_t> out) {
    // zlib counts in uInt; a change form's lengths are 32-bit, and so is uInt here.
    if (compressed.size() > std::numeric_limits<uInt>::max() ||
        out.size() > std::numeric_limits<uInt>::max())
        return false;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    // zlib takes a non-const pointer but never writes through next_in.
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    // Sound: the stream ends, filling exactly the stated size, with no bytes left over.
    const bool whole = result == Z_STREAM_END && stream.avail_out == 0 && stream.avail_in == 0;
    inflateEnd(&stream);
    return whole;
}

}  // namespace gamesave
