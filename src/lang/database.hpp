#pragma once
// Languages and the text lookup through which every fixed visible text passes.
//
// `tr` turns a translation key ("NOT_SPECIFIED", any case, quotes allowed) into display text of
// the current language; `tr_or_original` serves tester values that may or may not be keys;
// `try_tr` tells whether a text is known at all. All three are safe on any thread.
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <fmt/format.h>

namespace tvk310_exporter::lang {

// ENG, GER, ITA, CZE; one byte. The three-letter code also names the database column and is the
// id of the language drop-down entries.
class Language {
public:
    enum Value : std::uint8_t { ENG = 0, GER = 1, ITA = 2, CZE = 3 };

    constexpr Language() = default;
    constexpr Language(Value v) : value_(v) {}  // NOLINT: implicit on purpose (Language::GER)
    constexpr operator Value() const { return value_; }

    // Exact, case-sensitive match of "ENG", "GER", "ITA", "CZE"; any other text fails with
    // "not implemented: Unknown language {text}".
    static std::expected<Language, std::string> from_code(std::string_view code);
    // "ENG", "GER", "ITA" or "CZE".
    constexpr std::string_view code() const {
        switch (value_) {
            case GER: return "GER";
            case ITA: return "ITA";
            case CZE: return "CZE";
            case ENG: break;
        }
        return "ENG";
    }

private:
    Value value_ = ENG;
};
static_assert(sizeof(Language) == 1);

inline std::string to_string(Language language) { return std::string(language.code()); }

// The version shown after the window title.
inline constexpr std::string_view APP_VERSION = "1.0.6";

// Key to display text: quotes removed, markup ("<span..." or "...<small>...") returned as it is,
// else upper-cased, looked up (translations, then aliases, else the key itself) and decoded;
// "APPLICATION_TITLE" gets " - 1.0.6" instead of decoding.
std::string tr(std::string_view text);
// Like `tr` but not decoded, no markup test, no title suffix; an unknown text comes back
// quote-stripped in its own case.
std::string tr_or_original(std::string_view text);
// The stored text (not decoded) or the alias' `tr`; nothing when neither map knows the text.
std::optional<std::string> try_tr(std::string_view text);

// Loads the texts of `language` (without holding any lock) and installs them at once, so that a
// concurrent lookup sees either the whole old or the whole new set.
void set_language(Language language);
// The language last passed to `set_language` (ENG before the first).
Language current_language();

// The five markup replacements and no others: " & ' < > become &quot; &amp; &#x27; &lt; &gt;.
// Unlike g_markup_escape_text: the apostrophe is "&#x27;" and control characters stay.
std::string escape_markup(std::string_view text);
// A stored text in markup form: escaped, and each "\/" toggling small print, starting normal
// ("R\/INS\/ RAMP" gives "R<small>INS</small> RAMP").
std::string db_text_to_markup(std::string_view text);

// Decodes HTML character references: every HTML5 named reference written with its semicolon,
// "&#" decimal and "&#x" (lower-case x) hexadecimal references. Nothing when an ampersand begins
// no well-formed reference or a number is no Unicode scalar value.
std::optional<std::string> decode_character_references(std::string_view text);

// Full Unicode upper-casing, the same in every process locale ("ß" gives "SS", "i" gives "I").
std::string to_upper_unicode(std::string_view text);
// Only a to z change.
std::string to_upper_ascii(std::string_view text);

// The built-in system key list ("n;KEY" lines) and alias table ("KEY;name" lines).
std::string_view system_key_list();
std::string_view alias_table();

// Text id (900001..900243) to key, case as written.
std::map<std::int32_t, std::string> parse_id_mapping();
std::map<std::int32_t, std::string> parse_id_mapping(std::string_view list);
// Upper-cased tester name to upper-cased key.
std::unordered_map<std::string, std::string> parse_internal_mapping();
std::unordered_map<std::string, std::string> parse_internal_mapping(std::string_view table);

// For tests of other subsystems: replaces the loaded translation map with `translations` (keys
// as stored: upper-cased, values in markup form) and marks it loaded, so no database is read
// until the next `set_language`. With `aliases` (upper-cased tester name to upper-cased key, as
// parse_internal_mapping gives) the lookups follow those instead of the built-in alias table,
// also until the next `set_language`.
void set_translations_for_testing(
    std::unordered_map<std::string, std::string> translations,
    std::optional<std::unordered_map<std::string, std::string>> aliases = std::nullopt);

}  // namespace tvk310_exporter::lang

template <>
struct fmt::formatter<tvk310_exporter::lang::Language> : fmt::formatter<std::string_view> {
    template <typename Ctx>
    auto format(tvk310_exporter::lang::Language language, Ctx& ctx) const {
        return fmt::formatter<std::string_view>::format(language.code(), ctx);
    }
};
