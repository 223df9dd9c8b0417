#pragma once
// The extension rules of the files the user names in a dialog, written once for every file kind.
#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace tvk310_exporter::platform {

// How extensions compare: as the system's file systems compare names. Windows' ignore the case
// of A to Z ("Report.PDF" is a PDF there); Linux's do not.
enum class LetterCase { exact, ignored };
#ifdef _WIN32
inline constexpr LetterCase SYSTEM_LETTER_CASE = LetterCase::ignored;
#else
inline constexpr LetterCase SYSTEM_LETTER_CASE = LetterCase::exact;
#endif

// `name` with `extension` (".client") appended, unless its text already ends with it, under
// `rule`: with the exact rule site.client stays and site.CLIENT becomes site.CLIENT.client;
// with the other both stay.
std::filesystem::path with_extension(const std::filesystem::path& name, std::string_view extension,
                                     LetterCase rule = SYSTEM_LETTER_CASE);

// True when `path` has an extension and it is none of `allowed` (given without the dot) under
// `rule` (with the exact rule "logo.JPG" is refused). A name without an extension passes
// (".hidden" has none either); "name." has the empty extension, which is refused.
bool wrong_extension(const std::filesystem::path& path,
                     std::initializer_list<std::string_view> allowed,
                     LetterCase rule = SYSTEM_LETTER_CASE);

}  // namespace tvk310_exporter::platform
