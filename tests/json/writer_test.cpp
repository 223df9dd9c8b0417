/*
 * Tests the JSON writing side. append_quoted turns a byte string into a quoted literal.
 * PrettyWriter takes a sequence of begin, key and value calls, or a whole nlohmann::json tree, and
 * lays it out with two-space indents. compact_text renders a tree with no blanks. Every
 * expectation compares the exact bytes produced, including the number forms, member order and
 * escapes shared by the writers.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "json/escape.hpp"
#include "json/writer.hpp"

namespace json = tvk310_exporter::json;

TEST(Escape, OnlyQuoteBackslashAndControlCharacters) {
    struct Case {
        std::string in;
        const char* out;
    };
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {std::string("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
        {"\x1b[0m", R"("\u001b[0m")"},
        {"/ \x7f", "\"/ \x7f\""},
        {"Zkou\xc5\xa1ka \xe2\x9c\x93 \xf0\x9f\x98\x80",
         "\"Zkou\xc5\xa1ka \xe2\x9c\x93 \xf0\x9f\x98\x80\""},
        {"", R"("")"},
    };
    for (const auto& c : cases) {
        std::string out;
        json::append_quoted(out, c.in);
        EXPECT_EQ(out, c.out);
    }
}

TEST(PrettyWriter, NestedLayoutByteForByte) {
    json::PrettyWriter w;
    w.begin_object();
    w.key("a");
    w.integer(-1);
    w.key("list");
    w.begin_array();
    w.begin_object();
    w.key("x");
    w.boolean(true);
    w.end_object();
    w.string("s");
    w.end_array();
    w.key("empty");
    w.begin_array();
    w.end_array();
    w.key("obj");
    w.begin_object();
    w.end_object();
    w.key("n");
    w.null();
    w.key("u");
    w.unsigned_integer(18446744073709551615ull);
    w.key("d");
    w.number(1e2);
    w.end_object();
    // Empty containers stay on one line as [] and {}. Each key is followed by ": ". An integral
    // double keeps ".0" (1e2 prints as 100.0), and the unsigned maximum prints in full.
    EXPECT_EQ(w.str(),
              "{\n"
              "  \"a\": -1,\n"
              "  \"list\": [\n"
              "    {\n"
              "      \"x\": true\n"
              "    },\n"
              "    \"s\"\n"
              "  ],\n"
              "  \"empty\": [],\n"
              "  \"obj\": {},\n"
              "  \"n\": null,\n"
              "  \"u\": 18446744073709551615,\n"
              "  \"d\": 100.0\n"
              "}");
}

TEST(PrettyWriter, ValueTreesInNameOrderWithSharedNumberForm) {
    auto tree = nlohmann::json::parse(R"({"b": 1, "a": [true, "x", 1.50, -3, 1e16], "c": {}})");
    json::PrettyWriter w;
    w.value(tree);
    // value() sorts members by name. The parsed 1.50 prints as 1.5, while 1e16 keeps exponent form
    // instead of growing sixteen zeros.
    EXPECT_EQ(w.str(),
              "{\n"
              "  \"a\": [\n"
              "    true,\n"
              "    \"x\",\n"
              "    1.5,\n"
              "    -3,\n"
              "    1e16\n"
              "  ],\n"
              "  \"b\": 1,\n"
              "  \"c\": {}\n"
              "}");
    json::PrettyWriter scalar;
    // A scalar tree is written on its own, with no newline and with the same escaping as
    // append_quoted.
    scalar.value(nlohmann::json("a\"b"));
    EXPECT_EQ(scalar.str(), R"("a\"b")");
}

TEST(CompactText, NoBlanksSortedMembersSharedEscapes) {
    auto tree = nlohmann::json::parse(R"({"b": [1, 2.0, null], "a": "\u00e9\n", "B": false})");
    // "B" sorts before "a" because the ordering is by byte value. The decoded letter is written as
    // raw UTF-8 while the newline is escaped.
    EXPECT_EQ(json::compact_text(tree), "{\"B\":false,\"a\":\"\xc3\xa9\\n\",\"b\":[1,2.0,null]}");
    EXPECT_EQ(json::compact_text(nlohmann::json(1e-7)), "1e-7");
    EXPECT_EQ(json::compact_text(nlohmann::json(std::int64_t{-9223372036854775807 - 1})),
              "-9223372036854775808");
}
