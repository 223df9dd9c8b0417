// The Unicode properties with ICU, whose case mappings are the same in every process locale.
#include "lang/unicode.hpp"

#include <algorithm>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include "lang/text.hpp"

namespace tvk310_exporter::lang {
namespace {

template <typename Map>
std::string map_case(std::string_view text, std::string (*ascii)(std::string_view), Map map) {
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return ascii(text);
    // Strict conversion: bytes that are no UTF-8 keep their ASCII-only mapping instead of
    // turning into replacement characters.
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return ascii(text);
    icu::UnicodeString wide = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    map(wide);
    std::string out;
    wide.toUTF8String(out);
    return out;
}

}  // namespace

std::string to_upper(std::string_view text) {
    return map_case(text, to_upper_ascii,
                    [](icu::UnicodeString& s) { s.toUpper(icu::Locale::getRoot()); });
}

std::string to_lower(std::string_view text) {
    return map_case(text, to_lower_ascii,
                    [](icu::UnicodeString& s) { s.toLower(icu::Locale::getRoot()); });
}

bool is_alphanumeric(char32_t code_point) {
    const auto c = static_cast<UChar32>(code_point);
    const auto type = u_charType(c);
    return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || type == U_DECIMAL_DIGIT_NUMBER ||
           type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

}  // namespace tvk310_exporter::lang
