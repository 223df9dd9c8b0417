#pragma once
// The three texts carried inside the program, embedded byte for byte at build time.
#include <string_view>

namespace tvk310_exporter::lang::embedded {

extern const std::string_view FIRMWARE_TEXT_IDS;
extern const std::string_view SYSTEM_KEY_LIST;
extern const std::string_view ALIAS_TABLE;

}  // namespace tvk310_exporter::lang::embedded
