// Paths in the Data folder are compared as Windows compares them: the case of ASCII letters does
// not count, and '/' and '\' both part folders. The game's own names are ASCII; a mod's may not
// be, and its non-ASCII letters are compared as they are.
#pragma once

#include <string>
#include <string_view>

namespace datafiles {

// Lower-case ASCII, '\' for '/', no leading separator: the key two equal paths share.
std::string pathKey(std::string_view path);
bool samePath(std::string_view a, std::string_view b);
// "Dawnguard.esm" -> "Dawnguard"; "Strings/A.B.STRINGS" -> "A.B".
std::string withoutExtension(std::string_view name);
// The part after the last folder separator.
std::string_view fileNameOf(std::string_view path);

}  // namespace datafiles
