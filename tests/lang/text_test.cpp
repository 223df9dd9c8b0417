// Markup escaping, small print, reference decoding, upper-casing and the language codes.
#include <clocale>
#include <string>

#include <gtest/gtest.h>

#include "lang/lookup.hpp"
#include "lang/text.hpp"
#include "lang/unicode.hpp"

namespace lang = tvk310_exporter::lang;

// Only &, <, >, " and ' are replaced, the apostrophe as &#x27;; tabs, control bytes and non-ASCII
// text pass unchanged.
TEST(EscapeMarkup, ReplacesExactlyTheFiveSpecialCharacters) {
    EXPECT_EQ(lang::escape_markup(R"(a"b&c'd<e>f)"), "a&quot;b&amp;c&#x27;d&lt;e&gt;f");
    // Control characters and everything else stay as they are.
    EXPECT_EQ(lang::escape_markup("tab\there\x01 ä €"), "tab\there\x01 ä €");
    EXPECT_EQ(lang::escape_markup(""), "");
}

// Each "\/" pair toggles small print: the first opens <small> and the next closes it. An odd count
// is closed at the end, so "odd\/" gives an empty small element. The rest is escaped, and a lone
// backslash or slash stays as it is: in "\//" the pair closes and the slash after it is literal.
TEST(DbTextToMarkup, SmallPrintToggles) {
    struct Case {
        const char* stored;
        const char* markup;
    };
    const Case cases[] = {
        {"R\\/INS\\/ RAMP", "R<small>INS</small> RAMP"},
        {"kV\\/DC", "kV<small>DC</small>"},
        {"a<b", "a&lt;b"},
        {"odd\\/", "odd<small></small>"},
        {"even\\/x\\/", "even<small>x</small>"},
        {"\\/start", "<small>start</small>"},
        {"", ""},
        {"R\\/PE\\/ & \"x\"", "R<small>PE</small> &amp; &quot;x&quot;"},
        {"L\\/1\\//L\\/2\\//L\\/3\\//N", "L<small>1</small>/L<small>2</small>/L<small>3</small>/N"},
        {"a\\b/c", "a\\b/c"},
    };
    for (const auto& c : cases) EXPECT_EQ(lang::db_text_to_markup(c.stored), c.markup) << c.stored;
}

// Named references follow the HTML5 names, including upper-case spellings and names that stand for
// two code points; numeric references are decimal or hex with a lower-case x. Decoding is a single
// pass, so "&amp;amp;" gives "&amp;".
TEST(DecodeCharacterReferences, DecodesNamedAndNumericReferences) {
    struct Case {
        const char* text;
        const char* decoded;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"&amp;&lt;&gt;&quot;&#x27;", "&<>\"'"},
        {"A&amp;amp;B", "A&amp;B"},
        {"&QUOT;&AMP;", "\"&"},  // upper-case spellings are HTML5 names too
        {"&Omega;&ohm;&check;", "ΩΩ✓"},
        {"&CounterClockwiseContourIntegral;", "∳"},
        {"&NotEqualTilde;", "≂̸"},  // a name that stands for two code points
        {"&#65;&#x42;&#x1F600;", "AB😀"},
        {"&#x10FFFF;", "\U0010FFFF"},
    };
    for (const auto& c : cases) {
        auto decoded = lang::decode_character_references(c.text);
        ASSERT_TRUE(decoded) << c.text;
        EXPECT_EQ(*decoded, c.decoded) << c.text;
    }
}

// Any ampersand that begins no complete reference makes the whole text fail, even after a valid
// one. Examples are a missing ';', an upper-case X, an empty number, an unknown name, zero, a
// surrogate, a value above U+10FFFF, overflowing digits and a blank before ';'.
TEST(DecodeCharacterReferences, RejectsAmpersandsThatBeginNoReference) {
    for (const char* text :
         {"A & B", "&", "&amp", "&#X41;", "&#;", "&#x;", "&nosuchname;", "&#0;", "&#xD800;",
          "&#x110000;", "&#99999999999999999999;", "x&;y", "&amp ;", "ok &amp; then & not"})
        EXPECT_FALSE(lang::decode_character_references(text)) << text;
}

// Full case mapping can change the length: ß becomes SS and the ligature becomes FI. The result
// must not depend on the C locale, and locales that are not installed are skipped.
TEST(UpperCase, FullUnicodeMappingIndependentOfTheLocale) {
    struct Case {
        const char* text;
        const char* upper;
    };
    const Case cases[] = {
        {"not_specified", "NOT_SPECIFIED"},
        {"straße", "STRASSE"},
        {"čeština ěščřžýáíé", "ČEŠTINA ĚŠČŘŽÝÁÍÉ"},
        {"ﬁ", "FI"},
        {"istanbul", "ISTANBUL"},
        {"", ""},
    };
    // A Turkish locale would turn "i" into a dotted capital if the mapping followed it.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied because the string returned by setlocale may be overwritten by the next setlocale
    // call, which would lose the locale to restore.
    const std::string saved = previous ? previous : "C";
    for (const char* locale : {"C", "C.UTF-8", "tr_TR.UTF-8", "de_DE.UTF-8"}) {
        if (std::setlocale(LC_ALL, locale) == nullptr) continue;
        for (const auto& c : cases) EXPECT_EQ(lang::to_upper(c.text), c.upper) << locale;
    }
    std::setlocale(LC_ALL, saved.c_str());
}

// Bytes that are not valid UTF-8, including a lone lead byte, are kept as they are, while the
// ASCII letters around them are still upper-cased.
TEST(UpperCase, InvalidUtf8KeepsItsBytesAndUpperCasesAscii) {
    EXPECT_EQ(lang::to_upper("ab\xff\xfe cd"), "AB\xff\xfe CD");
    EXPECT_EQ(lang::to_upper("\xc3"), "\xc3");
}

TEST(UpperCase, AsciiOnlyLeavesOtherLetters) {
    EXPECT_EQ(lang::to_upper_ascii("t_memory äß"), "T_MEMORY äß");
}

// Each code parses back to its language, and the fmt formatter prints the same code.
TEST(LanguageCode, RoundTripsTheFourCodes) {
    using lang::Language;
    for (Language l : {Language::ENG, Language::GER, Language::ITA, Language::CZE}) {
        auto parsed = Language::from_code(l.code());
        ASSERT_TRUE(parsed);
        EXPECT_EQ(*parsed, l);
        EXPECT_EQ(fmt::format("{}", l), l.code());
    }
    EXPECT_EQ(Language(Language::ENG).code(), "ENG");
    EXPECT_EQ(Language(Language::CZE).code(), "CZE");
    EXPECT_EQ(static_cast<int>(Language::ITA), 2);
}

TEST(LanguageCode, RejectsOtherTexts) {
    using lang::Language;
    // Codes are matched exactly: case, length and trailing blanks count, and the error text ends
    // with the rejected input.
    for (const char* code : {"eng", "DE", "", "ENG ", "FRA"}) {
        auto parsed = Language::from_code(code);
        ASSERT_FALSE(parsed) << code;
        EXPECT_EQ(parsed.error(), std::string("not implemented: Unknown language ") + code);
    }
}
