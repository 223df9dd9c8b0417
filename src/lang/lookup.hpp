#pragma once
// The text lookup through which every fixed visible text passes.
//
// `tr` turns a translation key ("NOT_SPECIFIED", any case, quotes allowed) into display text of
// the current language; `tr_or_original` serves tester values that may or may not be keys;
// `try_tr` tells whether a text is known at all. All three are safe on any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "lang/language.hpp"

namespace tvk310_exporter::lang {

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
// Counts the translation sets installed (by set_language and for tests); a text made with tr
// is in the current language while this is unchanged. Loads the first set when none is there.
std::uint64_t translations_generation();
// The language last passed to `set_language` (ENG before the first).
Language current_language();

// For tests of other subsystems: replaces the loaded translation map with `translations` (keys
// as stored: upper-cased, values in markup form) and marks it loaded, so no database is read
// until the next `set_language`. With `aliases` (upper-cased tester name to upper-cased key, as
// parse_internal_mapping gives) the lookups follow those instead of the built-in alias table,
// also until the next `set_language`.
void set_translations_for_testing(
    std::unordered_map<std::string, std::string> translations,
    std::optional<std::unordered_map<std::string, std::string>> aliases = std::nullopt);

}  // namespace tvk310_exporter::lang
