/*
 * Holds the strict UTF-8 reading that every checker and decoder here shares. next_utf8 classifies
 * one sequence at a time. code_point, is_valid_utf8, utf8_prefix and decode_utf8_lossy all advance
 * by its length. The BOM and path helpers are separate conversions.
 */
#include "text/utf8.hpp"

#include <cstdint>
#include <cstring>

namespace tvk310_exporter::text {

Utf8Sequence next_utf8(std::string_view text, std::size_t at) {
    // The caller keeps at below text.size(); there is no bounds check here.
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {1, true};
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    // C0 and C1 leads would only form overlong encodings; F5 and above, and continuation bytes 80
    // to BF used as leads, all fall to the ill-formed case.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return {1, false};
    }
    std::size_t end = at + 1;
    // The loop stops at the first byte out of range or at the end of the text. E2 82 41 gives {2,
    // false}, and E0 80 gives {1, false} because 80 is below A0.
    for (std::size_t k = 1; k < length && end < text.size(); ++k, ++end) {
        const auto b = static_cast<unsigned char>(text[end]);
        if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) break;
    }
    return {end - at, end - at == length};
}

char32_t code_point(std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1) return lead;
    // The lead mask is 0x1F, 0x0F or 0x07 for lengths 2, 3 or 4. C3 A9 gives (0x03 << 6) | 0x29 =
    // 0xE9.
    char32_t cp = lead & (0x7F >> sequence.size());
    for (char c : sequence.substr(1)) cp = (cp << 6) | (static_cast<unsigned char>(c) & 0x3F);
    return cp;
}

bool is_valid_utf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        // Eight ASCII bytes at a time: nearly all of a saved file is JSON punctuation and names.
        while (text.size() - at >= 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + at, 8);
            // A set high bit in any of the eight bytes means a non-ASCII byte, which is then
            // checked sequence by sequence.
            if ((word & 0x8080808080808080ull) != 0) break;
            at += 8;
        }
        if (at == text.size()) break;
        const Utf8Sequence sequence = next_utf8(text, at);
        if (!sequence.valid) return false;
        at += sequence.length;
    }
    return true;
}

std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes) {
    std::size_t end = 0;
    while (end < text.size()) {
        // An ill-formed subpart also counts as one unit, so the cut never lands inside it. "é" (C3
        // A9) with max_bytes 1 gives an empty result.
        const std::size_t length = next_utf8(text, end).length;
        if (end + length > max_bytes) break;
        end += length;
    }
    return text.substr(0, end);
}

std::string_view without_byte_order_mark(std::string_view text) {
    static constexpr std::string_view MARK = "\xEF\xBB\xBF";
    if (text.starts_with(MARK)) text.remove_prefix(MARK.size());
    return text;
}

std::string decode_utf8_lossy(std::string_view bytes) {
    static constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const Utf8Sequence sequence = next_utf8(bytes, at);
        if (sequence.valid)
            out.append(bytes.substr(at, sequence.length));
        else
            out.append(REPLACEMENT);
        // Advancing by the subpart's length gives each ill-formed run exactly one replacement.
        at += sequence.length;
    }
    return out;
}

std::string path_utf8(const std::filesystem::path& path) {
    // The char8_t units are copied byte for byte into a plain std::string.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace tvk310_exporter::text
