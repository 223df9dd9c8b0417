/*
 * Converts texts between stored form, markup and plain UTF-8. escape_markup and db_text_to_markup
 * turn a stored text into markup with small-print spans. decode_character_references turns markup
 * references back into UTF-8 and fails the whole text on any malformed reference. The ASCII case
 * functions change only the letters A to Z and leave every other byte alone.
 */
#include "lang/text.hpp"

#include <algorithm>
#include <cstdint>

#include "json/escape.hpp"
#include "lang/entities.hpp"

namespace tvk310_exporter::lang {

namespace {

// -1 ends a run of digits; the letters count only in base 16.
int digit_value(char c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool is_ascii_alnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A binary search over NAMED_REFERENCES, which must be sorted by name in string_view byte order.
// The stored names include their semicolon, so the key passed in does too.
const char* named_reference(std::string_view name_with_semicolon) {
    const NamedReference* begin = NAMED_REFERENCES;
    const NamedReference* end = NAMED_REFERENCES + NAMED_REFERENCE_COUNT;
    const auto* it = std::lower_bound(
        begin, end, name_with_semicolon,
        [](const NamedReference& r, std::string_view n) { return std::string_view(r.name) < n; });
    if (it == end || std::string_view(it->name) != name_with_semicolon) return nullptr;
    return it->value;
}

}  // namespace

std::string escape_markup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '"':
                out += "&quot;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '\'':
                out += "&#x27;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

// Escaping comes first so the inserted <small> tags stay markup; the two-character "\/" contains
// nothing that escaping changes. "X\/" gives "X<small></small>", and "\/X" gives
// "<small>X</small>".
std::string db_text_to_markup(std::string_view text) {
    const std::string escaped = escape_markup(text);
    constexpr std::string_view separator = "\\/";
    std::string out;
    out.reserve(escaped.size());
    std::string_view rest = escaped;
    bool small = false;
    for (;;) {
        auto at = rest.find(separator);
        auto piece = rest.substr(0, at);
        if (small) {
            out += "<small>";
            out += piece;
            out += "</small>";
        } else {
            out += piece;
        }
        if (at == std::string_view::npos) break;
        rest.remove_prefix(at + separator.size());
        small = !small;
    }
    return out;
}

// Any failure returns nothing for the whole text rather than a partly decoded one.
std::optional<std::string> decode_character_references(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        auto amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, amp - i));
        std::size_t j = amp + 1;
        if (j < n && text[j] == '#') {
            ++j;
            int base = 10;
            if (j < n && text[j] == 'x') {
                base = 16;
                ++j;
            }
            const std::size_t first_digit = j;
            char32_t cp = 0;
            // The loop stops as soon as the value passes 0x10FFFF, so long digit runs cannot
            // overflow. "&#65;" and "&#x41;" both give "A". "&#X41;" fails because 'X' is no
            // digit.
            for (int d; j < n && (d = digit_value(text[j], base)) >= 0; ++j) {
                cp = cp * base + static_cast<char32_t>(d);
                if (cp > 0x10FFFF) return std::nullopt;
            }
            if (j == first_digit || j >= n || text[j] != ';') return std::nullopt;
            // The value 0 and surrogate code points are rejected; every other value has passed the
            // 0x10FFFF check.
            if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
            json::append_utf8(out, static_cast<std::uint32_t>(cp));
        } else {
            // The longest HTML5 name has 32 characters before its semicolon.
            const std::size_t first = j;
            while (j < n && j - first <= 32 && is_ascii_alnum(text[j])) ++j;
            if (j == first || j >= n || text[j] != ';') return std::nullopt;
            const char* value = named_reference(text.substr(first, j - first + 1));
            if (value == nullptr) return std::nullopt;
            out += value;
        }
        // Decoding resumes after the semicolon.
        i = j + 1;
    }
    return out;
}

// Bytes from 0x80 up are never changed, so multibyte UTF-8 passes through as it is.
std::string to_upper_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string to_lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace tvk310_exporter::lang
