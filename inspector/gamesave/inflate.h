// The one place the reader inflates a compressed change form: zlib in the native builds, and in
// the page in the browser whatever the page provides.
#pragma once

#include <cstdint>
#include <span>

#include "inspector/filebytes/little_endian.h"

namespace gamesave {

// Inflates one zlib stream into `out`, which has exactly the size the change form states. True
// only when the stream is sound and inflates to exactly that many bytes.
bool inflateZlib(filebytes::Bytes compressed, std::span<std::uint8_t> out);

}  // namespace gamesave
