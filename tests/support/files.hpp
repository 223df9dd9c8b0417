#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tvk310_exporter::test {

// The whole file as it is on disk; empty when it cannot be read.
inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace tvk310_exporter::test
