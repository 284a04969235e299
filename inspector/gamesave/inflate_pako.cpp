// The reader's inflate seam in the page in the browser, on Debian's pako (its inflate-only
// build, which the page carries): emscripten's own zlib is downloaded at build time, and Debian
// ships zlib built for the machine, not as source. Called synchronously: the page has pako
// loaded before the module starts.
#include <emscripten/emscripten.h>

#include "inspector/gamesave/inflate.h"

namespace {

// Sound as the native seam has it: the stream ends, filling exactly the stated size, with no
// bytes left over. pako goes on into a second stream after the first (and skips zero bytes
// after one); its count of bytes read starts again with each, so a count short of the input
// tells that. The inflated bytes go straight into `out`, and stop as soon as they would pass it.
// (Left as written: clang-format would split JavaScript's === in two.)
// clang-format off
EM_JS(int, inflateWithPako, (const std::uint8_t* compressed, std::size_t compressedSize,
                             std::uint8_t* out, std::size_t outSize), {
    const input = HEAPU8.subarray(compressed, compressed + compressedSize);
    let written = 0;
    let inflator;
    try {
        inflator = new pako.Inflate({chunkSize: Math.min(outSize + 1, 1 << 20)});
        inflator.onData = function(chunk) {
            if (written + chunk.length > outSize) throw new RangeError("past the stated size");
            HEAPU8.set(chunk, out + written);
            written += chunk.length;
        };
        inflator.push(input, true);
    } catch (error) {
        return 0;
    }
    const strm = inflator.strm;
    return inflator.ended && inflator.err === 0 && strm.avail_in === 0 &&
           strm.total_in === compressedSize && written === outSize;
});
// clang-format on

}  // namespace

namespace gamesave {

bool inflateZlib(filebytes::Bytes compressed, std::span<std::uint8_t> out) {
    return inflateWithPako(compressed.data(), compressed.size(), out.data(), out.size()) != 0;
}

}  // namespace gamesave
