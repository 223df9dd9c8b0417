#pragma once
// Cutting a tester reply into package texts.
#include <string>
#include <string_view>
#include <vector>

namespace tvk310_exporter::communication {

// What every package text begins with.
inline constexpr std::string_view PACKAGE_MARKER = "{\"Package\":";
// The tester's model text, which it puts into its replies.
inline constexpr std::string_view BANNER = "QZ-4410";
inline constexpr char EOT = '\x04';

// The package texts of a reply, in reply order. Every banner, CR and LF goes, anywhere; runs of
// four blanks go (a run of n keeps n mod 4) except inside JSON string values, which keep what
// the tester sent. The text is then cut before each package marker; a non-empty piece ahead of
// the first marker becomes a package of its own, and each package ends before its first EOT.
std::vector<std::string> split_packages(std::string_view reply);

// The package marker followed by `piece`.
std::string wrap_package(std::string_view piece);

// The text up to its first EOT; all of it when there is none.
std::string_view before_eot(std::string_view text);

}  // namespace tvk310_exporter::communication
