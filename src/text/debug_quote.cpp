/*
 * Writes a text in double quotes for debug output, escaping byte by byte. The two-byte UTF-8 forms
 * of U+0080 to U+009F are caught before the single-byte cases.
 */
#include <fmt/format.h>

#include "text/debug_quote.hpp"

namespace tvk310_exporter::text {

void append_debug_quoted(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        const auto c = static_cast<unsigned char>(ch);
        // U+0080 to U+009F are control characters too; in UTF-8 they are 0xC2 0x80..0x9F.
        if (c == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                fmt::format_to(std::back_inserter(out), "\\u{{{:x}}}", next);
                // Skips the second byte, which has already been written.
                ++i;
                continue;
            }
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                // 0x7F is DEL. Bytes 0x80 and above fall to the else branch and are copied
                // unchanged, together with any well-formed UTF-8 around them.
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

}  // namespace tvk310_exporter::text
