#pragma once
// Full Unicode upper-casing behind one function: upper_icu.cpp implements it with ICU; a build
// without ICU supplies another implementation of the same mapping.
#include <string>
#include <string_view>

namespace tvk310_exporter::lang {

// The same in every process locale ("ß" gives "SS", "i" gives "I"); bytes that are no UTF-8
// keep the ASCII-only upper-casing.
std::string to_upper(std::string_view text);

}  // namespace tvk310_exporter::lang
