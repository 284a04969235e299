// The one place the reader inflates a zlib stream (a compressed change form, a data file's
// compressed record): zlib, the system's in the native builds and compiled into the page's module
// in the browser (inflate_zlib.cpp).
#pragma once

#include <cstdint>
#include <span>

#include "inspector/filebytes/little_endian.h"

namespace gamesave {

// Inflates one zlib stream into `out`, which has exactly the size the change form states. True
// only when the stream is sound and inflates to exactly that many bytes.
bool inflateZlib(filebytes::Bytes compressed, std::span<std::uint8_t> out);

}  // namespace gamesave
