/*
 * Turns a name or path into text a user can read. Bytes are decoded sequence by sequence with
 * next_utf8, and ill-formed parts become U+FFFD. Code points that hidden picks out are replaced by
 * escapes. On Windows, path conversion is retried after unpaired surrogates are repaired.
 */
#include "text/shown_name.hpp"

#include <cstdint>
#include <exception>
#include <iterator>

#include <fmt/format.h>

#include "text/utf8.hpp"

namespace tvk310_exporter::text {
namespace {

bool hidden(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

void append_escape(std::string& out, char32_t c) {
    switch (c) {
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\0':
            out += "\\0";
            return;
        default:
            fmt::format_to(std::back_inserter(out), "\\u{{{:x}}}", static_cast<std::uint32_t>(c));
    }
}

// Windows: the UTF-16 with each unpaired surrogate as U+FFFD, which has a UTF-8 form.
template <class Char>
std::basic_string<Char> repaired(std::basic_string<Char> units) {
    // Only 16-bit units are examined; on other platforms the string comes back unchanged.
    if constexpr (sizeof(Char) == 2) {
        for (std::size_t i = 0; i < units.size(); ++i) {
            const auto unit = static_cast<char16_t>(units[i]);
            const bool high = unit >= 0xD800 && unit <= 0xDBFF;
            const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
            // A high surrogate followed by a low one is a pair and both are kept; any other
            // surrogate becomes U+FFFD, so D800 0041 becomes FFFD 0041.
            const bool paired = high && i + 1 < units.size() &&
                                static_cast<char16_t>(units[i + 1]) >= 0xDC00 &&
                                static_cast<char16_t>(units[i + 1]) <= 0xDFFF;
            if (paired) {
                ++i;
            } else if (high || low) {
                units[i] = static_cast<Char>(0xFFFD);
            }
        }
    }
    return units;
}

}  // namespace

std::string shown_name(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    // Every step moves forward by at least one byte, so the loop always ends.
    for (std::size_t at = 0; at < name.size();) {
        const Utf8Sequence sequence = next_utf8(name, at);
        const std::string_view bytes = name.substr(at, sequence.length);
        at += sequence.length;
        if (!sequence.valid) {
            // One U+FFFD covers a whole maximal ill-formed subpart: E2 82 followed by "A" gives
            // U+FFFD and then "A".
            out += "\uFFFD";
            continue;
        }
        const char32_t c = code_point(bytes);
        if (hidden(c)) {
            append_escape(out, c);
        } else {
            out += bytes;
        }
    }
    return out;
}

std::string shown_path(const std::filesystem::path& path) {
    std::string bytes;
    try {
        bytes = path_utf8(path);  // POSIX: the bytes as they are, valid or not
    } catch (const std::exception&) {
        // path_utf8 throws when the UTF-16 has an unpaired surrogate; the repaired copy converts.
        bytes = path_utf8(std::filesystem::path(repaired(path.native())));
    }
    return shown_name(bytes);
}

}  // namespace tvk310_exporter::text
