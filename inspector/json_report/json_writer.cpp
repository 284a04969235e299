/*
 * Streams a JSON document to an ostream as the calls come, remembering one flag for each open
 * object or array and whether a key still waits for its value. Keys, values and opening brackets
 * first go through beforeValue, which writes the comma and line break, so callers supply no
 * separators. They must follow a key with one value and match each opening with its closing. Texts
 * pass through jsonString, which keeps whole UTF-8 sequences and escapes stray bytes.
 */
#include "inspector/json_report/json_writer.h"

#include <cmath>

#include "inspector/filebytes/hex.h"
#include "inspector/wording/number_text.h"

namespace tools {

namespace {

// The length of the well-formed UTF-8 sequence at `at`, 0 when there is none.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    std::uint32_t lowest = 0;
    // C0 and C1 could begin only overlong forms of ASCII, and a lead above F4 would pass 10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    // Keeps the lead's payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for 4. C3 A9 gives 3,
    // then 3 << 6 | 0x29 = 0xE9.
    std::uint32_t point = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        point = point << 6 | (byte(at + i) & 0x3F);
    }
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    // `lowest` turns down overlong forms: E0 80 80 decodes to 0, below 0x800.
    return point >= lowest && point <= 0x10FFFF && !surrogate ? length : 0;
}

// The value must be below 0x100, since the first two of the four digits are fixed.
void appendEscape(std::string& out, unsigned value) {
    out += "\\u00";
    out += filebytes::hex(value, 2, filebytes::Digits::lower);
}

}  // namespace

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            appendEscape(out, byte);
        } else if (byte >= 0x80) {
            if (const std::size_t length = utf8SequenceLength(text, at); length != 0) {
                out.append(text.substr(at, length));
                at += length;
                continue;
            }
            appendEscape(out, byte);  // Latin-1: the code point is the byte
        } else {
            out += static_cast<char>(byte);
        }
        ++at;
    }
    return out + "\"";
}

void JsonWriter::newLine() { out_ << '\n' << std::string(2 * levelHasMembers_.size(), ' '); }

void JsonWriter::beforeValue() {
    // key() has already written the separator, so its value stays on the same line.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levelHasMembers_.empty()) return;
    if (levelHasMembers_.back()) out_ << ',';
    levelHasMembers_.back() = true;
    newLine();
}

void JsonWriter::key(std::string_view name) {
    beforeValue();
    out_ << jsonString(name) << ": ";
    afterKey_ = true;
}

void JsonWriter::open(char bracket) {
    beforeValue();
    out_ << bracket;
    levelHasMembers_.push_back(false);
}

void JsonWriter::close(char bracket) {
    const bool hadMembers = levelHasMembers_.back();
    // Popped before newLine so that the bracket is indented as its parent's members are; an empty
    // object stays "{}".
    levelHasMembers_.pop_back();
    if (hadMembers) newLine();
    out_ << bracket;
    if (levelHasMembers_.empty()) out_ << '\n';
}

void JsonWriter::string(std::string_view text) {
    beforeValue();
    out_ << jsonString(text);
}

void JsonWriter::number(std::uint64_t value) {
    beforeValue();
    out_ << value;
}

void JsonWriter::integer(std::int64_t value) {
    beforeValue();
    out_ << value;
}

void JsonWriter::decimal(float value) {
    // null() calls beforeValue itself, so this must come before the call below, or an array would
    // get two commas.
    if (!std::isfinite(value)) {
        null();
        return;
    }
    beforeValue();
    out_ << floatText(value);
}

void JsonWriter::boolean(bool value) {
    beforeValue();
    out_ << (value ? "true" : "false");
}

void JsonWriter::null() {
    beforeValue();
    out_ << "null";
}

}  // namespace tools
