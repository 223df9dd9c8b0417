#pragma once
// The Unicode properties the program needs, behind three functions: unicode_icu.cpp implements
// them with ICU; a build without ICU supplies the same from generated tables
// (unicode_by_table.cpp).
#include <string>
#include <string_view>

namespace tvk310_exporter::lang {

// The same in every process locale ("ß" gives "SS", "i" gives "I"); bytes that are no UTF-8
// keep the ASCII-only mapping.
std::string to_upper(std::string_view text);
std::string to_lower(std::string_view text);

// Alphabetic, or a number of general category Nd, Nl or No.
bool is_alphanumeric(char32_t code_point);

}  // namespace tvk310_exporter::lang
