// convert_auto of a 500-step auto test, made of the real-looking steps of the conversion fixtures
// (every test function, with headers, settings, limits, results and environment items).
#include <benchmark/benchmark.h>

#include "bench/convert/five_hundred_steps.hpp"
#include "convert/convert.hpp"
#include "five_hundred_steps.hpp"
#include "hash/calculate_hash.hpp"

namespace {

using namespace tvk310_exporter;

using bench::five_hundred_steps;
using bench::STEPS;

void BM_ConvertAuto500Steps(benchmark::State& state) {
    bench::set_realistic_translations();

    const auto wrapper = five_hundred_steps();
    std::size_t records = 0;
    for (auto _ : state) {
        auto converted = convert::convert_auto(wrapper);
        records = converted.measurements.size();
        benchmark::DoNotOptimize(converted);
    }
    state.counters["records"] = static_cast<double>(records);
    state.counters["per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * STEPS,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ConvertAuto500Steps)->Unit(benchmark::kMillisecond);

// The screens find a step again by this hash: computing it for every record of the same test.
void BM_HashOfEveryRecord(benchmark::State& state) {
    const auto converted = convert::convert_auto(five_hundred_steps());
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (const auto& m : converted.measurements) sum += hash::calculate_hash(m);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_HashOfEveryRecord)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
