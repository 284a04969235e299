// What the data-file tests share: a Data folder the simulator laid out, held in memory as the
// readers' own in-memory folder, and the readers' names written out whole for comparing two
// reads.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "inspector/datafiles/game_names.h"
#include "inspector/datafiles/memory_folder.h"
#include "sim/game/game_data_files.h"

namespace datafiles_test {

inline datafiles::MemoryFolder memoryFolder(const sim::DataFolderFiles& files) {
    datafiles::MemoryFolder folder;
    for (const auto& [path, bytes] : files) folder.add(path, bytes);
    return folder;
}

// Eight digits and the closing zero fill the nine characters: 0x800 gives "00000800".
inline std::string hex8(std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// There is no default case, so a compiler can warn when a kind is added; a value outside the
// enumeration gives "?".
inline std::string kindName(datafiles::ProblemKind kind) {
    switch (kind) {
        case datafiles::ProblemKind::fileEnds:
            return "fileEnds";
        case datafiles::ProblemKind::doesNotFit:
            return "doesNotFit";
        case datafiles::ProblemKind::notKnown:
            return "notKnown";
    }
    return "?";
}

// Every field of every form and of the read, one line each.
inline std::string wholeText(const datafiles::GameNames& names) {
    // Two reads are compared by this text, so a field added to the names or forms has to be
    // written here to count in the comparison.
    std::string text = "complete " + std::to_string(names.complete) + "\nlanguage " +
                       names.language + " " + std::to_string(static_cast<int>(names.languageFrom)) +
                       "\n";
    for (const std::string& file : names.missingFiles) text += "missing " + file + "\n";
    for (const std::string& file : names.filesRead) text += "read " + file + "\n";
    for (const std::string& table : names.stringTablesRead) text += "table " + table + "\n";
    for (const auto& [id, form] : names.forms) {
        // Missing and empty stay apart: an enchantment without an amount shows "-", not 0, and the
        // named flag tells an empty name from none.
        text += hex8(id) + " " + datafiles::formKindName(form.kind) + " named " +
                std::to_string(form.named) + " '" + form.name + "' from " + form.nameFrom +
                " edid " + form.editorId + " flags " + hex8(form.effectFlags) + " desc " +
                std::to_string(form.hasDescription) + " '" + form.description + "' ench " +
                hex8(form.enchantment) + " amount " +
                (form.enchantmentAmount ? std::to_string(*form.enchantmentAmount) : "-") +
                " template " + hex8(form.templateItem);
        // std::to_string writes a magnitude with six decimals, 10 as "10.000000", so smaller
        // differences do not show.
        for (const datafiles::GameEffect& e : form.effects)
            text += " effect " + hex8(e.baseEffect) + ":" + std::to_string(e.magnitude) + ":" +
                    std::to_string(e.area) + ":" + std::to_string(e.duration);
        text += "\n";
    }
    for (const datafiles::FileProblem& p : names.problems)
        text += "problem " + p.file + " [" + p.member + "] " + std::to_string(p.offset) + " " +
                kindName(p.kind) + " " + p.text + "\n";
    return text;
}

// The offset of the top group of that label in a plug-in's bytes, found by its header's bytes.
inline std::size_t topGroupOffset(const sim::FileBytes& plugin, const std::string& label) {
    // Tries each byte position instead of following the group sizes, so it still works after a
    // size has been damaged. A group header is 24 bytes: "GRUP", the size, the label at 8 and the
    // type at 12, where four zero bytes mark a top group. The label must have at least four
    // characters.
    for (std::size_t at = 0; at + 24 <= plugin.size(); ++at)
        if (std::equal(plugin.begin() + static_cast<std::ptrdiff_t>(at),
                       plugin.begin() + static_cast<std::ptrdiff_t>(at + 4), "GRUP") &&
            std::equal(plugin.begin() + static_cast<std::ptrdiff_t>(at + 8),
                       plugin.begin() + static_cast<std::ptrdiff_t>(at + 12), label.begin()) &&
            plugin[at + 12] == 0 && plugin[at + 13] == 0 && plugin[at + 14] == 0 &&
            plugin[at + 15] == 0)
            return at;
    // No such group; a caller that adds to the result must ask for one that exists.
    return std::string::npos;
}

// Little-endian: 34 12 00 00 gives 0x1234. Each byte is widened to unsigned first, as a byte from
// 0x80 up, shifted by 24 as an int, would reach the sign bit. Four bytes must be there from `at`.
inline std::uint32_t number32At(const sim::FileBytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
// Writes what number32At reads back. The four bytes must already exist, as nothing is resized.
inline void setNumber32At(sim::FileBytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace datafiles_test
