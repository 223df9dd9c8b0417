// Save and open of a ".client" file of about 5 MB, side by side with the record writer and
// reader alone on the same records. The save goes through the temporary file, its flush to the
// disk and the rename; BM_WriteFileOnly is that disk part alone, reported apart.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include "models/autos.hpp"
#include "models/clients.hpp"
#include "open_save/client_file.hpp"
#include "platform/file_writer.hpp"

using namespace tvk310_exporter;
using models::autos::AutoWrapper;
using models::clients::Device;
namespace fs = std::filesystem;

namespace {

// One auto test with six RPE steps, tied to `machine` in two ways: its device code copies
// machine.code, and the whole Device is stored in w.machine.
AutoWrapper make_wrapper(int n, const Device& machine) {
    using models::autos::JsonValue;
    AutoWrapper w;
    w.auto_.code = std::to_string(n);
    w.auto_.name = "Press line " + std::to_string(n);
    w.auto_.device_code = machine.code;
    w.auto_.standard = "EN 60204-1";
    w.auto_.created_by = "admin";
    w.auto_.created_on = 1700000000 + n;
    w.auto_.environment.items.push_back({{"MAINS_SYSTEM", "ENUM", JsonValue("TN_S")}});
    for (int s = 0; s < 6; ++s) {
        models::autos::Step step;
        step.standard = "EN 60204-1";
        step.function = "RPE";
        step.setting.push_back({{"MEAS", "ENUM", JsonValue("AUTO")}});
        step.setting.push_back({{"LIMIT_T", "DOUBLE", JsonValue(12.5)}});
        step.limit.push_back({{"0", "0.3", 1, true, "EVAL_ENABLED", 1, "", {}}});
        step.main_panel = "Main " + std::to_string(s);
        step.test_point = "TP " + std::to_string(s);
        models::autos::Measurement m{false, "J. Nov\xc3\xa1k", 1700000000 + s, 21, 45, 300, "", {}};
        m.result.push_back({{"OVERALL_RES", "OK_RES", "0.123", "Ohm", true, true, 1}});
        step.measurement.push_back({m});
        step.description = "Step " + std::to_string(s);
        w.auto_.step_holder.push_back({step});
    }
    w.machine = machine;
    return w;
}

// The shared workload: `autos` and `machines` are the records, `text` is the client file built
// from them, and `dir` is the scratch folder every disk benchmark writes into.
struct Data {
    std::vector<AutoWrapper> autos;
    std::vector<Device> machines;
    std::string text;
    fs::path dir = fs::temp_directory_path() / "tvk-client-bench";
    Data() {
        // 300 machines, "M-0" to "M-299". The auto tests pick one with n % 300.
        for (int m = 0; m < 300; ++m) {
            Device d;
            d.code = "M-" + std::to_string(m);
            d.name = "Machine " + std::to_string(m);
            d.serial_number = "SN-" + std::to_string(m);
            d.site = {"S1", "Hall A"};
            machines.push_back(d);
        }
        // Adds auto tests in batches of 50 and rebuilds the whole text after each batch. It stops
        // once the text reaches 5,000,000 bytes, so the final text is at most one batch past 5 MB.
        for (int n = 0; text.size() < 5'000'000; ++n) {
            for (int k = 0; k < 50; ++k, ++n) autos.push_back(make_wrapper(n, machines[n % 300]));
            text = open_save::client_file_text("12 - Acme", "TVK-310 - 1", autos, machines);
        }
        // Created up front so that save and write benchmarks never fail on a missing folder.
        fs::create_directories(dir);
    }
};

// Built once on its first call and shared by every benchmark and by main's cleanup.
Data& data() {
    static Data d;
    return d;
}

// The rate is always based on the size of the full client text, even for benchmarks that handle
// only the records. This puts every row on the same denominator. file_MB shows that size in
// decimal megabytes.
void set_bytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data().text.size()));
    state.counters["file_MB"] = static_cast<double>(data().text.size()) / 1e6;
}

