#pragma once
// The debug form of the raw bytes in the link's log lines.
#include <cstdint>
#include <span>
#include <string>

namespace tvk310_exporter::communication {

// "[65, 66]"
std::string debug_bytes(std::span<const std::uint8_t> bytes);

}  // namespace tvk310_exporter::communication
