// Fuzz target for the RON reader and the theme setting read from "config.ron". Every input must
// give a value or an error with a place; a string read must read back the same after it is
// written; a setting read must read back the same after it is written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ron/ron.hpp"
#include "state/config.hpp"

using namespace tvk310_exporter;

namespace {

[[noreturn]] void fail(const char* what) {
    __builtin_printf("broken: %s\n", what);
    std::abort();
}

// Every string of the tree written and read again.
void check_strings(const ron::Value& value) {
    if (value.kind == ron::Value::Kind::String) {
        const auto back = ron::parse(ron::write_string(value.text));
        if (!back || back->kind != ron::Value::Kind::String || back->text != value.text)
            fail("string round trip");
    }
    for (const auto& item : value.items) check_strings(item);
    for (const auto& [name, field] : value.fields) check_strings(field);
    for (const auto& [key, entry] : value.entries) {
        check_strings(key);
        check_strings(entry);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto value = ron::parse(text)) {
        check_strings(*value);
    } else if (value.error().message.empty() || value.error().line == 0 ||
               value.error().column == 0) {
        fail("error without message or place");
    }
    if (const auto config = state::from_ron(text)) {
        const auto back = state::from_ron(state::to_ron(*config));
        if (!back || !(*back == *config)) fail("setting round trip");
    }
    return 0;
}
