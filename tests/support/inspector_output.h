// Reading sigilward-cosave's output back in the tests: the facts its JSON document (schema 1,
// docs/inspector.md) holds, and the few lines of the text report a test looks at by their own
// form: the problems at their bytes and, behind --details, the data files by index. The rest of
// the text's layout is checked whole against the expected reports. Plain string work: GCC 12
// warns falsely inside std::regex under the sanitizers.
#pragma once

#include <nlohmann/json.hpp>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace tests {

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline bool startsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

// The text with each run of blanks and line ends one space: the report breaks its prose into
// lines, and a sentence is looked for whole.
inline std::string oneSpaced(const std::string& text) {
    std::string spaced;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n';
        if (!blank || spaced.empty() || spaced.back() != ' ') spaced += blank ? ' ' : c;
    }
    return spaced;
}

// "    at byte 97: expected ..." under a file's problems, as "at byte 97: expected ...".
inline std::vector<std::string> textProblems(const std::string& out) {
    std::vector<std::string> problems;
    for (const std::string& line : linesOf(out))
        if (startsWith(line, "    at byte ")) problems.push_back(line.substr(4));
    return problems;
}

// Behind --details, a data-file list's "      00  Skyrim.esm": the names.
inline std::vector<std::string> textDataFiles(const std::string& out) {
    std::vector<std::string> names;
    for (const std::string& line : linesOf(out))
        if (line.size() > 10 && startsWith(line, "      ") && std::isxdigit(line[6]) &&
            std::isxdigit(line[7]) && line.compare(8, 2, "  ") == 0)
            names.push_back(line.substr(10));
    return names;
}

inline nlohmann::json parsedJson(const std::string& out) {
    return nlohmann::json::parse(out, nullptr, false);  // a discarded value when it is no JSON
}

inline const nlohmann::json* blockOwnedBy(const nlohmann::json& document, const char* owner) {
    const nlohmann::json& cosave = document["cosave"];
    if (!cosave.contains("blocks")) return nullptr;
    for (const nlohmann::json& block : cosave["blocks"])
        if (block["owner"] == owner) return &block;
    return nullptr;
}

// The names of the extender's 'MODS' record as far as it was read.
inline std::vector<std::string> jsonDataFiles(const nlohmann::json& document) {
    const nlohmann::json* block = blockOwnedBy(document, "extender");
    if (block == nullptr) return {};
    for (const nlohmann::json& run : (*block)["records"])
        if (run.contains("dataFiles")) return run["dataFiles"].get<std::vector<std::string>>();
    return {};
}

// The form ids of Sigilward's entries, in file order.
inline std::vector<std::string> jsonEntryFormIds(const nlohmann::json& document) {
    std::vector<std::string> ids;
    const nlohmann::json* block = blockOwnedBy(document, "sigilward");
    if (block == nullptr) return ids;
    for (const nlohmann::json& record : (*block)["records"])
        for (const nlohmann::json& entry : record["entries"]) ids.push_back(entry["formId"]);
    return ids;
}

// One file's problems ("gameSave" or "cosave") as the text report writes them.
inline std::vector<std::string> jsonProblems(const nlohmann::json& document, const char* file) {
    std::vector<std::string> problems;
    if (!document.contains("problems")) return problems;
    for (const nlohmann::json& problem : document["problems"])
        if (problem["file"] == file)
            problems.push_back("at byte " + std::to_string(problem["offset"].get<std::size_t>()) +
                               ": " + problem["text"].get<std::string>());
    return problems;
}

// The enchantment of that form id in the document's list, or null.
inline const nlohmann::json* jsonEnchantment(const nlohmann::json& document,
                                             const std::string& formId) {
    if (!document["enchantments"].is_array()) return nullptr;
    for (const nlohmann::json& enchantment : document["enchantments"])
        if (enchantment["formId"] == formId) return &enchantment;
    return nullptr;
}

}  // namespace tests
