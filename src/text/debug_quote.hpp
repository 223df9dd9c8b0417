// How a text stands in every debug text of the program (the records, the link's log lines, the
// crash file): in double quotes, with a backslash before a double quote or a backslash,
// \n \r \t \0 for those characters and \u{..} (hexadecimal) for the other control characters,
// U+0080 to U+009F included.
#pragma once

#include <string>
#include <string_view>

namespace tvk310_exporter::text {

void append_debug_quoted(std::string& out, std::string_view text);
std::string debug_quoted(std::string_view text);

}  // namespace tvk310_exporter::text
