// export_csv of bench/convert's 500-step auto test (conversion, sheet, file), next to
// convert_auto alone and to the sheet without the conversion. Goal: export_csv under 20 ms.
#include <cstdio>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "bench/convert/five_hundred_steps.hpp"
#include "convert/convert.hpp"
#include "export/csv/sheet.hpp"

namespace {

using namespace tvk310_exporter;
namespace fs = std::filesystem;

// The process id in the name keeps runs that happen at the same time apart; the two benchmarks
// that write this file remove it when they finish.
fs::path sheet_path() {
    return fs::temp_directory_path() / ("tvk_csv_bench_" + std::to_string(::getpid()) + ".csv");
}

// Conversion alone, as the baseline that the sheet and export timings are set against.
void BM_ConvertAuto500Steps(benchmark::State& state) {
    bench::set_realistic_translations();
    const auto wrapper = bench::five_hundred_steps();
    for (auto _ : state) benchmark::DoNotOptimize(convert::convert_auto(wrapper));
}
BENCHMARK(BM_ConvertAuto500Steps)->Unit(benchmark::kMillisecond);

void BM_WriteCsvSheet500Steps(benchmark::State& state) {
    bench::set_realistic_translations();
    const auto converted = convert::convert_auto(bench::five_hundred_steps());
    const auto path = sheet_path();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new writer each round, so every iteration writes the whole sheet from the start.
        exports::csv::CsvWriter writer(path, exports::csv::SHEET_FIELDS, platform::disk_files());
        if (!exports::csv::write_csv_sheet(writer, converted)) state.SkipWithError("write failed");
        // Holds the text size of the last round, reported as the bytes counter.
        bytes = writer.text().size();
    }
    fs::remove(path);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteCsvSheet500Steps)->Unit(benchmark::kMillisecond);

// Conversion, sheet and file each round, overwriting the same path; the counter reads the file
// that the last round left.
void BM_ExportCsv500Steps(benchmark::State& state) {
    bench::set_realistic_translations();
    const auto wrapper = bench::five_hundred_steps();
    const auto path = sheet_path();
    for (auto _ : state)
        if (!exports::csv::export_csv(path, wrapper, platform::disk_files()))
            state.SkipWithError("export failed");
    state.counters["bytes"] = static_cast<double>(fs::file_size(path));
    fs::remove(path);
}
BENCHMARK(BM_ExportCsv500Steps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
