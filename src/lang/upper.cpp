#include "lang/database.hpp"

#include <algorithm>

#if defined(_WIN32)
#include "lang/upper_table.hpp"
#else
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#endif

namespace tvk310_exporter::lang {

std::string to_upper_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string to_upper_unicode(std::string_view text) {
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return to_upper_ascii(text);
#if defined(_WIN32)
    // LCMapStringEx maps one unit to one unit and leaves "ß" as it is; the table has the full
    // mapping.
    return to_upper_by_table(text);
#else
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
#endif
}

}  // namespace tvk310_exporter::lang
