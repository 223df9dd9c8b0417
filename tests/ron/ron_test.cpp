/*
 * Tests the ron reader and writer. parse gives either a Value tree or an error carrying a message,
 * a 1-based line and a column. A Value has a kind, name, text, fields, items and entries.
 * required_field and optional_field look up a struct field against an expected struct name. The
 * write_* helpers build compact text that parse reads back unchanged.
 */
#include <string>

#include <gtest/gtest.h>

#include "ron/ron.hpp"
#include "text/utf8.hpp"

namespace tvk310_exporter {
namespace {

using ron::parse;
using ron::Value;
using Kind = Value::Kind;

TEST(RonRead, StructsWithAndWithoutNameBlanksAndComments) {
    struct Case {
        const char* text;
        const char* name;
    };
    // Blanks, line comments, nested block comments, a trailing comma and any number of
    // #![enable(...)] attributes, even with blanks inside them, are skipped; an unnamed struct
    // gives an empty name.
    const Case cases[] = {
        {"(dark_theme:true)", ""},
        {"Config(dark_theme:true)", "Config"},
        {"Config (dark_theme: true,)\n", "Config"},
        {"// leading\n( /* a /* nested */ block */ dark_theme : true // trailing\n)", ""},
        {"\t\r\n(dark_theme:true)\r\n", ""},
        {"#![enable(implicit_some)]\n(dark_theme:true)", ""},
        {"// c\n# ! [ enable ( unwrap_newtypes , implicit_some , ) ] "
         "#![enable(unwrap_variant_newtypes)] Config(dark_theme:true)",
         "Config"},
    };
    for (const auto& c : cases) {
        auto v = parse(c.text);
        ASSERT_TRUE(v.has_value()) << c.text << ": " << v.error().message;
        EXPECT_EQ(v->kind, Kind::Struct) << c.text;
        EXPECT_EQ(v->name, c.name) << c.text;
        ASSERT_EQ(v->fields.size(), 1u) << c.text;
        EXPECT_EQ(v->fields[0].first, "dark_theme");
        EXPECT_EQ(v->fields[0].second.kind, Kind::Bool);
        EXPECT_TRUE(v->fields[0].second.boolean);
    }
}

TEST(RonRead, EveryKindOfValue) {
    auto v = parse(R"((
        s: "a\"b\\c\n\u{e9}\x41",
        raw: r#"x "y" z"#,
        c: '\'',
        n: -12,
        f: 1.5e3,
        none: None,
        some: Some("x"),
        unit: (),
        tuple: (1, "two", false),
        list: [1, 2, 3,],
        map: {"k": 1, 2: [3]},
        nested: Inner(x: Variant, y: Other(1)),
    ))");
    ASSERT_TRUE(v.has_value()) << v.error().message << " at " << v.error().line << ":"
                               << v.error().column;
    ASSERT_EQ(v->fields.size(), 12u);
    const auto& f = v->fields;
    EXPECT_EQ(f[0].second.text,
              "a\"b\\c\n\xC3\xA9"
              "A");
    EXPECT_EQ(f[1].second.text, "x \"y\" z");
    EXPECT_EQ(f[2].second.kind, Kind::Char);
    EXPECT_EQ(f[2].second.text, "'");
    EXPECT_EQ(f[3].second.kind, Kind::Number);
    // Numbers keep their source text, here "-12", and is_float alone marks 1.5e3 as a float.
    EXPECT_EQ(f[3].second.text, "-12");
    EXPECT_FALSE(f[3].second.is_float);
    EXPECT_TRUE(f[4].second.is_float);
    // as_option gives nullptr inside the optional for None, a pointer to the inner value for Some,
    // and an empty optional for anything else.
    EXPECT_EQ(f[5].second.as_option(), std::optional<const Value*>(nullptr));
    auto some = f[6].second.as_option();
    ASSERT_TRUE(some.has_value());
    ASSERT_NE(*some, nullptr);
    EXPECT_EQ((*some)->text, "x");
    // () parses as an empty Tuple, not a separate unit kind.
    EXPECT_EQ(f[7].second.kind, Kind::Tuple);
    EXPECT_TRUE(f[7].second.items.empty());
    EXPECT_EQ(f[8].second.items.size(), 3u);
    EXPECT_EQ(f[9].second.kind, Kind::List);
    EXPECT_EQ(f[9].second.items.size(), 3u);
    EXPECT_EQ(f[10].second.kind, Kind::Map);
    EXPECT_EQ(f[10].second.entries.size(), 2u);
    EXPECT_EQ(f[11].second.name, "Inner");
    // A bare name like Variant is an Identifier, while Other(1) is a value named "Other".
    EXPECT_EQ(f[11].second.fields[0].second.kind, Kind::Identifier);
    EXPECT_EQ(f[11].second.fields[1].second.name, "Other");
    // Neither a string nor an option.
    EXPECT_FALSE(f[0].second.as_option().has_value());
}

TEST(RonRead, MalformedTextFailsWithItsPosition) {
    struct Case {
        const char* text;
        std::size_t line, column;
    };
    // Columns count characters from 1; at end of input the column is one past the last one, so the
    // 16-character "(dark_theme:true" fails at 17. In "(\n dark_theme true)", column 13 is the 't'
    // where ':' was expected.
    const Case cases[] = {
        {"", 1, 1},
        {"(dark_theme:true", 1, 17},
        {"(dark_theme:true))", 1, 18},
        {"(dark_theme:true) x", 1, 19},
        {"(\n dark_theme true)", 2, 13},
        {"(a:\"unclosed)", 1, 14},
        {"(a:\"bad \\q\")", 1, 10},
        {"(a:1 /* open", 1, 13},
        {"(a:[1 2])", 1, 7},
        {"#![enable(no_such)](a:1)", 1, 11},
        {"#![enable()](a:1)", 1, 11},
        {"#![allow(implicit_some)](a:1)", 1, 4},
        {"#[enable(implicit_some)](a:1)", 1, 2},
        {"#![enable(implicit_some)(a:1)", 1, 25},
    };
    for (const auto& c : cases) {
        auto v = parse(c.text);
        ASSERT_FALSE(v.has_value()) << c.text;
        EXPECT_EQ(v.error().line, c.line) << c.text << ": " << v.error().message;
        EXPECT_EQ(v.error().column, c.column) << c.text << ": " << v.error().message;
    }
}

// The message goes into the log as it is, so it must be UTF-8 whatever the file holds.
TEST(RonRead, AnUnexpectedCharacterIsQuotedNotCopiedRaw) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF(dark_theme:true)", "Unexpected character \"\xEF\xBB\xBF\" (U+FEFF)"},
        {"(dark_theme:\0)"s, "Unexpected character \"\\u0000\""},
        {"(dark_theme:\x01)", "Unexpected character \"\\u0001\""},
        {"(dark_theme:\xEF)", "Unexpected byte 0xEF"},
        {"(dark_theme:\xC3\xA9)", "Unexpected character \"\xC3\xA9\" (U+00E9)"},
        {"(dark_theme:\xF0\x9F\x98\x80)", "Unexpected character \"\xF0\x9F\x98\x80\" (U+1F600)"},
        {"(dark_theme:@)", "Unexpected character \"@\""},
    };
    for (const auto& c : cases) {
        auto v = parse(c.text);
        ASSERT_FALSE(v.has_value()) << c.text;
        EXPECT_EQ(v.error().message, c.message);
        EXPECT_EQ(v.error().message.find('\0'), std::string::npos);
        EXPECT_TRUE(text::is_valid_utf8(v.error().message)) << v.error().message;
    }
}

