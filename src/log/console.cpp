/*
 * Writes whole lines to standard output or error, each followed by a line feed and flushed at
 * once.
 */
#include "log/console.hpp"

#include <cstdio>

namespace tvk310_exporter::log {
namespace {

void print_line(std::FILE* stream, std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    // Flushing after every line keeps lines from both streams in the order they were printed.
    std::fflush(stream);
}

}  // namespace

void print_out(std::string_view line) { print_line(stdout, line); }
void print_err(std::string_view line) { print_line(stderr, line); }

#if defined(__cpp_lib_source_location)
void print_value(const std::source_location& here, std::string_view name, std::string_view value) {
    // Goes through the formatting overload of print_err.
    print_err("[{}:{}] {} = {}", here.file_name(), here.line(), name, value);
}
#endif

}  // namespace tvk310_exporter::log
