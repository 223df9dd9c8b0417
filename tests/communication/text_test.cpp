/*
 * Checks the log's debug forms: quoting escapes quotes, backslashes and control characters while
 * leaving non-ASCII bytes as they are, and byte lists print as bracketed decimals.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "communication/text.hpp"
#include "text/debug_quote.hpp"

namespace tvk310_exporter::communication {
namespace {

TEST(DebugForms, QuoteAndListAsTheLogShowsThem) {
    EXPECT_EQ(text::debug_quoted("a\"b\\c\r\n\t\x04\xC3\xA4"),
              "\"a\\\"b\\\\c\\r\\n\\t\\u{4}\xC3\xA4\"");
    const std::vector<std::uint8_t> ab = {65, 66};
    EXPECT_EQ(debug_bytes(ab), "[65, 66]");
    EXPECT_EQ(debug_bytes({}), "[]");
}

}  // namespace
}  // namespace tvk310_exporter::communication
