/*
 * Formats a byte span as its decimal values, separated by commas, inside square brackets.
 */
#include "communication/text.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace tvk310_exporter::communication {

std::string debug_bytes(std::span<const std::uint8_t> bytes) {
    return fmt::format("[{}]", fmt::join(bytes, ", "));
}

}  // namespace tvk310_exporter::communication
