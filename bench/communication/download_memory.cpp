// Peak memory of one download of the simulator's large data set (300 clients, 1,000 auto tests)
// through a pseudo-terminal. The simulator runs as a process of its own (tester_sim), so this
// process holds only what the download holds. bench/communication/download_memory.sh runs it
// against the simulator, beside a build of other sources.
//
//   download_memory PORT      downloads from PORT, prints "peak_kib <n> before_kib <n> ..."
//   download_memory --sizes   prints the sizes of the two replies of the large data set
#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "download/download.hpp"
#include "platform/message_box.hpp"
#include "tester_sim/simulator.hpp"

namespace {

long peak_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // KiB on Linux
}

}  // namespace

int main(int argc, char** argv) {
    namespace sim = tvk310_exporter::tester_sim;
    if (argc != 2) {
        std::fputs("Usage: download_memory PORT | --sizes\n", stderr);
        return 2;
    }
    const std::string what = argv[1];
    if (what == "--sizes") {
        const sim::Packages packages = sim::large_packages();
        std::printf("results_bytes %zu clients_bytes %zu\n",
                    sim::reply_bytes(packages.test_results).size(),
                    sim::reply_bytes(packages.clients).size());
        return 0;
    }
    tvk310_exporter::platform::set_message_box_handler(
        [](auto, const std::string& title, const std::string& text) {
            std::fprintf(stderr, "box: %s: %s\n", title.c_str(), text.c_str());
        });
    const long before = peak_kib();
    auto result = tvk310_exporter::download::download_from_tester(what);
    const long peak = peak_kib();
    if (!result) {
        std::fputs("download failed\n", stderr);
        return 1;
    }
    std::size_t autos = 0;
    for (const auto& package : result->autos) autos += package.package.package.size();
    std::printf("peak_kib %ld before_kib %ld autos %zu clients %zu\n", peak, before, autos,
                result->clients.size());
    return 0;
}
