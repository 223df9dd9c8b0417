// The Windows build has no ICU (MinGW from Debian has none), and LCMapStringEx maps one unit to
// one unit and leaves "ß" as it is: the generated table has the full mapping.
#include "lang/upper.hpp"
#include "lang/upper_table.hpp"

namespace tvk310_exporter::lang {

std::string to_upper(std::string_view text) { return to_upper_by_table(text); }

}  // namespace tvk310_exporter::lang
