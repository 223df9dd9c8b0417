#pragma once
// Texts with a value in them.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tvk310_exporter::lang {

// `tr` of a key whose text holds "{}", with `value` in its place (a file name, a count).
std::string tr_filled(std::string_view key, std::string_view value);
// The same with each "{}" in turn taking the next of `values`; a "{}" that a value brings in is
// left as it is.
std::string tr_filled(std::string_view key, std::initializer_list<std::string_view> values);

// `tenths` tenths as the current language writes a number with one decimal: "64.1" in English,
// "64,1" in German, Italian and Czech. Thousands are not grouped, as nowhere in the program.
std::string tenths_text(std::uint64_t tenths);

// The box of a file refused for its extension: INVALID_FILE_TYPE, and below it the sentence
// that names the file and the extensions it may have ("jpg", "jpeg" shown as ".jpg / .jpeg").
std::string invalid_file_type_text(std::string_view file_name,
                                   std::initializer_list<std::string_view> extensions);

// The box about a file that did not read: `headline`, a sentence of the user's language that
// names the file, with the reader's own reason on the line below it.
std::string file_failure_text(std::string_view headline, std::string_view reason);

}  // namespace tvk310_exporter::lang
