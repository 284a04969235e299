// A JSON document written as it goes, indented two spaces a level, strings escaped; its own
// writer rather than a library's, so that the shipped .exe and the WebAssembly build carry no
// code of another project's, and members come in the order the schema documents. Texts from the
// files reach it in UTF-8; any other byte (a path of the Linux file system, say) is taken as
// Latin-1, so the document is always valid UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tools {

class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    // The name of the next member of the object being written.
    void key(std::string_view name);

    void string(std::string_view text);
    void number(std::uint64_t value);
    void integer(std::int64_t value);
    // The shortest digits that read back as the same float; null for what JSON cannot hold.
    void decimal(float value);
    void boolean(bool value);
    void null();

    // A member of the object being written: a flag, a number, a float or a text.
    template <typename T>
    void member(std::string_view name, const T& value) {
        key(name);
        if constexpr (std::is_same_v<T, bool>) {
            boolean(value);
        } else if constexpr (std::is_same_v<T, float>) {
            decimal(value);
        } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>) {
            number(value);
        } else if constexpr (std::is_integral_v<T>) {
            integer(value);
        } else {
            string(value);
        }
    }
    // The same, or null when there is no value.
    template <typename T>
    void member(std::string_view name, const std::optional<T>& value) {
        if (value) {
            member(name, *value);
        } else {
            key(name);
            null();
        }
    }
    void nullMember(std::string_view name) {
        key(name);
        null();
    }

private:
    void beforeValue();
    void open(char bracket);
    void close(char bracket);
    void newLine();

    std::ostream& out_;
    std::vector<bool> levelHasMembers_;  // one per open object or array
    bool afterKey_ = false;
};

// The text as a JSON string, quotes included.
std::string jsonString(std::string_view text);

}  // namespace tools
