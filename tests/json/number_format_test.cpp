/*
 * Checks format_double's text for doubles: exact layouts from a table, "null" for infinity and
 * NaN, and a randomized check that finite values read back to the same bits. The table shows the
 * layout rule: magnitudes from 1e-5 up to below 1e16 print in plain notation with at least one
 * fractional digit, others in exponent form, with digits such as 0.30000000000000004 that read
 * back exactly.
 */
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "json/number_format.hpp"

using tvk310_exporter::json::format_double;

TEST(FormatDouble, LayoutTable) {
    struct Case {
        double value;
        const char* text;
    };
    // Boundary pairs: 1e-5 stays plain while 9.5e-6 switches to exponent form, and
    // 9999999999999998.0 stays plain while 1e16 does not.
    const Case cases[] = {
        {12.50, "12.5"},
        {1e2, "100.0"},
        {1e15, "1000000000000000.0"},
        {9999999999999998.0, "9999999999999998.0"},
        {0.0001, "0.0001"},
        {1e-5, "0.00001"},
        {1.5e-5, "0.000015"},
        {9.5e-6, "9.5e-6"},
        {1e16, "1e16"},
        {1.25e16, "1.25e16"},
        {1e-7, "1e-7"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e308"},
        {-2.5, "-2.5"},
        {-1e-7, "-1e-7"},
        {0.1, "0.1"},
        {0.30000000000000004, "0.30000000000000004"},
        {123456.789, "123456.789"},
        {1.0, "1.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1e300, "1e300"},
        {2.2250738585072014e-308, "2.2250738585072014e-308"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_double(c.value), c.text);
    }
}

TEST(FormatDouble, NonFiniteHasNoJsonFormAndIsNull) {
    EXPECT_EQ(format_double(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(format_double(std::numeric_limits<double>::quiet_NaN()), "null");
}

// Random 64-bit patterns reinterpreted as doubles reach every exponent, subnormals included; the
// fixed seed makes a failure repeatable.
TEST(FormatDouble, ReadsBackToTheSameDoubleAcrossMagnitudes) {
    std::mt19937_64 random(12345);
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        const std::string text = format_double(value);
        double back = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(ec, std::errc{}) << text;
        ASSERT_EQ(ptr, text.data() + text.size()) << text;
        // Comparing bytes rather than using == also tells -0.0 from 0.0.
        ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
        ASSERT_EQ(text.find('+'), std::string::npos) << text;
        // Plain notation always has a point; exponent notation never has a leading zero.
        const auto e = text.find('e');
        if (e == std::string::npos) {
            ASSERT_NE(text.find('.'), std::string::npos) << text;
        } else {
            const auto exponent = text.substr(e + 1);
            // So "1e-7" passes, but "1e07" or "1e-07" fails.
            ASSERT_NE(exponent.front(), '0') << text;
            ASSERT_FALSE(exponent.size() > 1 && exponent[0] == '-' && exponent[1] == '0') << text;
        }
    }
}
