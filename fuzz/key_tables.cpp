// Fuzz target for the parsers of the key tables: the firmware's text-id header, the system key
// list and the alias table, as an edited table file may hold them. Every input must give a map
// or an error with a message, never a crash; the alias map holds upper-cased keys and names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lang/key_tables.hpp"
#include "log/log.hpp"

using namespace tvk310_exporter;

namespace {

[[noreturn]] void fail(const char* what) {
    __builtin_printf("broken: %s\n", what);
    std::abort();
}

bool has_lower_ascii(std::string_view text) {
    return text.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Unreadable lines are logged; nobody reads those here.
    log::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto ids = lang::parse_lang_header(text)) {
        for (const auto& [id, name] : *ids)
            if (name.starts_with("END_")) fail("an END_ member kept");
    } else if (ids.error().empty()) {
        fail("header error without message");
    }
    (void)lang::parse_id_mapping(text);
    for (const auto& [name, key] : lang::parse_internal_mapping(text))
        if (has_lower_ascii(name) || has_lower_ascii(key)) fail("alias not upper-cased");
    if (const auto number = lang::parse_decimal_i32(text)) {
        std::string_view digits = text;
        if (digits.starts_with('+') || digits.starts_with('-')) digits.remove_prefix(1);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
            fail("a number read from more than a sign and digits");
    }
    return 0;
}
