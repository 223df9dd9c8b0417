// The generated upper-case table (the Windows build's upper-casing) against ICU, code point by
// code point, and on the texts whose full mapping differs from a simple one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "json/escape.hpp"
#include "lang/upper.hpp"
#include "lang/upper_table.hpp"

namespace tvk310_exporter::lang {
namespace {

TEST(UpperTable, AgreesWithIcuOnEveryCodePoint) {
    std::vector<std::string> differences;
    std::size_t mapped = 0;
    for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        std::string text;
        json::append_utf8(text, cp);
        const std::string by_table = to_upper_by_table(text);
        const std::string by_icu = to_upper(text);  // ICU in this build
        if (by_table != text) ++mapped;
        if (by_table != by_icu && differences.size() < 20)
            differences.push_back(fmt::format("U+{:04X}", cp));
    }
    EXPECT_TRUE(differences.empty()) << fmt::format("{}", fmt::join(differences, " "));
    EXPECT_EQ(mapped, detail::UPPER_ENTRIES.size());
}

TEST(UpperTable, FullMappingsAndTextsThatAreNoUtf8) {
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
}

}  // namespace
}  // namespace tvk310_exporter::lang
