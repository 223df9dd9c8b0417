#pragma once
// Texts with a value in them.
#include <string>
#include <string_view>

namespace tvk310_exporter::lang {

// `tr` of a key whose text holds "{}", with `value` in its place (a file name, a count).
std::string tr_filled(std::string_view key, std::string_view value);

// The box about a file that did not read: `headline`, a sentence of the user's language that
// names the file, with the reader's own reason on the line below it.
std::string file_failure_text(std::string_view headline, std::string_view reason);

}  // namespace tvk310_exporter::lang
