#pragma once
// Whole files in and out, for the checks of what the program wrote.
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

// Creates or truncates the file and writes `text` into it.
inline void write_file(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace tvk310_exporter::test
