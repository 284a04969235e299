// A JSON document written as it goes, indented two spaces a level, strings escaped. Strings are
// bytes from a file: well-formed UTF-8 passes as it is, any other byte is taken as Latin-1, so
// the document is always valid UTF-8 whatever the names in the file hold.
#pragma once

#include <cstdint>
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
    // The shortest digits that read back as the same float; null for what JSON cannot hold.
    void decimal(float value);
    void boolean(bool value);
    void null();

    // A member of the object being written: a flag, an unsigned number, a float or a text.
    template <typename T>
    void member(std::string_view name, const T& value) {
        key(name);
        if constexpr (std::is_same_v<T, bool>) {
            boolean(value);
        } else if constexpr (std::is_same_v<T, float>) {
            decimal(value);
        } else if constexpr (std::is_integral_v<T>) {
            static_assert(std::is_unsigned_v<T>);
            number(value);
        } else {
            string(value);
        }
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
