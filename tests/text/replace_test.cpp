/*
 * Table-driven checks of three text helpers: split cuts a text at every separator, replace_all
 * substitutes in a single left-to-right pass, and decode_entities turns a fixed set of entities
 * into characters. A failing case prints its input.
 */
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "text/replace.hpp"

namespace tvk310_exporter::text {
namespace {

TEST(Split, PiecesBetweenSeparators) {
    struct Case {
        std::string_view text, separator;
        std::vector<std::string_view> parts;
    };
    const std::vector<Case> cases = {
        {"", "<small>", {""}},
        {"plain", "<small>", {"plain"}},
        {"Z<small>S</small>", "<small>", {"Z", "S</small>"}},
        {"<small>a<small>", "<small>", {"", "a", ""}},  // at both ends: empty pieces
        {"aaa", "aa", {"", "a"}},                       // found left to right, not overlapping
    };
    for (const auto& c : cases) EXPECT_EQ(split(c.text, c.separator), c.parts) << c.text;
}

TEST(ReplaceAll, OnePassLeftToRight) {
    struct Case {
        std::string text;
        std::string_view from, to;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"", "x", "y", ""},
        {"a&QUOT;b&QUOT;", "&QUOT;", "&quot;", "a&quot;b&quot;"},
        {"aaaa", "aa", "a", "aa"},                     // what is put in is not looked at again
        {"a", "a", "aa", "aa"},                        // nor when it holds `from` itself
        {"<sm<small>all>", "<small>", "", "<small>"},  // nor what a removal brings together
        {"x\r\nBANNER\r\ny", "BANNER\r\n", "", "x\r\ny"},
    };
    // Each case is copied because replace_all changes the text in place, and before keeps the
    // input for the failure message.
    for (auto c : cases) {
        const std::string before = c.text;
        replace_all(c.text, c.from, c.to);
        EXPECT_EQ(c.text, c.out) << before;
    }
}

// The cases pin the decoding order: "&amp;amp;amp;" loses two levels of escaping and ends as
// "&amp;", so an ampersand made by decoding can be decoded again, while &#39; and &nbsp; stay as
// written although &#x27; is decoded.
TEST(DecodeEntitiesTest, InItsOrder) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (auto [in, out] :
         {Case{"&amp;lt;", "<"}, Case{"&amp;amp;", "&"}, Case{"a &lt;&gt; b", "a <> b"},
          Case{"&quot;x&quot; &apos;y&apos;", "\"x\" 'y'"}, Case{"dell&#x27;anello", "dell'anello"},
          Case{"&amp;amp;amp;", "&amp;"}, Case{"&#39; &nbsp;", "&#39; &nbsp;"}, Case{"", ""}})
        EXPECT_EQ(decode_entities(in), out) << in;
}

}  // namespace
}  // namespace tvk310_exporter::text
