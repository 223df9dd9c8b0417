#pragma once
// The translation databases and the firmware's text-id list.
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "lang/database.hpp"

namespace tvk310_exporter::lang {

using IdMap = std::map<std::int32_t, std::string>;
using TranslationMap = std::unordered_map<std::string, std::string>;

// A signed 32-bit decimal number with an optional sign and no white space.
std::optional<std::int32_t> parse_decimal_i32(std::string_view text);

// The built-in firmware text-id list (a header of enumerations, CR LF lines).
std::string_view firmware_text_ids();

// Text id to member name. Fails with "Wut 0_o" for a base that no earlier member names, and
// with a message of its own for a value, an offset or a counter that is no signed 32-bit number.
std::expected<IdMap, std::string> parse_lang_header();
std::expected<IdMap, std::string> parse_lang_header(std::string_view header);

// The firmware ids with the system's own keys (900001..900243) added.
std::expected<IdMap, std::string> build_id_map();

// The texts of one file: key (the id's name upper-cased in ASCII) to markup. Fails when the
// file cannot be opened ("There's no lang.db file present!") or the statement cannot be prepared
// (SQLite's message); an error while stepping keeps the rows read before it.
std::expected<TranslationMap, std::string> read_translation_db(const IdMap& ids, Language language,
                                                               const std::string& file_name);

// "lang.db" (firmware ids) and "internal.db" (own keys, which win) from the working directory.
std::expected<TranslationMap, std::string> load_translations(Language language);

}  // namespace tvk310_exporter::lang
