// convert_auto of a 500-step auto test, made of the real-looking steps of the conversion fixtures
// (every test function, with headers, settings, limits, results and environment items).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "hash/calculate_hash.hpp"
#include "lang/lookup.hpp"
#include "models/autos.hpp"
#include "convert/convert.hpp"

namespace {

using namespace tvk310_exporter;

constexpr std::size_t STEPS = 500;

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

models::autos::AutoWrapper five_hundred_steps() {
    const char* names[] = {"rpe", "riso", "loop", "ileak", "rcd", "up", "ures", "udrop",
                           "hv_adapt", "func_test", "visual_insp", "documentation"};
    std::vector<models::autos::StepHolder> pool;
    models::autos::AutoWrapper result;
    for (const char* name : names) {
        auto wrapper = models::autos::read_auto_wrapper(
            read_text(std::string(TVK_FIXTURES_DIR) + "/convert/" + name + ".json"));
        if (!wrapper) {
            std::fprintf(stderr, "cannot read fixture %s\n", name);
            std::exit(1);
        }
        if (result.auto_.step_holder.empty()) result = *wrapper;
        for (const auto& s : wrapper->auto_.step_holder) pool.push_back(s);
    }
    result.auto_.step_holder.clear();
    for (std::size_t i = 0; result.auto_.step_holder.size() < STEPS; ++i) {
        auto s = pool[i % pool.size()];
        s.step.test_point += " #" + std::to_string(i);  // every step at a position of its own
        result.auto_.step_holder.push_back(std::move(s));
    }
    return result;
}

void BM_ConvertAuto500Steps(benchmark::State& state) {
    // A translation set of realistic size; lookups take the same lock and map as the shipped one.
    std::unordered_map<std::string, std::string> texts;
    for (int i = 0; i < 3000; ++i) texts.emplace("KEY_" + std::to_string(i), "Text " + std::to_string(i));
    texts.emplace("NOT_SPECIFIED", "Not specified");
    texts.emplace("OVERALL_RES", "Overall result");
    lang::set_translations_for_testing(std::move(texts));

    const auto wrapper = five_hundred_steps();
    std::size_t records = 0;
    for (auto _ : state) {
        auto converted = convert::convert_auto(wrapper);
        records = converted.measurements.size();
        benchmark::DoNotOptimize(converted);
    }
    state.counters["records"] = static_cast<double>(records);
    state.counters["per_step"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * STEPS,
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
