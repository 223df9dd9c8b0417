/*
 * Turns a double into JSON number text. append_double takes the shortest round-trip digits that
 * std::to_chars writes in scientific form and splits them into a sign, a digit string and a
 * decimal exponent. It then lays them out in plain or exponent notation, and format_double returns
 * the same text as a new string.
 */
#include "json/number_format.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace tvk310_exporter::json {

void append_double(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // Zero is handled on its own so that its sign survives and it gets the ".0" suffix.
    if (value == 0.0) {
        out += std::signbit(value) ? "-0.0" : "0.0";
        return;
    }
    // The shortest round-trip digits in scientific form, e.g. "-1.25e+01"; we lay them out.
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    (void)ec;  // 64 bytes always suffice for a double
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    if (text.front() == '-') {
        out += '-';
        text.remove_prefix(1);
    }
    const auto e_pos = text.find('e');
    std::string digits;
    digits.reserve(17);
    for (char c : text.substr(0, e_pos)) {
        if (c != '.') digits += c;
    }
    int exponent = 0;
    std::string_view exp_text = text.substr(e_pos + 1);
    // from_chars for integers does not accept a leading plus sign.
    if (exp_text.front() == '+') exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);

    const int count = static_cast<int>(digits.size());
    // Example 12.5: "1.25e+01" gives digits "125" and exponent 1, so two whole digits and "12.5";
    // 100.0 gives "1" and exponent 2, padded to "100.0".
    if (exponent >= -5 && exponent < 16) {
        if (exponent >= 0) {
            const int whole = exponent + 1;
            if (count <= whole) {
                out += digits;
                out.append(static_cast<std::size_t>(whole - count), '0');
                out += ".0";
            } else {
                out.append(digits, 0, static_cast<std::size_t>(whole));
                out += '.';
                out.append(digits, static_cast<std::size_t>(whole));
            }
        } else {
            // Example 0.0001: exponent -4 gives "0.", then three zeros, then "1".
            out += "0.";
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        }
        return;
    }
    out += digits[0];
    if (count > 1) {
        out += '.';
        out.append(digits, 1);
    }
    out += 'e';
    char exp_buffer[8];
    auto [exp_end, exp_ec] = std::to_chars(exp_buffer, exp_buffer + sizeof exp_buffer, exponent);
    (void)exp_ec;
    out.append(exp_buffer, exp_end);
}

std::string format_double(double value) {
    std::string out;
    append_double(out, value);
    return out;
}

}  // namespace tvk310_exporter::json
