#include "communication/text.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "models/debug_text.hpp"

namespace tvk310_exporter::communication {

std::string decode_utf8_lossy(std::span<const std::uint8_t> bytes) {
    static constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const std::uint8_t lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint8_t low = 0x80, high = 0xBF;  // range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
        }
        std::size_t j = i + 1;
        if (length != 0) {
            for (std::size_t k = 1; k < length && j < n; ++k, ++j) {
                const std::uint8_t b = bytes[j];
                if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) break;
            }
        }
        if (length != 0 && j - i == length) {
            out.append(reinterpret_cast<const char*>(bytes.data() + i), length);
        } else {
            out.append(REPLACEMENT);
        }
        i = j;
    }
    return out;
}

std::string debug_quoted(std::string_view text) {
    // The same form as the records' debug texts.
    return models::debug_quoted(text);
}

std::string debug_bytes(std::span<const std::uint8_t> bytes) {
    return fmt::format("[{}]", fmt::join(bytes, ", "));
}

}  // namespace tvk310_exporter::communication
