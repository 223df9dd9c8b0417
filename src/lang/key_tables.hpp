#pragma once
// The key tables carried inside the program: the firmware's text-id list, the system key list
// and the alias table, and their parsers.
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tvk310_exporter::lang {

using IdMap = std::map<std::int32_t, std::string>;

// A signed 32-bit decimal number with an optional sign and no white space.
std::optional<std::int32_t> parse_decimal_i32(std::string_view text);

// The built-in firmware text-id list (a header of enumerations, CR LF lines).
std::string_view firmware_text_ids();

// Text id to member name. Fails with "Wut 0_o" for a base that no earlier member names, and
// with a message of its own for a value, an offset or a counter that is no signed 32-bit number.
std::expected<IdMap, std::string> parse_lang_header();
std::expected<IdMap, std::string> parse_lang_header(std::string_view header);

// The built-in system key list ("n;KEY" lines) and alias table ("KEY;name" lines).
std::string_view system_key_list();
std::string_view alias_table();

// Text id (900001..900243) to key, case as written.
IdMap parse_id_mapping();
IdMap parse_id_mapping(std::string_view list);
// Upper-cased tester name to upper-cased key.
std::unordered_map<std::string, std::string> parse_internal_mapping();
std::unordered_map<std::string, std::string> parse_internal_mapping(std::string_view table);

// The firmware ids with the system's own keys (900001..900243) added.
std::expected<IdMap, std::string> build_id_map();

}  // namespace tvk310_exporter::lang
