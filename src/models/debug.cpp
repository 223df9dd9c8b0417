/*
 * Writes a text in double quotes for debug output, escaping it byte by byte; the detail version
 * lets record debug strings quote texts the same way.
 */
#include <fmt/format.h>

#include "models/debug_text.hpp"
#include "models/detail/record.hpp"

namespace tvk310_exporter::models {

void append_debug_quoted(std::string& out, std::string_view text) {
  out += '"';
  for (const char ch : text) {
    // Widened to unsigned so that bytes from 0x80 up, as in UTF-8 sequences, do not compare below
    // 0x20 where char is signed, and pass through unchanged.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          fmt::format_to(std::back_inserter(out), "\\u{{{:x}}}", c);
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

std::string debug_quoted(std::string_view text) {
  std::string out;
  append_debug_quoted(out, text);
  return out;
}

}  // namespace tvk310_exporter::models

namespace tvk310_exporter::models::detail {

void append_debug_string(std::string& out, std::string_view text) {
  append_debug_quoted(out, text);
}

}  // namespace tvk310_exporter::models::detail
