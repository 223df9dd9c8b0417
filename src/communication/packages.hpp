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
// The banner as the tester sends it ahead of a reply.
inline constexpr std::string_view BANNER_LINE = "QZ-4410\r\n";
inline constexpr char EOT = '\x04';

// The package texts of a reply, in reply order. Every banner line ("QZ-4410" CR LF), CR and LF
// goes, anywhere; the banner text alone and runs of four blanks (a run of n keeps n mod 4) go
// except inside JSON string values, which keep what the tester sent. The text is then cut before
// each package marker; a non-empty piece ahead of the first marker becomes a package of its own,
// and each package ends before its first EOT.
std::vector<std::string> split_packages(std::string_view reply);
// The same, cleaning the reply in its own memory, which goes when the packages are cut: a long
// reply is never held twice.
std::vector<std::string> take_packages(std::string reply);

// Removes every banner line ("QZ-4410" CR LF) of `text`, in one pass from the left.
void remove_banner_lines(std::string& text);

// Whether a package marker stands in `text` once its line breaks and indentation are gone.
bool holds_package_marker(std::string_view text);

// The package marker followed by `piece`.
std::string wrap_package(std::string_view piece);

// The text up to its first EOT; all of it when there is none.
std::string_view before_eot(std::string_view text);

}  // namespace tvk310_exporter::communication
