// The verbose PDF report of bench/convert's 500-step auto test: the whole export (conversion,
// dumps, building, layout, drawing, file), the same without drawing (into a recording sink), and
// the replay of the recorded drawing calls on a fresh cairo PDF surface.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "convert/convert.hpp"
#include "export/pdf/export.hpp"
#include "export/pdf/layout/cairo_sink.hpp"
#include "five_hundred_steps.hpp"
#include "lang/lookup.hpp"

namespace {

using namespace tvk310_exporter;
using namespace tvk310_exporter::exports::pdf;
namespace fs = std::filesystem;

// Used both to load the font family and as the fonts_dir of every export's seams.
const fs::path FONTS = fs::path(TVK_BINARY_DIR) / "resources/fonts";

// Built once per process through setup() and shared by all four benchmarks.
struct Setup {
    fs::path folder;
    models::autos::AutoWrapper wrapper = bench::five_hundred_steps();
    platform::SystemClock clock;
    std::shared_ptr<platform::Opener> opener =
        std::make_shared<platform::SystemOpener>();  // not used by export_pdf
    // Recorded glyph runs point at the family: it outlives the recordings.
    std::shared_ptr<layout::FontFamily> family = *layout::FontFamily::load(FONTS, FONT_FAMILY);
    // mkdtemp makes a fresh folder, and XDG_DATA_HOME points at it, so data-folder writes land
    // there and the destructor removes them.
    Setup() {
        char pattern[] = "/tmp/tvk_export_bench.XXXXXX";
        folder = ::mkdtemp(pattern);
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
        // 3,000 filler keys plus NOT_SPECIFIED give the map a realistic size for lookups.
        std::unordered_map<std::string, std::string> texts;
        for (int i = 0; i < 3000; ++i)
            texts.emplace("KEY_" + std::to_string(i), "Text " + std::to_string(i));
        texts.emplace("NOT_SPECIFIED", "Not specified");
        lang::set_translations_for_testing(std::move(texts));
    }
    ~Setup() { fs::remove_all(folder); }
    // A fresh set of seams each call; the logo is 256×256 RGB with every byte 128, which is
    // 196,608 bytes of even grey.
    PdfExportSeams seams() {
        return {
            .clock = clock,
            .opener = opener,
            .warning_box = std::make_shared<platform::MessageWarningBox>([] { return "WARNING"; }),
            .logo = layout::RgbImage{256, 256, std::vector<std::uint8_t>(256 * 256 * 3, 128)},
            .fonts_dir = FONTS,
            .files = platform::disk_files()};
    }
};

// A function-local static, built on the first call and destroyed at exit, which removes the
// folder.
Setup& setup() {
    static Setup s;
    return s;
}

// A report form with every field filled, built again for each export.
report::ReportForm form() {
    report::ReportForm f;
    f.client_code = "C-7";
    f.client_name = "ACME Machines";
    f.report_number = "151123100000";
    f.description = "Press line";
    return f;
}

void BM_VerbosePdfEndToEnd(benchmark::State& state) {
    auto& s = setup();
    const fs::path target = s.folder / "report.pdf";
    for (auto _ : state) {
        // verbose is true; a failed export skips the benchmark with the export's own error
        // message.
        auto done = export_pdf(target, s.wrapper, true, form(), s.seams());
        if (!done) state.SkipWithError(done.error().c_str());
    }
    // Size of the file that the last iteration wrote.
    state.counters["bytes"] = static_cast<double>(fs::file_size(target));
}
BENCHMARK(BM_VerbosePdfEndToEnd)->Unit(benchmark::kMillisecond);

// Conversion, building and layout with the drawing calls recorded instead of drawn.
layout::RecordingSink record(Setup& s, std::size_t* pages = nullptr) {
    // The document is laid out with the shared family, and the recorded glyph runs refer to that
    // family; a failed render aborts the process.
    layout::Document document(s.family);
    auto converted = convert::convert_auto(s.wrapper);
    converted.set_verbose(true);
    build_document(document, converted, true, form(), ReportExtras{s.clock.now(), s.seams().logo});
    layout::RecordingSink sink;
    if (!document.render(sink)) std::abort();
    // The page count is written only when the caller asks for it.
    if (pages) *pages = sink.pages();
    return sink;
}

void BM_VerbosePdfLayoutOnly(benchmark::State& state) {
    auto& s = setup();
    std::size_t pages = 0;
    // pages keeps the count from the last round.
    for (auto _ : state) benchmark::DoNotOptimize(record(s, &pages));
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_VerbosePdfLayoutOnly)->Unit(benchmark::kMillisecond);

void BM_ReplayRecordedDrawing(benchmark::State& state) {
    auto& s = setup();
    // Recorded once outside the loop, so each iteration times only the replay onto a new in-memory
    // PDF and its finish.
    const auto sink = record(s);
    state.counters["calls"] = static_cast<double>(sink.calls().size());
    for (auto _ : state) {
        std::string bytes;
        auto pdf = layout::CairoPdfSink::create_in_memory(bytes, layout::A4,
                                                          {"TVK-310 Report", s.clock.now()});
        sink.replay(**pdf);
        if (!(*pdf)->finish()) state.SkipWithError("replay failed");
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ReplayRecordedDrawing)->Unit(benchmark::kMillisecond);

// Conversion alone, so it can be taken out of the end-to-end and layout-only timings.
void BM_ConvertAutoAlone(benchmark::State& state) {
    auto& s = setup();
    for (auto _ : state) benchmark::DoNotOptimize(convert::convert_auto(s.wrapper));
}
BENCHMARK(BM_ConvertAutoAlone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
