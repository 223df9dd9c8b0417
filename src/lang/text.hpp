#pragma once
// The text functions of the translations: markup escaping, the stored texts' small print,
// character references and ASCII upper-casing.
#include <optional>
#include <string>
#include <string_view>

namespace tvk310_exporter::lang {

// The five markup replacements and no others: " & ' < > become &quot; &amp; &#x27; &lt; &gt;.
// Unlike g_markup_escape_text: the apostrophe is "&#x27;" and control characters stay.
std::string escape_markup(std::string_view text);
// A stored text in markup form: escaped, and each "\/" toggling small print, starting normal
// ("R\/INS\/ RAMP" gives "R<small>INS</small> RAMP").
std::string db_text_to_markup(std::string_view text);

// Decodes HTML character references: every HTML5 named reference written with its semicolon,
// "&#" decimal and "&#x" (lower-case x) hexadecimal references. Nothing when an ampersand begins
// no well-formed reference or a number is no Unicode scalar value.
std::optional<std::string> decode_character_references(std::string_view text);

// Only a to z (A to Z) change.
std::string to_upper_ascii(std::string_view text);
std::string to_lower_ascii(std::string_view text);

}  // namespace tvk310_exporter::lang
