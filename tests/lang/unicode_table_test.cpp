// The generated Unicode tables (the Windows build's case mappings and letter class) against ICU,
// code point by code point, and the four languages' letters through both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "json/escape.hpp"
#include "lang/unicode.hpp"
#include "lang/unicode_table.hpp"
#include "text/utf8.hpp"

namespace tvk310_exporter::lang {
namespace {

TEST(UnicodeTable, AgreesWithIcuOnEveryCodePoint) {
    std::vector<std::string> upper, lower, alphanumeric;
    std::size_t upper_mapped = 0, lower_mapped = 0;
    for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        std::string text;
        json::append_utf8(text, cp);
        const std::string up = to_upper_by_table(text), down = to_lower_by_table(text);
        if (up != text) ++upper_mapped;
        if (down != text) ++lower_mapped;
        // ICU in this build.
        if (up != to_upper(text) && upper.size() < 20) upper.push_back(fmt::format("U+{:04X}", cp));
        if (down != to_lower(text) && lower.size() < 20)
            lower.push_back(fmt::format("U+{:04X}", cp));
        if (is_alphanumeric_by_table(cp) != is_alphanumeric(cp) && alphanumeric.size() < 20)
            alphanumeric.push_back(fmt::format("U+{:04X}", cp));
    }
    EXPECT_TRUE(upper.empty()) << fmt::format("{}", fmt::join(upper, " "));
    EXPECT_TRUE(lower.empty()) << fmt::format("{}", fmt::join(lower, " "));
    EXPECT_TRUE(alphanumeric.empty()) << fmt::format("{}", fmt::join(alphanumeric, " "));
    EXPECT_EQ(upper_mapped, detail::UPPER.entries.size());
    EXPECT_EQ(lower_mapped, detail::LOWER.entries.size());
}

// What the search and the file names see of the four languages: both implementations alike.
TEST(UnicodeTable, TheFourLanguagesLetters) {
    struct Case {
        const char* upper;
        const char* lower;
    } cases[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"},
        {"ÄÖÜ", "äöü"},
        {"ÀÈÉÌÍÎÒÓÙÚ", "àèéìíîòóùú"},
        {"ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ", "áčďéěíňóřšťúůýž"},
        {"ELEKTRO NORD 12", "elektro nord 12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(to_lower_by_table(c.upper), c.lower) << c.upper;
        EXPECT_EQ(to_lower(c.upper), c.lower) << c.upper;
        EXPECT_EQ(to_upper_by_table(c.lower), c.upper) << c.lower;
        EXPECT_EQ(to_upper(c.lower), c.upper) << c.lower;
    }
    // German's sharp s: one letter up to two, and back to two small ones.
    EXPECT_EQ(to_upper_by_table("straße"), "STRASSE");
    EXPECT_EQ(to_lower_by_table("STRASSE"), "strasse");
    EXPECT_EQ(to_lower_by_table("ẞ"), to_lower("ẞ"));
    for (const char* letters : {"ßäöüàèéìíîòóùúáčďéěíňóřšťúůýž0123456789", "ÄÖÜẞÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ"}) {
        const std::string text = letters;
        for (std::size_t i = 0; i < text.size();) {
            const auto s = text::next_utf8(text, i);
            const char32_t cp = text::code_point(text.substr(i, s.length));
            i += s.length;
            EXPECT_TRUE(is_alphanumeric_by_table(cp)) << fmt::format("U+{:04X}", std::uint32_t(cp));
        }
    }
    for (char32_t cp : {U' ', U'/', U'\\', U':', U'*', U'?', U'"', U'<', U'>', U'|', U'_'})
        EXPECT_FALSE(is_alphanumeric_by_table(cp)) << std::uint32_t(cp);
}

TEST(UnicodeTable, FullMappingsAndTextsThatAreNoUtf8) {
    struct Case {
        const char* text;
        const char* upper;
    } cases[] = {
        {"straße", "STRASSE"},
        {"\xef\xac\x81le", "FILE"},  // U+FB01 LATIN SMALL LIGATURE FI
        {"\xc5\x89", "\xca\xbcN"},   // U+0149 gives U+02BC U+004E
        {"žluťoučký kůň", "ŽLUŤOUČKÝ KŮŇ"},
        {"i ı", "I I"},                            // no Turkish rule
        {"\xf0\x90\x90\xa8", "\xf0\x90\x90\x80"},  // U+10428 DESERET
        {"", ""},
        // No UTF-8: the bytes stay, only a to z change.
        {"ab\xff\xfe cd", "AB\xff\xfe CD"},
        {"\xc3", "\xc3"},
        {"ä\xed\xa0\x80x", "ä\xed\xa0\x80X"},  // an encoded surrogate
        {"\xc0\xaf", "\xc0\xaf"},              // overlong
    };
    for (const auto& c : cases) EXPECT_EQ(to_upper_by_table(c.text), c.upper) << c.text;
    // The lower case: "İ" keeps its dot as a combining one; no UTF-8 keeps its bytes.
    EXPECT_EQ(to_lower_by_table("\xc4\xb0"), "i\xcc\x87");
    EXPECT_EQ(to_lower_by_table("AB\xff CD"), "ab\xff cd");
    EXPECT_EQ(to_lower("AB\xff CD"), "ab\xff cd");
}

}  // namespace
}  // namespace tvk310_exporter::lang