TEST(RonRead, DeepNestingIsRefusedInsteadOfExhaustingTheStack) {
    // 100000 open brackets must give an error rather than a crash, while 50 balanced levels parse,
    // so the depth limit lies between the two.
    std::string deep(100000, '[');
    EXPECT_FALSE(parse(deep).has_value());
    std::string ok = std::string(50, '[') + std::string(50, ']');
    EXPECT_TRUE(parse(ok).has_value());
}

// An unnamed struct matches any expected name, but a named one only its own. A required field must
// appear exactly once; an optional field may be absent, which gives nullptr. A duplicate, or a
// value that is not a struct, fails both.
TEST(RonFields, RequiredOnceOptionalAtMostOnceNameMustMatch) {
    auto once = parse("(a:1,b:2)");
    auto twice = parse("(a:1,a:2)");
    auto named = parse("Other(a:1)");
    auto empty = parse("()");
    ASSERT_TRUE(once && twice && named && empty);

    auto a = ron::required_field(*once, "Rec", "a");
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ((*a)->text, "1");
    EXPECT_FALSE(ron::required_field(*once, "Rec", "c").has_value());
    EXPECT_FALSE(ron::required_field(*twice, "Rec", "a").has_value());
    EXPECT_FALSE(ron::optional_field(*twice, "Rec", "a").has_value());
    auto absent = ron::optional_field(*once, "Rec", "c");
    ASSERT_TRUE(absent.has_value());
    EXPECT_EQ(*absent, nullptr);
    EXPECT_FALSE(ron::required_field(*named, "Rec", "a").has_value());
    EXPECT_TRUE(ron::required_field(*named, "Other", "a").has_value());
    auto in_empty = ron::optional_field(*empty, "Rec", "a");
    ASSERT_TRUE(in_empty.has_value());
    EXPECT_EQ(*in_empty, nullptr);
    auto list = parse("[1]");
    EXPECT_FALSE(ron::optional_field(*list, "Rec", "a").has_value());
}

TEST(RonWrite, CompactTextReadsBackTheSameValues) {
    // The string holds each character the writer must escape, plus raw UTF-8 that it copies
    // unchanged.
    const std::string tricky = "line\nbreak \"quoted\" back\\slash\ttab\x01 \xC3\xA9";
    std::string text = ron::write_struct({
        {"client", ron::write_string(tricky)},
        {"flag", ron::write_bool(false)},
        {"none", ron::write_optional_string(std::nullopt)},
        {"some", ron::write_optional_string("f.cprefs")},
    });
    EXPECT_EQ(text,
              "(client:\"line\\nbreak \\\"quoted\\\" back\\\\slash\\ttab\\u{1} \xC3\xA9\","
              "flag:false,none:None,some:Some(\"f.cprefs\"))");
    auto v = parse(text);
    ASSERT_TRUE(v.has_value()) << v.error().message;
    EXPECT_EQ(v->fields[0].second.text, tricky);
    EXPECT_FALSE(v->fields[1].second.boolean);
    EXPECT_EQ(v->fields[2].second.as_option(), std::optional<const Value*>(nullptr));
    EXPECT_EQ((*v->fields[3].second.as_option())->text, "f.cprefs");
}

}  // namespace
}  // namespace tvk310_exporter
