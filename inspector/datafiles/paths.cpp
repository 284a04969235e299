/*
 * Gives paths one comparable form and cuts file names out of them; the cutting works on the path
 * as given, so names keep their case.
 */
#include "inspector/datafiles/paths.h"

namespace datafiles {

std::string pathKey(std::string_view path) {
    std::string key;
    key.reserve(path.size());
    for (const char c : path) {
        if (c == '/' || c == '\\') {
            // Leading and repeated separators are dropped, a trailing one stays: "/Strings//A.txt"
            // becomes "strings\a.txt".
            if (!key.empty() && key.back() != '\\') key += '\\';
        } else if (c >= 'A' && c <= 'Z') {
            key += static_cast<char>(c - 'A' + 'a');
        } else {
            key += c;
        }
    }
    return key;
}

bool samePath(std::string_view a, std::string_view b) { return pathKey(a) == pathKey(b); }

std::string_view fileNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string withoutExtension(std::string_view name) {
    const std::string_view file = fileNameOf(name);
    const std::size_t dot = file.rfind('.');
    return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

}  // namespace datafiles
