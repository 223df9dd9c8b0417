/*
 * Splits and replaces by plain substrings; decode_entities is built from repeated replace_all
 * passes over one copy of the text.
 */
#include "text/replace.hpp"

#include <array>
#include <utility>

namespace tvk310_exporter::text {

std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Each match closes a piece, and the search goes on after the separator, so split("a,,b", ",")
    // gives "a", "" and "b".
    for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos;
         start = at + separator.size())
        parts.push_back(text.substr(start, at - start));
    // The rest after the last separator is always added, so an empty text gives one empty piece.
    parts.push_back(text.substr(start));
    return parts;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    std::size_t at = text.find(from);
    // With no match the text is left as it is, and nothing is allocated.
    if (at == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    // Searching resumes in the untouched input, so replace_all("aaa", "aa", "b") gives "ba".
    for (; at != std::string::npos; start = at + from.size(), at = text.find(from, start)) {
        out.append(text, start, at - start);
        out.append(to);
    }
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

std::string decode_entities(std::string_view text) {
    // Running "&amp;" twice decodes one extra level: "&amp;amp;lt;" becomes "&amp;lt;", then
    // "&lt;", then "&", and so on; "&amp;lt;" ends as "<".
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> STEPS{{
        {"&amp;", "&"},
        {"&lt;", "<"},
        {"&gt;", ">"},
        {"&amp;", "&"},
        {"&quot;", "\""},
        {"&apos;", "'"},
        {"&#x27;", "'"},
    }};
    std::string out(text);
    // A text without '&' holds no entity, so all seven passes are skipped.
    if (out.find('&') == std::string::npos) return out;
    for (const auto& [from, to] : STEPS) replace_all(out, from, to);
    return out;
}

}  // namespace tvk310_exporter::text
