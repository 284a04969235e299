// Reading sigilward-cosave's two outputs back in the tests: the text report's lines and the
// facts the JSON document holds, so a test can check that both say the same.
#pragma once

#include <nlohmann/json.hpp>

#include <regex>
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

// The first group of every line that matches the pattern whole.
inline std::vector<std::string> matching(const std::string& text, const std::string& pattern) {
    const std::regex line(pattern);
    std::vector<std::string> found;
    for (const std::string& candidate : linesOf(text)) {
        std::smatch match;
        if (std::regex_match(candidate, match, line))
            found.push_back(match.size() > 1 ? match[1].str() : candidate);
    }
    return found;
}

// The text report: "      00  Skyrim.esm", "      form id FF000800  cost ...", "  at byte 97: ...".
inline std::vector<std::string> textDataFiles(const std::string& out) {
    return matching(out, "      [0-9A-F]{2}  (.*)");
}
inline std::vector<std::string> textEntryFormIds(const std::string& out) {
    return matching(out, "      form id ([0-9A-F]{8})  .*");
}
inline std::vector<std::string> textProblems(const std::string& out) {
    return matching(out, "  (at byte [0-9]+: .*)");
}
inline std::vector<std::string> textBlockLines(const std::string& out) {
    return matching(out, " +[0-9]+  at byte [0-9]+ +'.{4}' [0-9A-F]{8}  (.*)");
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
