#pragma once
// Texts with a value in them.
#include <string>
#include <string_view>

namespace tvk310_exporter::lang {

// `tr` of a key whose text holds "{}", with `value` in its place (a file name, a count).
std::string tr_filled(std::string_view key, std::string_view value);

}  // namespace tvk310_exporter::lang
