#pragma once
// The plain lines printed besides the log, to the standard output or error stream: each goes out
// whole with its line break and is flushed at once, so that the lines of both streams keep the
// order in which they were printed.
#include <source_location>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace tvk310_exporter::log {

void print_out(std::string_view line);
void print_err(std::string_view line);

template <class... Args>
void print_out(fmt::format_string<Args...> format, Args&&... args) {
    print_out(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
}
template <class... Args>
void print_err(fmt::format_string<Args...> format, Args&&... args) {
    print_err(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
}

// clang 14, which builds the fuzz targets, has no std::source_location with this libstdc++.
#if defined(__cpp_lib_source_location)
// The debug print of a value on the standard error stream: "[file:line] name = value".
void print_value(const std::source_location& here, std::string_view name, std::string_view value);
#endif

}  // namespace tvk310_exporter::log
