// The background worker: how long the main thread waits in ClientWorker::send while all 8 pool
// threads hold warning boxes (goal: under 1 ms each), and the CPU time a download of 1,000 auto
// tests and 300 clients from the simulated tester costs the worker, against the time the same
// bytes take on the line at 115200 baud (goal: under 1 %), together with the root's update of the
// two replies on the calling thread, whose wall time goes against one 16 ms frame.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "app/root_support.hpp"
#include "app/worker.hpp"
#include "communication/uart.hpp"
#include "lang/lookup.hpp"
#include "platform/message_box.hpp"
#include "support/data_folder.hpp"
#include "tester_sim/test_support.hpp"

using namespace tvk310_exporter;
using namespace std::chrono_literals;
namespace sim = tester_sim;

namespace {

// Boxes that stay open until released, and a count of the open ones.
struct HeldBoxes {
    // Guards open and hold, which the pool threads inside the handler and the benchmark thread
    // both read and write.
    std::mutex mutex;
    std::condition_variable cv;
    // Count of handler calls that have been entered; while hold is true each of those calls stays
    // blocked.
    int open = 0;
    bool hold = true;
    // The member initialiser installs this struct's handler as soon as a HeldBoxes is built and
    // keeps the handler that was there before, so that the destructor can put it back.
    platform::BoxHandler previous = platform::set_message_box_handler(
        [this](platform::BoxKind, const std::string&, const std::string&) {
            // Each box counts itself as open and wakes wait_open, then blocks the calling thread
            // until release clears hold.
            std::unique_lock lock(mutex);
            ++open;
            cv.notify_all();
            cv.wait(lock, [&] { return !hold; });
        });
    // Blocks until at least n handler calls are inside the box; for example, wait_open(8) returns
    // only once eight threads are each holding one.
    void wait_open(int n) {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return open >= n; });
    }
    // hold is cleared under the lock, so a blocked handler cannot check the predicate and then
    // sleep past the change; the notify comes after the lock is let go.
    void release() {
        {
            std::lock_guard lock(mutex);
            hold = false;
        }
        cv.notify_all();
    }
    // Releases before it restores the previous handler, so the threads still blocked in this
    // struct's handler return first.
    ~HeldBoxes() {
        release();
        platform::set_message_box_handler(std::move(previous));
    }
};

// A ReplySender that drops every reply and reports success, so replies never hold up the worker.
app::ReplySender dropping_replies() {
    return [](app::WorkerReply&&) -> std::expected<void, component::SendError> { return {}; };
}

// Measures the main thread's wait in send while eight warning boxes are held open on the worker's
// threads.
void BM_SendWhileEightBoxesHeld(benchmark::State& state) {
    lang::set_translations_for_testing({{"WARNING", "Warning"}, {"SCAN_REQUIRED", "Scan first"}});
    // Each iteration's wait in microseconds, kept for the median and slowest counters after the
    // loop.
    std::vector<double> waits;
    {
        HeldBoxes boxes;
        app::WorkerJobs jobs;
        // The scan returns an empty ScanResult at once, so the timed send hands over no real work.
        jobs.scan = [] { return communication::uart::ScanResult{}; };
        // Every download fails as NotOpened; the eight sends below are then awaited as eight open
        // boxes.
        jobs.download =
            [](const std::string&) -> std::expected<download::Download, download::DownloadFailure> {
            return std::unexpected(download::DownloadFailure{
                download::DownloadFailure::Kind::NotOpened, "Failed to open port"});
        };
        app::ClientWorker worker(dropping_replies(), jobs);
        // wait_open(8) returns only after eight handler calls are blocked at the same time.
        for (int i = 0; i < 8; ++i) worker.send(app::worker::DownloadClients{"COM1"});
        boxes.wait_open(8);
        // With manual time, each iteration counts only the steady_clock span around send that
        // SetIterationTime reports.
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            worker.send(app::worker::ScanPorts{});
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            state.SetIterationTime(took.count());
            // took.count() is in seconds; multiplying by 1e6 gives microseconds, so 0.00042 s
            // becomes 420.
            waits.push_back(took.count() * 1e6);
        }
        boxes.release();  // before the worker joins its threads
    }
    // After sorting, index size/2 is the median; with the 100 iterations registered below that is
    // index 50. back() is the slowest wait.
    std::sort(waits.begin(), waits.end());
    state.counters["median_us"] = waits[waits.size() / 2];
    state.counters["slowest_us"] = waits.back();
}

// 1,000 auto tests, one a package, and 300 clients with two machines each in one package.
sim::Packages big_download() {
    using nlohmann::json;
    sim::Packages p = sim::default_packages();
    // base is the first holder of the first default test-result package, copied for each of the
    // 1,000 auto tests.
    const json base = json::parse(p.test_results[0])["Package"]["package"][0];
    p.test_results.clear();
    for (int n = 0; n < 1000; ++n) {
        json holder = base;
        // Codes "0".."999" keep the tests distinct; deviceCode cycles over 600 values, so n = 650
        // gets "M-50".
        holder["Auto"]["code"] = std::to_string(n);
        holder["Auto"]["deviceCode"] = "M-" + std::to_string(n % 600);
        // Each test is a package of its own; checkSum is n % 256, so n = 300 gives 44.
        p.test_results.push_back(
            json{{"Package", {{"checkSum", n % 256}, {"package", json::array({holder})}}}}.dump());
    }
    // The first client of the default clients package is copied 300 times with codes "0".."299",
    // replacing the original list.
    json clients = json::parse(p.clients[0]);
    json& list = clients["Package"]["package"][0]["ClientHolder"]["clientHolder"];
    const json client = list[0];
    list = json::array();
    for (int c = 0; c < 300; ++c) {
        json one = client;
        one["Client"]["code"] = std::to_string(c);
        list.push_back(one);
    }
    p.clients = {clients.dump()};
    return p;
}

