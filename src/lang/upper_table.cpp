/*
 * Upper-cases UTF-8 text by decoding each sequence to a code point, looking it up in the generated
 * sorted table and writing its mapping back as UTF-8. A mapping can hold several code points. If
 * any sequence is invalid, the whole text falls back to ASCII-only upper-casing.
 */
#include "lang/upper_table.hpp"

#include <algorithm>

#include "json/escape.hpp"
#include "lang/text.hpp"
#include "lang/upper.hpp"
#include "text/utf8.hpp"

namespace tvk310_exporter::lang {
namespace {

// The code point of one well-formed sequence.
char32_t code_point(std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1) return lead;
    // Keeps the lead byte's payload bits: a 2-byte lead is masked with 0x7F >> 2 = 0x1F, so C3 A9
    // gives (0x03 << 6) | 0x29 = 0xE9.
    char32_t cp = lead & (0x7F >> sequence.size());
    for (char c : sequence.substr(1)) cp = (cp << 6) | (static_cast<unsigned char>(c) & 0x3F);
    return cp;
}

}  // namespace

std::string to_upper_by_table(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto sequence = text::next_utf8(text, i);
        // Drops what was written so far, so the text keeps its bytes with only a to z upper-cased.
        if (!sequence.valid) return to_upper_ascii(text);
        const char32_t cp = code_point(text.substr(i, sequence.length));
        i += sequence.length;
        // The binary search relies on UPPER_ENTRIES being sorted by code point.
        auto it = std::lower_bound(
            detail::UPPER_ENTRIES.begin(), detail::UPPER_ENTRIES.end(), cp,
            [](const detail::UpperEntry& e, char32_t c) { return e.code_point < c; });
        // A code point without an entry is written back unchanged.
        if (it == detail::UPPER_ENTRIES.end() || it->code_point != cp) {
            json::append_utf8(out, cp);
            continue;
        }
        for (char32_t u : detail::UPPER_TARGETS.subspan(it->at, it->length))
            json::append_utf8(out, u);
    }
    return out;
}

}  // namespace tvk310_exporter::lang
