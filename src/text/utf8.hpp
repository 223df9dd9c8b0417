// UTF-8 as the Unicode standard defines it: no overlong forms, no surrogates, nothing above
// U+10FFFF. The one reading of it that every checker and decoder of the program shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace tvk310_exporter::text {

struct Utf8Sequence {
    std::size_t length = 0;  // bytes taken; at least 1
    bool valid = false;      // false: `length` is the maximal ill-formed subpart
};

// The sequence that starts at text[at] (at < text.size()): a well-formed one with its length, or
// the maximal subpart of an ill-formed one (the standard's recommended practice for replacing
// it by one U+FFFD).
Utf8Sequence next_utf8(std::string_view text, std::size_t at);

// The code point of one well-formed sequence (as next_utf8 found it).
char32_t code_point(std::string_view sequence);

bool is_valid_utf8(std::string_view text);

// The longest start of `text` of at most `max_bytes` bytes that ends at a character boundary: a
// sequence that `max_bytes` would cut is left out whole.
std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes);

// `text` without one leading byte-order mark (EF BB BF), which several editors write in front of
// a UTF-8 file they save. Only the first: a second mark, or one further on, stays in the text.
std::string_view without_byte_order_mark(std::string_view text);

// The bytes as UTF-8; each maximal ill-formed subpart becomes one U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);
inline std::string decode_utf8_lossy(std::span<const std::uint8_t> bytes) {
    return decode_utf8_lossy(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// A path in UTF-8: on POSIX its bytes as they stand, valid or not; on Windows its UTF-16
// converted, which throws where that has no UTF-8 form (an unpaired surrogate).
std::string path_utf8(const std::filesystem::path& path);

}  // namespace tvk310_exporter::text
