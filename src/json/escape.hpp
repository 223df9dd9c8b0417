// String escaping shared by every JSON text the program writes (UTF-8 as it stands, with only
// the quotation mark, the backslash and the characters below U+0020 escaped), and UTF-8 encoding.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tvk310_exporter::json {

// Appends `text` in double quotes. \b \t \n \f \r get their short escapes, every other control
// character \u00xx with lower-case hexadecimal digits.
void append_quoted(std::string& out, std::string_view text);

// Appends the UTF-8 encoding of a Unicode scalar value (not a surrogate).
void append_utf8(std::string& out, std::uint32_t code_point);

}  // namespace tvk310_exporter::json