void BM_RecordWriter(benchmark::State& state) {
    for (auto _ : state) {
        // Autos and machines become two separate pretty JSON texts, without the client-file
        // wrapping that BM_ClientFileText adds.
        std::string a = models::autos::to_pretty_json(data().autos);
        std::string m = models::clients::to_pretty_json(data().machines);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(m);
    }
    set_bytes(state);
}

void BM_ClientFileText(benchmark::State& state) {
    for (auto _ : state) {
        std::string t =
            open_save::client_file_text("12 - Acme", "TVK-310 - 1", data().autos, data().machines);
        benchmark::DoNotOptimize(t);
    }
    set_bytes(state);
}

void BM_SaveClientFile(benchmark::State& state) {
    for (auto _ : state) {
        // Writes into dir/"site" on every iteration, so each round replaces the previous save.
        auto saved = open_save::save_client_file(data().dir / "site", "12 - Acme", data().autos,
                                                 data().machines, platform::disk_files());
        if (!saved) state.SkipWithError(saved.error().c_str());
    }
    set_bytes(state);
}

void BM_WriteFileOnly(benchmark::State& state) {
    for (auto _ : state) {
        // Writes the prebuilt text, so no serialisation is timed here, only the disk work.
        auto written = platform::write_file(data().dir / "raw.client", data().text);
        if (!written) state.SkipWithError(written.error().c_str());
    }
    set_bytes(state);
}

void BM_RecordReader(benchmark::State& state) {
    // Both texts are made once before the loop, so only parsing is timed.
    const std::string autos = models::autos::to_pretty_json(data().autos);
    const std::string machines = models::clients::to_pretty_json(data().machines);
    for (auto _ : state) {
        auto a = models::autos::read_auto_wrapper_list(autos);
        auto m = models::clients::read_device_list(machines);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(m);
    }
    set_bytes(state);
}

void BM_ReadClientText(benchmark::State& state) {
    for (auto _ : state) {
        // Parses the text from memory, without touching the disk, for comparison with
        // BM_OpenClientFile.
        auto loaded = open_save::read_client_text(data().text);
        if (!loaded) state.SkipWithError(loaded.error().c_str());
        benchmark::DoNotOptimize(loaded);
    }
    set_bytes(state);
}

void BM_OpenClientFile(benchmark::State& state) {
    // Written once before the loop; the result is discarded because only the later open is
    // measured.
    const fs::path path = data().dir / "open.client";
    (void)platform::write_file(path, data().text);
    // The reader names the path on the standard error stream each time; keep it out of the figures.
    std::fflush(stderr);
    // dup keeps a copy of the real standard error, and dup2 then points descriptor 2 at /dev/null.
    // The fflush before each swap sends already-buffered text to the stream it was meant for.
    // After the loop, the copy is put back and both extra descriptors are closed.
    const int saved_stderr = ::dup(2);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    for (auto _ : state) {
        // This generic variadic lambda accepts whatever the open passes and applies DoNotOptimize
        // to each argument through a fold expression.
        auto opened = open_save::open_client_file(
            path, [](auto&&... loaded) { (benchmark::DoNotOptimize(loaded), ...); });
        if (!opened) state.SkipWithError(opened.error().c_str());
    }
    std::fflush(stderr);
    ::dup2(saved_stderr, 2);
    ::close(null);
    ::close(saved_stderr);
    set_bytes(state);
}

}  // namespace

// These use the library's default run time, unlike the fixed iteration counts elsewhere.
BENCHMARK(BM_RecordWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientFileText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveClientFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFileOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadClientText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenClientFile)->Unit(benchmark::kMillisecond);

// remove_all takes an error_code, so a failed cleanup does not throw at exit.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::error_code ec;
    fs::remove_all(data().dir, ec);
    return 0;
}
