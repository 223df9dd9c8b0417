#pragma once
// The extension rules of the files the user names in a dialog, written once for every file kind.
#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace tvk310_exporter::platform {

// `name` with `extension` (".client") appended, unless its text already ends with exactly that,
// letter case included: site.client stays, site.CLIENT becomes site.CLIENT.client.
std::filesystem::path with_extension(const std::filesystem::path& name, std::string_view extension);

// True when `path` has an extension and it is none of `allowed` (given without the dot), compared
// exactly, letter case included ("logo.JPG" is refused). A name without an extension passes
// (".hidden" has none either); "name." has the empty extension, which is refused.
bool wrong_extension(const std::filesystem::path& path,
                     std::initializer_list<std::string_view> allowed);

}  // namespace tvk310_exporter::platform
