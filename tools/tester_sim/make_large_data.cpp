// Writes the large data set for the simulator into a folder:
//   large_test_results.json  (for --test-results)
//   large_clients.json       (for --clients)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tester_sim/simulator.hpp"

namespace {

// Writes the packages verbatim, comma-separated, as one JSON array, so --test-results and
// --clients read back one package per element; the result is the stream state after the last
// write.
bool write_array(const std::filesystem::path& path, const std::vector<std::string>& packages) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "[\n";
    for (std::size_t i = 0; i < packages.size(); ++i)
        out << packages[i] << (i + 1 < packages.size() ? ",\n" : "\n");
    out << "]\n";
    return static_cast<bool>(out);
}

}  // namespace

// Exits with 2 on a wrong argument count and with 1 when either file fails to write.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("Usage: make_large_data FOLDER\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    // Builds the whole large set in memory before anything is written.
    const auto packages = tvk310_exporter::tester_sim::large_packages();
    if (!write_array(folder / "large_test_results.json", packages.test_results) ||
        !write_array(folder / "large_clients.json", packages.clients)) {
        std::fputs("make_large_data: cannot write the files\n", stderr);
        return 1;
    }
    return 0;
}
