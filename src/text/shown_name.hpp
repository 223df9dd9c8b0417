// How a file's name (or a whole path) stands in a box the user reads: valid UTF-8, each
// ill-formed part one U+FFFD, and every character that would break the sentence, go in unseen
// or turn the text around shown as an escape instead: \n \r \t \0, else \u{..} (hexadecimal)
// for the other control characters (U+0000 to U+001F, U+007F, U+0080 to U+009F), the line and
// paragraph separators U+2028 and U+2029, and the bidirectional controls (U+061C, U+200E,
// U+200F, U+202A to U+202E, U+2066 to U+2069). A name "rtl", U+202E, "gpj.png" thus reads
// rtl\u{202e}gpj.png and cannot pass for a ".jpg". Every other character stays as it is.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tvk310_exporter::text {

std::string shown_name(std::string_view name);
// The same for a path as given: pass `path.filename()` for the name alone. On Windows its UTF-16
// is read with each unpaired surrogate as U+FFFD.
std::string shown_path(const std::filesystem::path& path);

}  // namespace tvk310_exporter::text
