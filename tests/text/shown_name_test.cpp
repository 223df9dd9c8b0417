#include "text/shown_name.hpp"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text/utf8.hpp"

namespace tvk310_exporter::text {
namespace {

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

TEST(ShownName, HiddenCharactersShowAndBrokenBytesBecomeOneReplacement) {
    struct Case {
        std::string name, shown;
    };
    const std::vector<Case> cases = {
        // What a user may call a file stays as it is.
        {"report.client", "report.client"},
        {"Zákazník Süd – 12 (kopie) ½.cprefs", "Zákazník Süd – 12 (kopie) ½.cprefs"},
        {"a\\b \"c\" <d> & {}.jpg", "a\\b \"c\" <d> & {}.jpg"},
        {"\xF0\x9F\x98\x80.jpg", "\xF0\x9F\x98\x80.jpg"},
        {"", ""},
        // Not UTF-8: one U+FFFD for each maximal ill-formed part.
        {"caf\xE9.client", "caf" + R + ".client"},
        {"\xFF\xFE.jpg", R + R + ".jpg"},
        {"\xE2\x82.jpg", R + ".jpg"},
        {"\xED\xA0\x80.jpg", R + R + R + ".jpg"},  // a surrogate written as UTF-8
        // C0, DEL and C1 controls.
        {"two\nlines.client", "two\\nlines.client"},
        {"a\rb\tc", "a\\rb\\tc"},
        {std::string("nul\0.jpg", 8), "nul\\0.jpg"},
        {"esc\x1b[31mred.jpg", "esc\\u{1b}[31mred.jpg"},
        {"\x01\x1f\x7f", "\\u{1}\\u{1f}\\u{7f}"},
        {"next\xC2\x85line", "next\\u{85}line"},
        {"\xC2\x80\xC2\x9F\xC2\xA0", "\\u{80}\\u{9f}\xC2\xA0"},  // U+00A0 is no control
        // Line and paragraph separators.
        {"a\xE2\x80\xA8"
         "b\xE2\x80\xA9"
         "c",
         "a\\u{2028}b\\u{2029}c"},
        // The bidirectional controls, and their neighbours that are none.
        {"rtl\xE2\x80\xAEgpj.png", "rtl\\u{202e}gpj.png"},
        {"\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C", "\\u{200e}\\u{200f}\\u{61c}"},
        {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD",
         "\\u{202a}\\u{202b}\\u{202c}\\u{202d}"},
        {"\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9",
         "\\u{2066}\\u{2067}\\u{2068}\\u{2069}"},
        {"\xE2\x80\x8D\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA",
         "\xE2\x80\x8D\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA"},
        // Hebrew letters themselves are text: only the controls are shown.
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.jpg", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.jpg"},
    };
    for (const auto& c : cases) {
        const std::string shown = shown_name(c.name);
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_TRUE(is_valid_utf8(shown)) << c.name;
        // A path of the same bytes shows the same.
        EXPECT_EQ(shown_path(std::filesystem::path(c.name)), c.shown) << c.name;
    }
}

TEST(ShownName, APathShowsWhole) {
    EXPECT_EQ(shown_path(std::filesystem::path("/tmp/caf\xE9/new\nreport.pdf")),
              "/tmp/caf" + R + "/new\\nreport.pdf");
    EXPECT_EQ(shown_path(std::filesystem::path("/tmp/rtl\xE2\x80\xAEgpj.png").filename()),
              "rtl\\u{202e}gpj.png");
}

}  // namespace
}  // namespace tvk310_exporter::text
