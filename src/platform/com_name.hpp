#pragma once
#include <charconv>
#include <optional>
#include <string_view>

namespace tvk310_exporter::platform {

// The number n of a port name "COMn" (1..256, no leading zero); nothing for any other name.
inline std::optional<int> com_number(std::string_view name) {
    if (!name.starts_with("COM")) return std::nullopt;
    std::string_view digits = name.substr(3);
    if (digits.empty() || digits.front() == '0') return std::nullopt;
    int n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || end != digits.data() + digits.size() || n < 1 || n > 256)
        return std::nullopt;
    return n;
}

}  // namespace tvk310_exporter::platform
