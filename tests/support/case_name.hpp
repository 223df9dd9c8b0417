#pragma once
// A parameterised case's name made from its own description, for INSTANTIATE_TEST_SUITE_P's name
// generator: letters and digits kept, every other run of characters one underscore ("banner,
// line ends" gives "banner_line_ends"). Without one, a case is named by the bytes of its
// parameter, pointers included, and its ctest name changes from run to run.
#include <cctype>
#include <string>
#include <string_view>

namespace tvk310_exporter::test {

inline std::string case_name(std::string_view description) {
    std::string name;
    bool gap = false;
    for (const unsigned char c : description) {
        if (!std::isalnum(c)) {
            gap = true;
            continue;
        }
        if (gap && !name.empty()) name += '_';
        name += static_cast<char>(c);
        gap = false;
    }
    return name.empty() ? "empty" : name;
}

}  // namespace tvk310_exporter::test
