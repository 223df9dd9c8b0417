// The Windows build has no ICU (MinGW from Debian has none), and LCMapStringEx maps one unit to
// one unit and leaves "ß" as it is: the generated tables have the full mappings and ICU's
// letter and number classes.
#include "lang/unicode.hpp"
#include "lang/unicode_table.hpp"

namespace tvk310_exporter::lang {

std::string to_upper(std::string_view text) { return to_upper_by_table(text); }
std::string to_lower(std::string_view text) { return to_lower_by_table(text); }
bool is_alphanumeric(char32_t code_point) { return is_alphanumeric_by_table(code_point); }

}  // namespace tvk310_exporter::lang
