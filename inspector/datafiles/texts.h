// The data files' texts are bytes: UTF-8 from some tools, else the 8-bit code page of the game's
// language (Windows-1252 for the Western languages, 1251 for Russian, 1250 for Polish, Czech and
// Hungarian). Every name leaves the readers as UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "inspector/gamesave/code_pages.h"

namespace datafiles {

// The code page of the game's language ("German", "russian"); 1252 for any not known.
gamesave::CodePage codePageOfLanguage(std::string_view language);
bool isStrictUtf8(std::string_view bytes);
// As they are when they are UTF-8, else from the code page.
std::string textAsUtf8(std::string_view bytes, gamesave::CodePage codePage);
std::string lowerAscii(std::string_view text);

}  // namespace datafiles
