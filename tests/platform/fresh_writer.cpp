// A process that, at once after its start, makes a temporary file of its own as a write in
// flight would, runs the sweep of stale temporary files over its folder, and answers by its exit
// code whether its own file is still there (0) or was swept away (1).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_writer.hpp"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path own =
        std::filesystem::path(argv[1]) / (".report.pdf.tmp-" + std::to_string(::getpid()) + "-0-0");
    std::ofstream(own) << "writing";
    tvk310_exporter::platform::remove_stale_temporaries(argv[1]);
    std::error_code error;
    const bool kept = std::filesystem::exists(own, error);
    std::filesystem::remove(own, error);
    return kept ? 0 : 1;
}
