// The upper-casing with ICU, which maps the same in every process locale.
#include "lang/upper.hpp"

#include <algorithm>

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include "lang/text.hpp"

namespace tvk310_exporter::lang {

std::string to_upper(std::string_view text) {
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return to_upper_ascii(text);
    // Strict conversion: bytes that are no UTF-8 keep their ASCII-only upper-casing instead of
    // turning into replacement characters.
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return to_upper_ascii(text);
    icu::UnicodeString wide = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    wide.toUpper(icu::Locale::getRoot());
    std::string out;
    wide.toUTF8String(out);
    return out;
}

}  // namespace tvk310_exporter::lang
