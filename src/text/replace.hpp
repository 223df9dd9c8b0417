// Splitting and replacing by plain substrings, and the entity decoding of display text: the one
// copy that the link, the lookups, the row texts and both exports share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tvk310_exporter::text {

// The pieces between the separators (not empty), in order: n separators give n + 1 pieces, an
// empty text one empty piece. The pieces point into `text`.
std::vector<std::string_view> split(std::string_view text, std::string_view separator);

// Every occurrence of `from` (not empty), left to right, in one pass: what is put in, or what
// comes together only after a replacement, is not looked at again.
void replace_all(std::string& text, std::string_view from, std::string_view to);

// Display text to plain text. Each replacement runs over the whole text, in this order: "&amp;"
// to "&", "&lt;" to "<", "&gt;" to ">", "&amp;" to "&" again, "&quot;" to a double quote,
// "&apos;" to an apostrophe, and "&#x27;" to an apostrophe (the stored translations write it so).
std::string decode_entities(std::string_view text);

}  // namespace tvk310_exporter::text
