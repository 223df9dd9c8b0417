#pragma once
// The HTML5 named character references, generated at build time.
#include <cstddef>

namespace tvk310_exporter::lang {

struct NamedReference {
    const char* name;   // without the ampersand, with the semicolon ("amp;")
    const char* value;  // UTF-8
};

// Sorted byte-wise by name.
extern const NamedReference NAMED_REFERENCES[];
extern const std::size_t NAMED_REFERENCE_COUNT;

}  // namespace tvk310_exporter::lang
