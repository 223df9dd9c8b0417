// How a text stands in every debug text of the records: in double quotes, with a backslash
// before a double quote or a backslash, \n \r \t \0 for those characters and \u{..} (hexadecimal)
// for the other control characters. For other modules whose debug prints show texts the same way.
#pragma once

#include <string>
#include <string_view>

namespace tvk310_exporter::models {

void append_debug_quoted(std::string& out, std::string_view text);
std::string debug_quoted(std::string_view text);

}  // namespace tvk310_exporter::models
