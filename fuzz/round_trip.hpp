// What every fuzz target checks: a text that reads writes back to a text that reads again
// equal and writes again the same bytes; a text that does not read gives a usable error.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

namespace tvk310_exporter::fuzz {

[[noreturn]] inline void fail(const char* what) {
    __builtin_printf("round trip broken: %s\n", what);
    std::abort();
}

template <class Read, class Write, class ErrorOk>
void check_round_trip(std::string_view text, Read read, Write write, const char* what,
                      ErrorOk error_ok) {
    const auto first = read(text);
    if (!first) {
        if (!error_ok(first.error())) fail("error without its text");
        return;
    }
    const std::string written = write(*first);
    const auto second = read(written);
    if (!second) fail(what);
    if (!(*second == *first)) fail(what);
    if (write(*second) != written) fail(what);
}

}  // namespace tvk310_exporter::fuzz
