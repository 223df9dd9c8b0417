#pragma once
#include <string>
#include <string_view>

namespace tvk310_exporter::exports::pdf {

// Each replacement runs over the whole text, in this order: "&amp;" to "&", "&lt;" to "<",
// "&gt;" to ">", "&amp;" to "&" again, "&quot;" to a double quote, "&apos;" to an apostrophe,
// and "&#x27;" to an apostrophe (the stored translations write it so).
std::string decode_entities(std::string_view text);

// Every occurrence of `from` (not empty), left to right, not rescanning what was put in.
void replace_all(std::string& text, std::string_view from, std::string_view to);

}  // namespace tvk310_exporter::exports::pdf
