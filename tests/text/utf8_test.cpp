#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text/utf8.hpp"

namespace tvk310_exporter::text {
namespace {

std::string decode(std::string_view bytes) {
    return decode_utf8_lossy(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

TEST(Utf8, OneReplacementPerMaximalInvalidSubpart) {
    struct Case {
        std::string bytes, text;
    };
    const std::vector<Case> cases = {
        {"abc\x04", "abc\x04"},
        {"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"\xFF", R},
        {"\xC3(", R + "("},
        {"\xE2\x82", R},  // cut short at the end
        {"\xE2\x82(", R + "("},
        {"\xF0\x9F\x98", R},
        {"\xED\xA0\x80", R + R + R},          // a surrogate
        {"\xC0\xAF", R + R},                  // overlong
        {"\xE0\x80\x80", R + R + R},          // overlong
        {"\xF4\x90\x80\x80", R + R + R + R},  // above U+10FFFF
        // The Unicode standard's own example.
        {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         "a" + R + R + R + "b" + R + "c" + R + R + "d"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decode(c.bytes), c.text) << c.text;
        // Well-formed exactly when nothing had to be replaced (no case holds U+FFFD itself).
        EXPECT_EQ(is_valid_utf8(c.bytes), c.bytes == c.text) << c.text;
    }
}

// The check runs over eight ASCII bytes at a time: a fault just after, inside or across such a
// word must still be found.
TEST(Utf8, FaultsAroundTheAsciiWordsAreFound) {
    const std::string ascii = "0123456789abcdefg";  // 17 bytes: two words and one more
    for (std::size_t at = 0; at <= ascii.size(); ++at) {
        const auto with = [&](std::string_view piece) {
            return ascii.substr(0, at) + std::string(piece) + ascii.substr(at);
        };
        EXPECT_TRUE(is_valid_utf8(with("\xC3\xA4"))) << at;
        EXPECT_FALSE(is_valid_utf8(with("\xC3"))) << at;
        EXPECT_FALSE(is_valid_utf8(with("\xED\xA0\x80"))) << at;  // a surrogate
    }
    EXPECT_FALSE(is_valid_utf8(ascii + "\xF0\x9F\x98"));  // cut short at the end
}

// A cut that would fall inside a character leaves the whole character out.
TEST(Utf8, PrefixEndsAtACharacterBoundary) {
    struct Case {
        std::string text;
        std::size_t max;
        std::string prefix;
    };
    const std::vector<Case> cases = {
        {"abc", 2, "ab"},
        {"abc", 9, "abc"},
        {"a\xC5\x99", 2, "a"},  // inside "ř"
        {"a\xC5\x99", 3, "a\xC5\x99"},
        {"\xF0\x9F\x98\x80x", 3, ""},  // inside a four-byte character
        {"\xF0\x9F\x98\x80x", 4, "\xF0\x9F\x98\x80"},
        {"a\xFF"
         "b",
         2, "a\xFF"},  // an invalid byte counts as one
        {"", 5, ""},
        {"abc", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8_prefix(c.text, c.max), c.prefix) << c.text;
}

TEST(Utf8, EmptyAndPlainTextsAreWellFormed) {
    EXPECT_TRUE(is_valid_utf8(""));
    EXPECT_TRUE(is_valid_utf8("(dark_theme:true)"));
    EXPECT_EQ(decode(""), "");
}

}  // namespace
}  // namespace tvk310_exporter::text
