// The save's texts as UTF-8: the game writes them in the code page of its language.
#pragma once

#include <string>

#include "inspector/filebytes/little_endian.h"

namespace gamesave {

// The text's bytes as UTF-8, read as Windows-1252.
std::string utf8FromWindows1252(filebytes::Bytes text);

}  // namespace gamesave
