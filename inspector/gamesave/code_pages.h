// The save's texts are bytes in the code page of the game's language, which the save does not
// name: Windows-1252 for the Western European games, 1251 for the Russian, 1250 for the Polish
// and the Czech. One code page is chosen for a whole save from the bytes of its texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gamesave {

enum class CodePage : std::uint16_t {
    windows1250 = 1250,  // Central European: Polish, Czech
    windows1251 = 1251,  // Cyrillic: Russian
    windows1252 = 1252,  // Western European
};

// The code page of that number, when it is one of the three.
std::optional<CodePage> codePageNumbered(unsigned number);
// "Windows-1251".
std::string codePageName(CodePage codePage);

// From the bytes of all of one save's texts:
// - 1251 when three or more bytes from C0 to FF stand in a row in one text: Cyrillic words are
//   made of them, while Western text sets its accented letters between ASCII ones;
// - else 1250 when a byte appears that Western text hardly uses: 8C 8D 8F 9C 9D 9F A3 A5 B3 B9
//   BC BE (in 1250 the letters Ś Ť Ź ś ť ź Ł Ą ł ą Ľ ľ);
// - else 1252, which is also the choice for texts of ASCII alone.
// Czech text without those letters reads as Western (è for č): the user can name the code page.
CodePage chooseCodePage(const std::vector<std::string_view>& texts);

// The text's bytes as UTF-8. A byte the code page leaves unassigned keeps its own value, as
// Windows converts it, so no two texts come out alike that differ in the file.
std::string utf8FromCodePage(std::string_view text, CodePage codePage);

}  // namespace gamesave
