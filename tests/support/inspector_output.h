// Reading sigilward-cosave's two outputs back in the tests: the text report's lines and the
// facts the JSON document holds, so a test can check that both say the same. Plain string
// work: GCC 12 warns falsely inside std::regex under the sanitizers.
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

// The text report: "      00  Skyrim.esm", "      form id FF000800  cost ...", "  at byte 97: ...".
inline std::vector<std::string> textDataFiles(const std::string& out) {
    std::vector<std::string> names;
    for (const std::string& line : linesOf(out))
        if (line.size() > 10 && startsWith(line, "      ") && std::isxdigit(line[6]) &&
            std::isxdigit(line[7]) && line.compare(8, 2, "  ") == 0)
            names.push_back(line.substr(10));
    return names;
}
inline std::vector<std::string> textEntryFormIds(const std::string& out) {
    std::vector<std::string> ids;
    for (const std::string& line : linesOf(out))
        if (startsWith(line, "      form id ")) ids.push_back(line.substr(14, 8));
    return ids;
}
inline std::vector<std::string> textProblems(const std::string& out) {
    std::vector<std::string> problems;
    for (const std::string& line : linesOf(out))
        if (startsWith(line, "  at byte ")) problems.push_back(line.substr(2));
    return problems;
}
// "   3  at byte 85      'VSMR' 56534D52  Sigilward  1 record, 52 bytes"
inline std::vector<std::string> textBlockLines(const std::string& out) {
    std::vector<std::string> blocks;
    for (const std::string& line : linesOf(out)) {
        const std::size_t number = line.find_first_not_of(' ');
        if (number == std::string::npos || !std::isdigit(line[number])) continue;
        if (line.find("  at byte ", number) != line.find_first_not_of("0123456789", number))
            continue;
        blocks.push_back(line);
    }
    return blocks;
}

inline nlohmann::json parsedJson(const std::string& out) {
    return nlohmann::json::parse(out, nullptr, false);  // a discarded value when it is no JSON
}

inline const nlohmann::json* blockOwnedBy(const nlohmann::json& document, const char* owner) {
    if (!document.contains("blocks")) return nullptr;
    for (const nlohmann::json& block : document["blocks"])
        if (block["owner"] == owner) return &block;
    return nullptr;
}

inline std::vector<std::string> jsonDataFiles(const nlohmann::json& document) {
    const nlohmann::json* block = blockOwnedBy(document, "extender");
    if (block == nullptr) return {};
    for (const nlohmann::json& run : (*block)["records"])
        if (run.contains("dataFiles")) return run["dataFiles"].get<std::vector<std::string>>();
    return {};
}

inline std::vector<std::string> jsonEntryFormIds(const nlohmann::json& document) {
    std::vector<std::string> ids;
    const nlohmann::json* block = blockOwnedBy(document, "sigilward");
    if (block == nullptr) return ids;
    for (const nlohmann::json& record : (*block)["records"])
        for (const nlohmann::json& entry : record["entries"]) ids.push_back(entry["formId"]);
    return ids;
}

inline std::vector<std::string> jsonProblems(const nlohmann::json& document) {
    std::vector<std::string> problems;
    if (!document.contains("problems")) return problems;
    for (const nlohmann::json& problem : document["problems"])
        problems.push_back("at byte " + std::to_string(problem["offset"].get<std::size_t>()) +
                           ": " + problem["text"].get<std::string>());
    return problems;
}

}  // namespace tests
