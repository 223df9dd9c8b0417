#pragma once
// Full Unicode upper-casing from a table generated at build time (tools/lang/upper_table.py), for
// builds without ICU, where upper_windows.cpp implements `to_upper` with it. Same contract as
// `to_upper`: text that is no valid UTF-8 keeps its bytes and gets only a to z upper-cased.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tvk310_exporter::lang {

std::string to_upper_by_table(std::string_view text);

namespace detail {

// A code point whose upper case differs: its mapping is UPPER_TARGETS[at, at + length).
struct UpperEntry {
    char32_t code_point;
    std::uint16_t at;
    std::uint8_t length;
};
extern const std::span<const UpperEntry> UPPER_ENTRIES;  // sorted by code point
extern const std::span<const char32_t> UPPER_TARGETS;

}  // namespace detail
}  // namespace tvk310_exporter::lang
