#pragma once
// The process's data folder of the state tests, made before main: its parents do not exist yet,
// so that their creation is part of what is tested, and TMPDIR points into it as well.
#include <filesystem>

#include "support/data_folder.hpp"

namespace tvk310_exporter::test {

inline const std::filesystem::path& test_home() {
    return process_data_folder({.ports = false, .unmade_parents = true, .temp_dir = true}).root();
}

inline const bool test_home_ready = (test_home(), true);

}  // namespace tvk310_exporter::test
