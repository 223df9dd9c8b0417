#include "platform/file_name.hpp"

#include <algorithm>

namespace tvk310_exporter::platform {

std::filesystem::path with_extension(const std::filesystem::path& name,
                                     std::string_view extension) {
    const std::filesystem::path ext(extension);
    if (name.native().ends_with(ext.native())) return name;
    std::filesystem::path out = name;
    out += ext;
    return out;
}

bool wrong_extension(const std::filesystem::path& path,
                     std::initializer_list<std::string_view> allowed) {
    // Compared in the system's own encoding: an extension that is not valid text equals none.
    const std::filesystem::path::string_type ext = path.extension().native();
    if (ext.empty()) return false;
    // The allowed extensions are ASCII: one character of the system's encoding each.
    const auto is = [&ext](std::string_view bare) {
        return ext.size() == bare.size() + 1 &&
               std::equal(bare.begin(), bare.end(), ext.begin() + 1,
                          [](char a, auto e) { return static_cast<decltype(e)>(a) == e; });
    };
    for (auto a : allowed)
        if (is(a)) return false;
    return true;
}

}  // namespace tvk310_exporter::platform
