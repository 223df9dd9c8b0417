#pragma once
// Texts with a value in them.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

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
// that names the file (as text::shown_path shows it) and the extensions it may have ("jpg",
// "jpeg" shown as ".jpg / .jpeg").
std::string invalid_file_type_text(const std::filesystem::path& file_name,
                                   std::initializer_list<std::string_view> extensions);

// The box about a file that did not read: `headline`, a sentence of the user's language that
// names the file, with the reader's own reason on the line below it.
std::string file_failure_text(std::string_view headline, std::string_view reason);

// A setting whose file could not be written: the key of the sentence that says which setting
// was not saved (THEME_NOT_SAVED, ...), and the system's reason as it came.
struct NotSaved {
    std::string_view key;
    std::string reason;
};
// The one box of one confirmation whose files did not all go to the disk: each failure's
// sentence in the user's language over its reason, an empty line between two failures.
std::string not_saved_text(const std::vector<NotSaved>& failures);

}  // namespace tvk310_exporter::lang
