// The reader's inflate seam on zlib: the system's in the native builds, and in the page zlib's
// own source compiled into the module (cmake/zlib_source.cmake), so that both refuse the same
// streams.
#include <zlib.h>

#include <limits>

#include "inspector/gamesave/inflate.h"

namespace gamesave {

namespace {

// One inflater for every stream, reset before each: a modded game's save inflates some 27,000
// change forms, most of them a few hundred bytes, and zlib's state (7 kB) need not be allocated
// and set up afresh for each.
class Inflater {
public:
    Inflater() : started_(inflateInit(&stream_) == Z_OK) {}
    ~Inflater() {
        if (started_) inflateEnd(&stream_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // The stream, ready for a new zlib stream; null if zlib could not start.
    z_stream* ready() {
        if (!started_ || inflateReset(&stream_) != Z_OK) return nullptr;
        return &stream_;
    }

private:
    z_stream stream_{};
    bool started_;
};

}  // namespace

bool inflateZlib(filebytes::Bytes compressed, std::span<std::uint8_t> out) {
    // zlib counts in uInt; a change form's lengths are 32-bit, and so is uInt here.
    if (compressed.size() > std::numeric_limits<uInt>::max() ||
        out.size() > std::numeric_limits<uInt>::max())
        return false;
    thread_local Inflater inflater;
    z_stream* stream = inflater.ready();
    if (stream == nullptr) return false;
    // zlib takes a non-const pointer but never writes through next_in.
    stream->next_in = const_cast<Bytef*>(compressed.data());
    stream->avail_in = static_cast<uInt>(compressed.size());
    stream->next_out = out.data();
    stream->avail_out = static_cast<uInt>(out.size());
    const int result = inflate(stream, Z_FINISH);
    // Sound: the stream ends, filling exactly the stated size, with no bytes left over.
    return result == Z_STREAM_END && stream->avail_out == 0 && stream->avail_in == 0;
}

}  // namespace gamesave
