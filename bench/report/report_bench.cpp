// The cost of the three preference files (each load and save goes to the disk, the save with
// its flush) and of one form field set with its store, the work of every keystroke in the
// report windows.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "platform/file_writer.hpp"
#include "report/form.hpp"
#include "report/preferences.hpp"
#include "state/state.hpp"

namespace {

using namespace tvk310_exporter;

// Multi-line texts with non-ASCII letters, so the saves exercise newline and UTF-8 handling. The
// third field is a logo file name.
const report::ReportPreferences kReport{"Elektro Servis s.r.o.\nPrůmyslová 12\n301 00 Plzeň",
                                        "Ing. Jan Novák\n+420 123 456 789\njan@example.com",
                                        "logo.jpg"};
// The quotes in the second field must be escaped by each save.
const report::ClientPreferences kClient{"Strojírny a.s.\nHlavní 1\n110 00 Praha",
                                        "Petr Dvořák, \"vedoucí údržby\"", "client.cprefs"};

// Every iteration rewrites the whole file, flush included.
void BM_SaveConfigToml(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(report::save_report_preferences(kReport, platform::disk_files()));
}
BENCHMARK(BM_SaveConfigToml);

// Saved once first so that the loads have a file to read; the save's result is discarded.
void BM_LoadConfigToml(benchmark::State& state) {
    (void)report::save_report_preferences(kReport, platform::disk_files());
    for (auto _ : state) benchmark::DoNotOptimize(report::load_report_preferences());
}
BENCHMARK(BM_LoadConfigToml);

void BM_SaveClientRon(benchmark::State& state) {
    // The path is resolved once, outside the timed loop.
    const auto path = report::client_preferences_path();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            report::save_client_preferences(path, kClient, platform::disk_files()));
}
BENCHMARK(BM_SaveClientRon);

void BM_LoadClientRon(benchmark::State& state) {
    const auto path = report::client_preferences_path();
    (void)report::save_client_preferences(path, kClient, platform::disk_files());
    for (auto _ : state) benchmark::DoNotOptimize(report::load_client_preferences(path));
}
BENCHMARK(BM_LoadClientRon);

// The cprefs text is built inside the loop, so both the conversion and the write are timed.
void BM_SaveCprefs(benchmark::State& state) {
    const auto path = state::APP_DATA_DIR() / "bench.cprefs";
    for (auto _ : state)
        benchmark::DoNotOptimize(
            platform::write_file(path, report::client_preferences_cprefs(kClient)));
}
BENCHMARK(BM_SaveCprefs);

void BM_ImportCprefs(benchmark::State& state) {
    const auto path = state::APP_DATA_DIR() / "bench.cprefs";
    (void)platform::write_file(path, report::client_preferences_cprefs(kClient));
    for (auto _ : state) benchmark::DoNotOptimize(report::import_client_preferences(path));
}
BENCHMARK(BM_ImportCprefs);

// One keystroke in a multi-line box and one check box, each stored under the form's key.
void BM_SetFormFieldWithStore(benchmark::State& state) {
    // Starts from an empty form, applies the report preferences and then the client ones, and
    // stores the result in REPORT_FORM under its key before the loop. Every set then works on a
    // filled form.
    report::ReportForm form =
        report::apply_client_preferences(report::apply_report_preferences({}, kReport), kClient);
    form.notes = std::string(200, 'n');
    report::REPORT_FORM().set(std::pair{report::FormKey{"12", "Machine"}, form});
    const std::string text = kClient.client + " x";
    bool flip = false;
    for (auto _ : state) {
        // With Arg 0, the "client" field gets the client text plus " x" on every iteration. With
        // Arg 1, the "results" field alternates between "1;true" and "0;true", so consecutive sets
        // never repeat the same value.
        report::set_form_field(form, state.range(0) ? "results" : "client",
                               state.range(0) ? (flip ? "0;true" : "1;true") : text);
        flip = !flip;
    }
    benchmark::DoNotOptimize(form);
}
BENCHMARK(BM_SetFormFieldWithStore)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) {
    // A data folder of its own, removed at the end.
    std::string home =
        (std::filesystem::temp_directory_path() / "tvk_report_bench.XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place inside the string's buffer. On failure, main returns
    // before any benchmark runs.
    if (::mkdtemp(home.data()) == nullptr) return 1;
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    // XDG_DATA_HOME is already set at this point, before any benchmark runs.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing at exit.
    std::filesystem::remove_all(home, ec);
    return 0;
}
