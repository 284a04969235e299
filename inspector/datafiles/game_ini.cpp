/*
 * Reads three settings from the text of an ini and turns the two archive settings into one ordered
 * list of names. readGameIni converts the whole text to UTF-8, then goes through it line by line,
 * remembering the current section. A setting that does not occur stays unset, and iniArchives puts
 * the built-in list in its place; defaultArchives is the same path with nothing set.
 */
#include "inspector/datafiles/game_ini.h"

#include <string_view>

#include "inspector/datafiles/texts.h"

namespace datafiles {

namespace {

constexpr std::string_view defaultList =
    "Skyrim - Misc.bsa, Skyrim - Shaders.bsa, Skyrim - Textures.bsa, Skyrim - Interface.bsa, "
    "Skyrim - Animations.bsa, Skyrim - Meshes.bsa, Skyrim - Sounds.bsa";
constexpr std::string_view defaultList2 = "Skyrim - Voices.bsa, Skyrim - VoicesExtra.bsa";

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> splitList(std::string_view list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // Commas separate the names and empty pieces are dropped: "a.bsa, ,b.bsa" gives two names, and
    // an empty list gives none.
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string_view::npos) comma = list.size();
        const std::string_view name = trimmed(list.substr(start, comma - start));
        if (!name.empty()) names.emplace_back(name);
        start = comma + 1;
    }
    return names;
}

}  // namespace

GameIni readGameIni(filebytes::Bytes bytes) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A byte order mark left in place would stick to the first line, and a section header there
    // would no longer begin with '['.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const std::string utf8 = textAsUtf8(text, gamesave::CodePage::windows1252);
    GameIni ini;
    std::string section;
    std::size_t start = 0;
    while (start < utf8.size()) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string::npos) end = utf8.size();
        const std::string_view line = trimmed(std::string_view(utf8).substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // For "[General]" the bracket is at 8, so 7 characters are taken from position 1.
            // Without a closing bracket the rest of the line is the section name.
            section = lowerAscii(trimmed(line.substr(
                1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string key = lowerAscii(trimmed(line.substr(0, equals)));
        const std::string value(trimmed(line.substr(equals + 1)));
        // A repeated key overwrites the earlier value. A key with nothing after '=' sets an empty
        // string, which is not the same as unset.
        if (section == "general" && key == "slanguage") ini.language = value;
        if (section == "archive" && key == "sresourcearchivelist") ini.archiveList = value;
        if (section == "archive" && key == "sresourcearchivelist2") ini.archiveList2 = value;
    }
    return ini;
}

std::vector<std::string> iniArchives(const GameIni& ini) {
    // The default stands in only for an unset list; one that is set but empty adds no archives.
    std::vector<std::string> names = splitList(ini.archiveList.value_or(std::string(defaultList)));
    const std::vector<std::string> second =
        splitList(ini.archiveList2.value_or(std::string(defaultList2)));
    names.insert(names.end(), second.begin(), second.end());
    return names;
}

std::vector<std::string> defaultArchives() { return iniArchives(GameIni{}); }

}  // namespace datafiles