// CPU time used by the calling thread so far, in seconds; tv_sec 2 and tv_nsec 500000000 give 2.5.
double thread_cpu_seconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_DownloadFromTheSimulator(benchmark::State& state) {
    // Static, so a single data folder, and with it the ports directory, serves every run of this
    // benchmark in the process.
    static tvk310_exporter::test::DataFolder home;
    const sim::Packages packages = big_download();
    sim::SimulatedTester tester(home.ports_dir(), "COM3", packages);
    // Bytes of both replies as reply_bytes frames them; this is what the line would carry.
    const std::size_t line_bytes =
        sim::reply_bytes(packages.test_results).size() + sim::reply_bytes(packages.clients).size();
    // Ten bit times per byte at 115200 baud; for example, 1,152,000 bytes take 100 s.
    const double line_seconds = static_cast<double>(line_bytes) * 10.0 / 115200.0;

    // Guards done, autos, cpu and replies, which the worker's threads write and the benchmark
    // thread reads.
    std::mutex mutex;
    std::condition_variable cv;
    // Counts ClientsDownloaded replies; run k waits until done exceeds the k runs already
    // finished.
    int done = 0;
    std::size_t autos = 0;
    double cpu = 0;
    std::vector<app::WorkerReply> replies;
    app::WorkerJobs jobs = app::tester_jobs();
    auto download = jobs.download;
    // Wraps the real download so that the CPU time of the pool thread running it is added to cpu.
    // The thread clock is read on that thread, so only this download's work counts.
    jobs.download = [&, download](const std::string& port) {
        const double start = thread_cpu_seconds();
        auto result = download(port);
        const double used = thread_cpu_seconds() - start;
        std::lock_guard lock(mutex);
        cpu += used;
        return result;
    };
    app::ClientWorker worker(
        [&](app::WorkerReply reply) -> std::expected<void, component::SendError> {
            std::lock_guard lock(mutex);
            // Keeps the package count of the SetAutos reply; with one test per package the check
            // after the loop expects 1000.
            if (auto* set = std::get_if<app::SetAutos>(&reply)) autos = set->packages.size();
            const bool last = std::holds_alternative<app::ClientsDownloaded>(reply);
            replies.push_back(std::move(reply));
            if (last) ++done;
            cv.notify_all();
            return {};
        },
        jobs);
    // The root's part: its update of SetAutos and ClientsDownloaded, as on the main thread.
    test::RootHarness root;
    // root_cpu sums the root's CPU over all runs, and root_wall_max keeps the slowest single
    // update.
    double root_cpu = 0;
    double root_wall_max = 0;
    int runs = 0;
    for (auto _ : state) {
        // One download per iteration; the wait below ends on the ClientsDownloaded that lifts done
        // above runs.
        worker.send(app::worker::DownloadClients{"COM3"});
        std::vector<app::WorkerReply> got;
        {
            std::unique_lock lock(mutex);
            cv.wait(lock, [&] { return done > runs; });
            // Takes the collected replies and leaves an empty vector for the next run.
            got = std::exchange(replies, {});
        }
        ++runs;
        // The root's update is timed on this thread, CPU by the thread clock and wall time by
        // steady_clock; the wall time is set against one 16 ms frame.
        const double cpu_start = thread_cpu_seconds();
        const auto wall_start = std::chrono::steady_clock::now();
        // Each reply's alternative is wrapped as an AppMsg and run through the root, as on the
        // main thread.
        for (auto& reply : got)
            std::visit([&](auto&& m) { root.run(app::AppMsg(std::move(m))); }, std::move(reply));
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wall_start;
        root_cpu += thread_cpu_seconds() - cpu_start;
        root_wall_max = std::max(root_wall_max, wall.count());
        // After the update the client map must hold 301 entries; otherwise the run is flagged with
        // an error.
        if (root.model.client_map.size() != 301)
            state.SkipWithError("the clients did not reach the root");
        root.sent();
    }
    if (autos != 1000) state.SkipWithError("not every auto test came back");
    state.counters["line_ms"] = line_seconds * 1e3;
    // Averages per run; for example, cpu 0.3 s over 3 runs against a 50 s line gives 0.1 s, which
    // is 0.2 %.
    state.counters["worker_cpu_ms"] = cpu / runs * 1e3;
    state.counters["cpu_of_line_pct"] = cpu / runs / line_seconds * 100.0;
    state.counters["root_cpu_ms"] = root_cpu / runs * 1e3;
    state.counters["root_slowest_wall_ms"] = root_wall_max * 1e3;
    state.counters["worker_and_root_cpu_of_line_pct"] =
        (cpu + root_cpu) / runs / line_seconds * 100.0;
    state.counters["line_MB"] = static_cast<double>(line_bytes) / 1e6;
    // Closes the port that the downloads opened.
    communication::uart::close_port();
}

}  // namespace

// 100 timed sends, enough for the median and slowest counters, measured with manual time.
BENCHMARK(BM_SendWhileEightBoxesHeld)
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
// Three full downloads; each run waits for its own ClientsDownloaded.
BENCHMARK(BM_DownloadFromTheSimulator)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
