#include "lang/upper_table.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "json/escape.hpp"
#include "lang/database.hpp"

namespace tvk310_exporter::lang {
namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
std::optional<std::vector<char32_t>> decode(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0, min = 0;
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1, cp = b0 & 0x1F, min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, cp = b0 & 0x0F, min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3, cp = b0 & 0x07, min = 0x10000;
        } else {
            return std::nullopt;
        }
        if (i + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace

std::string to_upper_by_table(std::string_view text) {
    auto code_points = decode(text);
    if (!code_points) return to_upper_ascii(text);
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : *code_points) {
        auto it = std::lower_bound(
            detail::UPPER_ENTRIES.begin(), detail::UPPER_ENTRIES.end(), cp,
            [](const detail::UpperEntry& e, char32_t c) { return e.code_point < c; });
        if (it == detail::UPPER_ENTRIES.end() || it->code_point != cp) {
            json::append_utf8(out, cp);
            continue;
        }
        for (char32_t u : detail::UPPER_TARGETS.subspan(it->at, it->length)) json::append_utf8(out, u);
    }
    return out;
}

}  // namespace tvk310_exporter::lang
