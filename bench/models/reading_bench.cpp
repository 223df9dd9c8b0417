// Reading a generated auto-test package of about 5 MB into records, against a plain DOM parse
// of the same text. Prints MB/s of both and the ratio of their times (typed / DOM).
#include <cstdio>
#include <map>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "json/writer.hpp"
#include "models/autos.hpp"

using namespace tvk310_exporter;
using namespace tvk310_exporter::models::autos;

namespace {

// Fields vary with the auto index a and step index s. Even s gives a single step, and s = 0 and 5
// give HEADER steps. Steps share a sub panel in groups of four, so s = 0..3 give "Sub 0" and s =
// 4..7 give "Sub 1". So the package mixes kinds of steps rather than repeating one shape.
Step make_step(int a, int s) {
    Step step;
    step.is_single = s % 2 == 0;
    step.standard = "EN 60204-1";
    step.function = s % 5 == 0 ? "HEADER" : "RPE";
    for (int i = 0; i < 2; ++i) {
        // Two settings. The first is an ENUM holding "AUTO". The second is a DOUBLE whose value is
        // the string from std::to_string(1.25), which is "1.250000".
        step.setting.push_back(
            {{"SETTING_" + std::to_string(i), i == 0 ? "ENUM" : "DOUBLE",
              i == 0 ? JsonValue("AUTO") : JsonValue(std::to_string(i * 1.25))}});
    }
    Limit limit{"0", "0.3", 1, true, "EVAL_ENABLED", 1, "", {}};
    limit.calc_parameters.push_back({{"LIMIT_LENGTH", JsonValue("10")}});
    step.limit.push_back({limit});
    step.main_panel = "Main " + std::to_string(a);
    step.sub_panel = "Sub " + std::to_string(s / 4);
    step.control_panel = "Control";
    step.test_point = "TP " + std::to_string(s);
    // The escaped bytes put non-ASCII text in the measurement, so the writer and reader both
    // handle multi-byte UTF-8. The timestamp differs for each step.
    Measurement m{false, "J. Nov\xc3\xa1k", 1700000000 + s, 21, 45, 300, "", {}};
    m.result.push_back({{"OVERALL_RES", "OK_RES", "0.123", "Ohm", true, true, 1}});
    m.result.push_back({{"DURATION", "NOT_JUDGED", "10", "s", false, false, -1}});
    step.measurement.push_back({m});
    step.environment.items.push_back({{"TEMPERATURE", "DOUBLE", JsonValue(21.5)}});
    // The embedded double quotes must be escaped by the writer and unescaped by the reader on
    // every step.
    step.description = "Step \"" + std::to_string(s) + "\"";
    return step;
}

// Writes {"Package":{"checkSum":7,"package":[{"Auto":{...}}, ...]}} through PrettyWriter. Each
// begin call must be closed by its end call in reverse order: the array, then the inner object,
// then the outer object.
std::string make_package(int autos, int steps) {
    json::PrettyWriter writer;
    writer.begin_object();
    writer.key("Package");
    writer.begin_object();
    writer.key("checkSum");
    writer.unsigned_integer(7);
    writer.key("package");
    writer.begin_array();
    for (int a = 0; a < autos; ++a) {
        Auto test;
        test.code = std::to_string(a);
        test.name = "Sequence " + std::to_string(a);
        // Device codes cycle over 40 values, so a = 41 gives "M-1".
        test.device_code = "M-" + std::to_string(a % 40);
        test.standard = "EN 60204-1";
        test.created_by = "admin";
        test.created_on = 1600000000 + a;
        test.modified_on = 1600000100 + static_cast<std::uint64_t>(a);
        test.environment.items.push_back({{"MAINS_SYSTEM", "ENUM", JsonValue("TN_S")}});
        test.environment.items.push_back(
            {{"U_NOM_PHASE_TO_EARTH_L_PE", "STRING", JsonValue("230")}});
        // Each auto test carries `steps` steps built by make_step.
        for (int s = 0; s < steps; ++s) test.step_holder.push_back({make_step(a, s)});
        writer.begin_object();
        writer.key("Auto");
        write(writer, test);
        writer.end_object();
    }
    writer.end_array();
    writer.end_object();
    writer.end_object();
    return writer.take();
}

// Built on the first call and kept in a function-local static. Both benchmarks and print_summary
// share the same text, and generating it (160 autos of 10 steps) stays outside the timed loops.
const std::string& package_text() {
    static const std::string text = make_package(160, 10);
    return text;
}

void BM_TypedRecords(benchmark::State& state) {
    const std::string& text = package_text();
    for (auto _ : state) {
        auto package = read_package(text);
        // After SkipWithError, the benchmark's range-for stops at its next check and the run is
        // reported as an error.
        if (!package) state.SkipWithError(package.error().to_string().c_str());
        benchmark::DoNotOptimize(package);
    }
    // Bytes are counted against the input text, so the reported rate is in bytes of JSON parsed
    // per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_NlohmannDom(benchmark::State& state) {
    const std::string& text = package_text();
    for (auto _ : state) {
        auto dom = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(dom);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Each benchmark keeps iterating until at least 2 s of measured time has accumulated, which
// steadies the per-iteration figure used in the ratio.
BENCHMARK(BM_TypedRecords)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_NlohmannDom)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps the time per iteration of each run, to print MB/s and the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Prints through the console reporter as usual, then keeps only plain iteration runs, so
    // aggregates such as mean or median are skipped. It stores seconds per iteration under the
    // function name, and a later run of the same function overwrites the earlier one. Example: 0.5
    // s accumulated over 20 iterations stores 0.025.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                seconds_[run.run_name.function_name] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
    }
    // MB here is decimal (1e6 bytes). With 5.0 MB and 0.025 s per typed read, it prints 200.0
    // MB/s. If either benchmark was filtered out, nothing is printed.
    void print_summary() const {
        const double mb = static_cast<double>(package_text().size()) / 1e6;
        const auto typed = seconds_.find("BM_TypedRecords");
        const auto dom = seconds_.find("BM_NlohmannDom");
        if (typed == seconds_.end() || dom == seconds_.end()) return;
        std::printf("\npackage text: %.2f MB\n", mb);
        std::printf("typed records:     %8.1f MB/s\n", mb / typed->second);
        std::printf("nlohmann DOM parse: %7.1f MB/s\n", mb / dom->second);
        std::printf("ratio typed/DOM time: %.3f (below 1.0: the typed reader is faster)\n",
                    typed->second / dom->second);
    }

  private:
    // Function name mapped to real seconds per iteration, filled by ReportRuns.
    std::map<std::string, double> seconds_;
};

}  // namespace

// Initialize strips the benchmark flags. The summary can print only after every run has gone
// through the reporter.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_summary();
    benchmark::Shutdown();
    return 0;
}
