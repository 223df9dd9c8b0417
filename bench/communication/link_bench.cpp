// Wall times of the tester link against simulated testers on pseudo-terminals: a scan of
// COM1..COM256 with two testers and one silent port, and a download of a 1 MB reply at the
// terminal's full speed (a real line at 115200 baud takes about 91 s for 1 MB).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "communication/packages.hpp"
#include "communication/uart.hpp"
#include "platform/message_box.hpp"
#include "support/data_folder.hpp"
#include "tester_sim/test_support.hpp"

namespace {

namespace sim = tvk310_exporter::tester_sim;
namespace test = tvk310_exporter::test;
namespace uart = tvk310_exporter::communication::uart;
namespace communication = tvk310_exporter::communication;

void quiet_boxes() {
    tvk310_exporter::platform::set_message_box_handler(
        [](auto, const std::string&, const std::string&) {});
}

// Test-result packages of at least `bytes` bytes in all, as sent (pretty-printed).
std::vector<std::string> megabyte_of_tests(std::size_t bytes) {
    const std::string one = sim::default_packages().test_results[0];
    std::vector<std::string> out;
    std::size_t total = 0;
    for (int code = 1; total < bytes; ++code) {
        auto value = nlohmann::ordered_json::parse(one);
        value["Package"]["package"][0]["Auto"]["code"] = std::to_string(code);
        out.push_back(value.dump());
        total += sim::reply_bytes({out.back()}).size();
    }
    return out;
}

void BM_ScanTwoTestersOneSilentPort(benchmark::State& state) {
    quiet_boxes();
    test::DataFolder home;
    sim::Behaviour silent;
    silent.silent = true;
    sim::SimulatedTester a(home.ports_dir(), "COM3", sim::default_packages("TVK-310", "1"));
    sim::SimulatedTester mute(home.ports_dir(), "COM5", sim::default_packages(), silent);
    sim::SimulatedTester b(home.ports_dir(), "COM7", sim::default_packages("TVK-310", "2"));
    for (auto _ : state) {
        auto found = uart::scan_ports();
        if (found.testers.size() != 2) state.SkipWithError("the scan did not find both testers");
        benchmark::DoNotOptimize(found);
    }
    uart::close_port();
}
BENCHMARK(BM_ScanTwoTestersOneSilentPort)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_DownloadOneMegabyteReply(benchmark::State& state) {
    quiet_boxes();
    test::DataFolder home;
    sim::Packages packages = sim::default_packages();
    packages.test_results = megabyte_of_tests(1 << 20);
    const std::size_t reply_size = sim::reply_bytes(packages.test_results).size();
    sim::SimulatedTester tester(home.ports_dir(), "COM3", packages);
    for (auto _ : state) {
        if (!uart::open_port("COM3", uart::DOWNLOAD_TIMEOUT_MS)) state.SkipWithError("no port");
        auto tests = uart::export_test_results();
        if (!tests || tests->size() != packages.test_results.size())
            state.SkipWithError("packages lost");
        benchmark::DoNotOptimize(tests);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply_size));
    state.counters["reply_bytes"] = static_cast<double>(reply_size);
    uart::close_port();
}
BENCHMARK(BM_DownloadOneMegabyteReply)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The program's own share of a download: cutting the 1 MB reply into packages.
void BM_SplitOneMegabyteReply(benchmark::State& state) {
    const std::string reply = sim::reply_bytes(megabyte_of_tests(1 << 20));
    for (auto _ : state) benchmark::DoNotOptimize(communication::split_packages(reply));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(BM_SplitOneMegabyteReply)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
