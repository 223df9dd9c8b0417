/*
 * Tests a strict JSON reader by running it over small texts and comparing one result string per
 * text. any() reads a whole value into an nlohmann::json tree and renders it with compact_text.
 * skip() only checks that one value follows the grammar. Both helpers call finish() after the
 * read, and on any failure they format the reader's error as message plus 1-based line and column.
 * The cases cover grammar faults, number ranges, integer and double kinds, member order, the
 * nesting limit and how positions are counted.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "json/reader.hpp"
#include "json/writer.hpp"

namespace json = tvk310_exporter::json;

namespace {

// Reads one any-value text completely; returns the compact text or "error: msg @line:col".
std::string any(std::string_view text) {
    json::Reader reader(text);
    nlohmann::json value;
    // Because of the short-circuit, finish() runs only after a successful read. It is what rejects
    // anything left after the value, as in "[1] x".
    if (!reader.read_any(value) || !reader.finish()) {
        const auto& e = reader.error();
        return "error: " + e.message + " @" + std::to_string(e.line) + ":" +
               std::to_string(e.column);
    }
    return json::compact_text(value);
}

// Same result format as any(), but skip_value builds no tree, so a success is reported only as
// "ok".
std::string skip(std::string_view text) {
    json::Reader reader(text);
    if (!reader.skip_value() || !reader.finish()) {
        const auto& e = reader.error();
        return "error: " + e.message + " @" + std::to_string(e.line) + ":" +
               std::to_string(e.column);
    }
    return "ok";
}

}  // namespace

TEST(Reader, StrictGrammar) {
    struct Case {
        const char* text;
        const char* result;
    };
    const Case cases[] = {
        {R"( {"a" : [1, -0, 0.5, 1E+2, true, false, null, "x"]} )",
         R"({"a":[1,0,0.5,100.0,true,false,null,"x"]})"},
        {"{\n  \"a\": 1,\n}", "error: trailing comma @3:1"},
        {"[1, 2,]", "error: trailing comma @1:7"},
        {"{a: 1}", "error: key must be a string @1:2"},
        {"// c\n1", "error: expected value @1:1"},
        {"[1 2]", "error: expected `,` or `]` @1:4"},
        {"{\"a\" 1}", "error: expected `:` @1:6"},
        {"{\"a\":1 \"b\":2}", "error: expected `,` or `}` @1:8"},
        {"\"tab\there\"", "error: control character in string @1:5"},
        {"\"a\nb\"", "error: control character in string @1:3"},
        {"01", "error: invalid number @1:2"},
        {"1.", "error: EOF while parsing a value @1:2"},
        {"1.e3", "error: invalid number @1:3"},
        {"-", "error: EOF while parsing a value @1:1"},
        {"+1", "error: expected value @1:1"},
        {".5", "error: expected value @1:1"},
        {"tru", "error: EOF while parsing a value @1:3"},
        {"nul1", "error: expected value @1:4"},
        {"[1] x", "error: trailing characters @1:5"},
        {"{} {}", "error: trailing characters @1:4"},
        {"", "error: EOF while parsing a value @1:0"},
        {"[", "error: EOF while parsing a list @1:1"},
        {"\"abc", "error: EOF while parsing a string @1:4"},
        {R"("\x")", "error: invalid escape @1:3"},
        {R"("\u12g4")", "error: invalid escape @1:6"},
        {R"("\ud800")", "error: lone surrogate in hex escape @1:7"},
        {R"("\udc00x")", "error: lone surrogate in hex escape @1:7"},
        {R"("\ud83d\ude00\u00e9\/")", "\"\xf0\x9f\x98\x80\xc3\xa9/\""},
        {"\"\xff\"", "error: invalid UTF-8 in string @1:2"},
        {"\"\xc0\xaf\"", "error: invalid UTF-8 in string @1:2"},
        {"\"\xed\xa0\x80\"", "error: invalid UTF-8 in string @1:2"},
        {"\"\xe2\x9c\"", "error: invalid UTF-8 in string @1:2"},
        {"1e400", "error: number out of range @1:5"},
        {"-1e400", "error: number out of range @1:6"},
        {"1e-400", "0.0"},
        {"5e-324", "5e-324"},
    };
    // The streamed input labels whichever case fails.
    for (const auto& c : cases) {
        EXPECT_EQ(any(c.text), c.result) << c.text;
    }
}

TEST(Reader, AnyValueKeepsIntegersApartFromDoubles) {
    // The spelling decides the kind. "1.0", "1.00" and "1e2" become doubles and print with a
    // fraction (1.0, 100.0), while "100" stays an integer. Both 64-bit extremes, signed minimum
    // and unsigned maximum, survive exactly.
    EXPECT_EQ(any("[1, 1.0, 1.00, 1e2, 100, -9223372036854775808, 18446744073709551615]"),
              "[1,1.0,1.0,100.0,100,-9223372036854775808,18446744073709551615]");
    // Beyond 64 bits an integer-looking number is held as a double.
    EXPECT_EQ(any("[18446744073709551616, -9223372036854775809]"),
              "[1.8446744073709552e19,-9.223372036854776e18]");
}

TEST(Reader, AnyValueObjectsAreInNameOrderAndTheLastDuplicateWins) {
    // Members are sorted by name at every level. The second "b" replaces the first, so its inner
    // object is what remains.
    EXPECT_EQ(any(R"({"b": 1, "a": 2, "b": {"y": 1, "x": 2}})"), R"({"a":2,"b":{"x":2,"y":1}})");
}

TEST(Reader, NestingOf127IsReadAnd128Fails) {
    // 127 nested lists still read. In the 128-deep text the error is at column 128, the 128th `[`.
    const std::string ok = std::string(127, '[') + std::string(127, ']');
    EXPECT_EQ(any(ok).substr(0, 3), "[[[");
    const std::string deep = std::string(128, '[') + std::string(128, ']');
    EXPECT_EQ(any(deep), "error: recursion limit exceeded @1:128");
}

TEST(Reader, SkippedValuesHaveNoDepthLimitButFollowTheGrammar) {
    std::string deep;
    // This builds 200000 nested containers, far past the 127 levels that read_any allows, and
    // skip_value must still accept them.
    for (int i = 0; i < 100000; ++i) deep += "[{\"k\":";
    deep += "1";
    for (int i = 0; i < 100000; ++i) deep += "}]";
    EXPECT_EQ(skip(deep), "ok");
    EXPECT_EQ(skip(R"({"a": [1, {"b": null}, "s", true], "c": {}})"), "ok");
    // Column 10 is the `]` directly after the comma.
    EXPECT_EQ(skip(R"({"a": [1,]})"), "error: trailing comma @1:10");
    EXPECT_EQ(skip(R"({"a" 1})"), "error: expected `:` @1:6");
    EXPECT_EQ(skip(R"([1 2])"), "error: expected `,` or `]` @1:4");
    EXPECT_EQ(skip(R"({"a": 1])"), "error: expected `,` or `}` @1:8");
    EXPECT_EQ(skip(R"([{"a": 01}])"), "error: invalid number @1:9");
    // The message names what was open at the end. After `[[[` a value was still awaited, while
    // after `[[1` the list was unfinished.
    EXPECT_EQ(skip("[[["), "error: EOF while parsing a value @1:3");
    EXPECT_EQ(skip("[[1"), "error: EOF while parsing a list @1:3");
}

TEST(Reader, LineAndColumnCountBytesOfTheLine) {
    // The column counts bytes, so a two-byte letter before the fault moves it by two.
    EXPECT_EQ(any("[\n  \"\xc3\xa9\",\n  x]"), "error: expected value @3:3");
    EXPECT_EQ(any("\r\n\r\n  [1,\r\n  2,,]"), "error: expected value @4:5");
}
