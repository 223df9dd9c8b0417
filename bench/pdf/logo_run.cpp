// What a logo costs where the user meets it: `logo_run ok FILE` does what OK in the report
// preferences does with a chosen file, `logo_run preview FILE` what choosing it does for the
// window's preview, `logo_run export FILE N` gets the report logo of N PDF exports in a row. Prints
// the milliseconds of each step; run it under `/usr/bin/time -v` for the peak memory.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "export/pdf/report_logo.hpp"

namespace {

using namespace tvk310_exporter::exports::pdf;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: logo_run ok|preview|export FILE [EXPORTS]\n");
        return 2;
    }
    const std::string mode = argv[1];
    const std::filesystem::path file = argv[2];
    if (mode == "ok" || mode == "preview") {
        // OK decodes the chosen file and hands it to the report; the preview shows it at 300.
        const auto start = Clock::now();
        const auto decoded = mode == "ok" ? decode_logo(file) : decode_logo(file, 300);
        if (decoded && mode == "ok") keep_logo(file, decoded->get());
        std::printf("%s: %.1f ms, %s\n", mode.c_str(), ms_since(start),
                    decoded ? "accepted" : ("refused: " + decoded.error().message).c_str());
        return 0;
    }
    const int exports = argc > 3 ? std::atoi(argv[3]) : 1;
    for (int i = 0; i < exports; ++i) {
        const auto start = Clock::now();
        const auto logo = load_logo(file);
        std::printf("export %d: %.1f ms, %d x %d\n", i + 1, ms_since(start), logo.width,
                    logo.height);
    }
    return 0;
}
