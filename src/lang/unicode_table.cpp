/*
 * Implements the table-driven case mappings and alphanumeric test. map_by_table decodes the text
 * one code point at a time and binary-searches the sorted case table. It appends either the code
 * point itself or its target sequence, which can be several code points long.
 */
#include "lang/unicode_table.hpp"

#include <algorithm>

#include "json/escape.hpp"
#include "lang/text.hpp"
#include "text/utf8.hpp"

namespace tvk310_exporter::lang {
namespace {

std::string map_by_table(std::string_view text, const detail::CaseTable& table,
                         std::string (*ascii)(std::string_view)) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto sequence = text::next_utf8(text, i);
        // One invalid sequence anywhere discards the work done so far and returns the ASCII-only
        // mapping of the whole input.
        if (!sequence.valid) return ascii(text);
        const char32_t cp = text::code_point(text.substr(i, sequence.length));
        i += sequence.length;
        auto it = std::lower_bound(
            table.entries.begin(), table.entries.end(), cp,
            [](const detail::CaseEntry& e, char32_t c) { return e.code_point < c; });
        if (it == table.entries.end() || it->code_point != cp) {
            json::append_utf8(out, cp);
            continue;
        }
        for (char32_t mapped : table.targets.subspan(it->at, it->length))
            json::append_utf8(out, mapped);
    }
    return out;
}

}  // namespace

std::string to_upper_by_table(std::string_view text) {
    return map_by_table(text, detail::UPPER, to_upper_ascii);
}

std::string to_lower_by_table(std::string_view text) {
    return map_by_table(text, detail::LOWER, to_lower_ascii);
}

// upper_bound finds the first range that starts after the code point, so only the range before it
// can contain it. With ranges [48,57] and [65,90], code point 60 finds [65,90], then fails against
// the previous range's last value, 57.
bool is_alphanumeric_by_table(char32_t code_point) {
    auto it =
        std::upper_bound(detail::ALPHANUMERIC.begin(), detail::ALPHANUMERIC.end(), code_point,
                         [](char32_t c, const detail::CodePointRange& r) { return c < r.first; });
    return it != detail::ALPHANUMERIC.begin() && code_point <= std::prev(it)->last;
}

}  // namespace tvk310_exporter::lang
