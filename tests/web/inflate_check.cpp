// The page's inflate seam, called from a test under node as the game-save reader calls it.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "inspector/gamesave/inflate.h"

extern "C" EMSCRIPTEN_KEEPALIVE int inflate_check(const std::uint8_t* compressed,
                                                  std::size_t compressedSize, std::uint8_t* out,
                                                  std::size_t outSize) {
    return gamesave::inflateZlib(filebytes::Bytes(compressed, compressedSize),
                                 std::span<std::uint8_t>(out, outSize))
               ? 1
               : 0;
}
