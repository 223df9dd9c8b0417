#pragma once
// The text that a markup label shows, or nothing when the markup does not parse.
#include <pango/pango.h>

#include <optional>
#include <string>

namespace tvk310_exporter::test {

inline std::optional<std::string> plain_text(const std::string& markup) {
    char* text = nullptr;
    if (!pango_parse_markup(markup.c_str(), -1, 0, nullptr, &text, nullptr, nullptr))
        return std::nullopt;
    std::string out = text;
    g_free(text);
    return out;
}

}  // namespace tvk310_exporter::test
