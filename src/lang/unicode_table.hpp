#pragma once
// Full Unicode case mappings and the letter-or-number class from tables generated at build time
// (tools/lang/unicode_table.py), for builds without ICU, where unicode_by_table.cpp implements
// lang/unicode.hpp with them. Same contract: text that is no valid UTF-8 keeps its bytes and gets
// only A to Z mapped. The mapping is per code point: the lower case has no final-sigma rule.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tvk310_exporter::lang {

std::string to_upper_by_table(std::string_view text);
std::string to_lower_by_table(std::string_view text);
bool is_alphanumeric_by_table(char32_t code_point);

namespace detail {

// A code point whose mapping differs: it maps to targets[at, at + length).
struct CaseEntry {
    char32_t code_point;
    std::uint16_t at;
    std::uint8_t length;
};
struct CaseTable {
    std::span<const CaseEntry> entries;  // sorted by code point
    std::span<const char32_t> targets;
};
extern const CaseTable UPPER;
extern const CaseTable LOWER;
struct CodePointRange {
    char32_t first, last;
};
extern const std::span<const CodePointRange> ALPHANUMERIC;  // sorted, disjoint

}  // namespace detail
}  // namespace tvk310_exporter::lang
