#include "inspector/inspection/file_kind.h"

#include <algorithm>
#include <string_view>

#include "inspector/cosave/format.h"
#include "inspector/filebytes/problems.h"
#include "inspector/gamesave/format.h"

namespace tools {

namespace {

// The signatures the maker's other games begin their saves with.
struct OtherGame {
    std::string_view signature;
    const char* name;
};
constexpr OtherGame otherGames[] = {
    {"FO4_SAVEGAME", "Fallout 4"},
    {"TES4SAVEGAME", "Oblivion"},
    {"FO3SAVEGAME", "Fallout 3 or Fallout: New Vegas"},
};

bool beginsWith(filebytes::Bytes head, std::string_view signature) {
    return head.size() >= signature.size() && filebytes::opensWith(head, signature);
}

}  // namespace

KindOfBytes kindOfBytes(filebytes::Bytes head) {
    if (head.empty()) return {};
    // A file shorter than a signature that holds as much of it is that file cut short.
    if (filebytes::opensWith(head, gamesave::fileSignature)) return {BytesKind::gameSave};
    if (filebytes::opensWith(head, cosave::fileSignature)) return {BytesKind::cosave};
    for (const OtherGame& game : otherGames)
        if (beginsWith(head, game.signature)) return {BytesKind::otherGamesSave, game.name};
    return {BytesKind::stranger};
}

std::string tooLargeText(std::uint64_t size) {
    constexpr std::uint64_t megabyte = 1024 * 1024;
    // Up to the next whole MB, so that a file just over the limit does not read as at it.
    const std::uint64_t megabytes = (size + megabyte - 1) / megabyte;
    return "it is " + std::to_string(megabytes) + " MB; no save of this game is larger than " +
           std::to_string(largestSave / megabyte) + " MB";
}

}  // namespace tools
