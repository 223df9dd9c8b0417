// The one double formatter of the program: the shortest text that reads back to the same
// double, laid out the same way by the pretty writer and by the compact text of hash feeds.
#pragma once

#include <string>

namespace tvk310_exporter::json {

// Plain notation with at least one digit after the point for magnitudes from 1e-5 up to below
// 1e16 ("12.5", "100.0", "0.0001"); otherwise a point after the first digit, "e" and the
// exponent without "+" or leading zeros ("1e16", "1e-7", "1.5e300"). Zero is "0.0" (or "-0.0").
// Non-finite values have no JSON form and are written as "null".
void append_double(std::string& out, double value);
std::string format_double(double value);

}  // namespace tvk310_exporter::json
