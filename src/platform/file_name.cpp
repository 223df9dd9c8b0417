#include "platform/file_name.hpp"

#include <algorithm>

namespace tvk310_exporter::platform {

namespace {

// The extensions are ASCII: only A to Z have another case to fold.
template <class C>
C fold(C c, LetterCase rule) {
    return rule == LetterCase::ignored && c >= C('A') && c <= C('Z') ? C(c - C('A') + C('a')) : c;
}

template <class C, class D>
bool same(C a, D b, LetterCase rule) {
    return fold(a, rule) == fold(static_cast<C>(b), rule);
}

}  // namespace

std::filesystem::path with_extension(const std::filesystem::path& name, std::string_view extension,
                                     LetterCase rule) {
    const std::filesystem::path::string_type& text = name.native();
    const std::filesystem::path::string_type ext = std::filesystem::path(extension).native();
    const bool has = text.size() >= ext.size() &&
                     std::equal(ext.begin(), ext.end(), text.end() - ext.size(),
                                [rule](auto a, auto b) { return same(a, b, rule); });
    if (has) return name;
    std::filesystem::path out = name;
    out += ext;
    return out;
}

bool wrong_extension(const std::filesystem::path& path,
                     std::initializer_list<std::string_view> allowed, LetterCase rule) {
    // Compared in the system's own encoding: an extension that is not valid text equals none.
    const std::filesystem::path::string_type ext = path.extension().native();
    if (ext.empty()) return false;
    // The allowed extensions are ASCII: one character of the system's encoding each.
    const auto is = [&ext, rule](std::string_view bare) {
        return ext.size() == bare.size() + 1 &&
               std::equal(ext.begin() + 1, ext.end(), bare.begin(),
                          [rule](auto e, char a) { return same(e, a, rule); });
    };
    for (auto a : allowed)
        if (is(a)) return false;
    return true;
}

}  // namespace tvk310_exporter::platform
