#pragma once
// Text helpers of the tester link: lossy UTF-8 decoding and the debug forms of the log lines.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tvk310_exporter::communication {

// The bytes as UTF-8; each maximal invalid subpart (the Unicode standard's recommended
// practice) becomes one U+FFFD.
std::string decode_utf8_lossy(std::span<const std::uint8_t> bytes);

// The text in double quotes with \" \\ \t \r \n \0 and \u{hex} for other control characters;
// everything else as it stands.
std::string debug_quoted(std::string_view text);

// "[65, 66]"
std::string debug_bytes(std::span<const std::uint8_t> bytes);

}  // namespace tvk310_exporter::communication
