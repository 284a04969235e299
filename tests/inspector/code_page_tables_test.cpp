// The save's texts as the inspector decodes them, each of the 128 upper bytes of the three code
// pages against glibc's own tables (iconv): an entry typed wrong would show a player the wrong
// letter in an item's name. The bytes glibc leaves unassigned Windows converts to the code
// points of their own values, U+0080 to U+009F, and so does the inspector: those are checked
// apart, and the list of them against glibc too.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "inspector/gamesave/code_pages.h"

namespace {

using gamesave::CodePage;

struct Table {
    CodePage codePage;
    const char* iconvName;
    std::set<std::uint8_t> unassigned;  // by glibc
};

void PrintTo(const Table& t, std::ostream* out) { *out << gamesave::codePageName(t.codePage); }

const Table tables[] = {
    {CodePage::windows1250, "CP1250", {0x81, 0x83, 0x88, 0x90, 0x98}},
    {CodePage::windows1251, "CP1251", {0x98}},
    {CodePage::windows1252, "CP1252", {0x81, 0x8D, 0x8F, 0x90, 0x9D}},
};

// One byte as glibc converts it to UTF-8; none when it calls the byte invalid.
std::optional<std::string> glibcUtf8(iconv_t converter, std::uint8_t byte) {
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inAt = in;
    char* outAt = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);  // a fresh state for each byte
    if (iconv(converter, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1))
        return std::nullopt;
    return std::string(out, outAt);
}

// U+0080 to U+00FF in UTF-8: C2 or C3, then the low six bits.
std::string ownValueUtf8(std::uint8_t byte) {
    return {static_cast<char>(0xC0 | byte >> 6), static_cast<char>(0x80 | (byte & 0x3F))};
}

class CodePageTables : public ::testing::TestWithParam<Table> {
protected:
    void SetUp() override {
        converter_ = iconv_open("UTF-8", GetParam().iconvName);
        ASSERT_NE(converter_, reinterpret_cast<iconv_t>(-1))
            << "glibc has no " << GetParam().iconvName << " (its gconv modules are missing)";
    }
    void TearDown() override {
        if (converter_ != reinterpret_cast<iconv_t>(-1)) iconv_close(converter_);
    }

    iconv_t converter_ = reinterpret_cast<iconv_t>(-1);
};

TEST_P(CodePageTables, EachUpperByteAsGlibcConvertsIt) {
    const Table& t = GetParam();
    std::set<std::uint8_t> unassigned;
    for (unsigned value = 0x80; value <= 0xFF; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        const std::string text(1, static_cast<char>(byte));
        const std::string decoded = gamesave::utf8FromCodePage(text, t.codePage);
        if (const std::optional<std::string> expected = glibcUtf8(converter_, byte)) {
            EXPECT_EQ(decoded, *expected) << "byte " << std::hex << value;
        } else {
            unassigned.insert(byte);
            EXPECT_EQ(decoded, ownValueUtf8(byte)) << "unassigned byte " << std::hex << value;
        }
    }
    EXPECT_EQ(unassigned, t.unassigned);
}

// All 128 in one text, as a name holds them: each decoded on its own, none running into the next.
TEST_P(CodePageTables, TheUpperBytesInOneText) {
    const Table& t = GetParam();
    std::string text, expected;
    for (unsigned value = 0x80; value <= 0xFF; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        text += static_cast<char>(byte);
        expected += glibcUtf8(converter_, byte).value_or(ownValueUtf8(byte));
    }
    EXPECT_EQ(gamesave::utf8FromCodePage("Sword " + text + " end", t.codePage),
              "Sword " + expected + " end");
}

INSTANTIATE_TEST_SUITE_P(ThreeCodePages, CodePageTables, ::testing::ValuesIn(tables),
                         [](const auto& p) { return std::string(p.param.iconvName); });

}  // namespace
