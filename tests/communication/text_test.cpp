#include <gtest/gtest.h>

#include "communication/text.hpp"

namespace tvk310_exporter::communication {
namespace {

std::string decode(std::string_view bytes) {
    return decode_utf8_lossy(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

TEST(DecodeUtf8Lossy, OneReplacementPerMaximalInvalidSubpart) {
    struct Case {
        std::string bytes, text;
    };
    const std::vector<Case> cases = {
        {"abc\x04", "abc\x04"},
        {"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"\xFF", R},
        {"\xC3(", R + "("},
        {"\xE2\x82", R},                   // cut short at the end
        {"\xE2\x82(", R + "("},
        {"\xF0\x9F\x98", R},
        {"\xED\xA0\x80", R + R + R},       // a surrogate
        {"\xC0\xAF", R + R},               // overlong
        {"\xE0\x80\x80", R + R + R},       // overlong
        {"\xF4\x90\x80\x80", R + R + R + R},  // above U+10FFFF
        // The Unicode standard's own example.
        {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         "a" + R + R + R + "b" + R + "c" + R + R + "d"},
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.bytes), c.text) << c.text;
}

TEST(DebugForms, QuoteAndListAsTheLogShowsThem) {
    EXPECT_EQ(debug_quoted("a\"b\\c\r\n\t\x04\xC3\xA4"), "\"a\\\"b\\\\c\\r\\n\\t\\u{4}\xC3\xA4\"");
    const std::vector<std::uint8_t> ab = {65, 66};
    EXPECT_EQ(debug_bytes(ab), "[65, 66]");
    EXPECT_EQ(debug_bytes({}), "[]");
}

}  // namespace
}  // namespace tvk310_exporter::communication
