// A document shaped like a verbose report of 500 steps (500 framed tables with the step column
// weights, about 25 rows of 8 pt label and value cells) through the layer into a PDF file, set
// against the replay of its recorded drawing calls on a fresh cairo PDF surface, and against the
// layout alone (shaping and line breaking into a sink that draws nothing).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "export/pdf/custom_paragraph.hpp"
#include "export/pdf/layout/cairo_sink.hpp"
#include "export/pdf/layout/document.hpp"
#include "export/pdf/layout/elements.hpp"
#include "export/pdf/layout/table.hpp"
#include "export/pdf/paragraphs.hpp"
#include "export/pdf/report_cell.hpp"
#include "platform/file_writer.hpp"

namespace {

using namespace tvk310_exporter::exports::pdf;
using namespace tvk310_exporter::exports::pdf::layout;
namespace fs = std::filesystem;

// The report has STEPS tables with ROWS rows each.
constexpr int STEPS = 500;
constexpr int ROWS = 25;

// Loaded once into a static, and every call returns another shared_ptr to the same family.
// TVK_BINARY_DIR is not defined in this file. A load failure throws from inside whichever
// benchmark first calls this.
std::shared_ptr<FontFamily> family() {
    static auto loaded =
        FontFamily::load(fs::path(TVK_BINARY_DIR) / "resources/fonts", "LiterationSans");
    if (!loaded) throw std::runtime_error(loaded.error().message);
    return *loaded;
}

// The process id in the name keeps two concurrent runs from writing the same file.
fs::path target(const char* name) {
    return fs::temp_directory_path() /
           (std::string(name) + "-" + std::to_string(::getpid()) + ".pdf");
}

// Leaves 10 units of margin on every side of each page and ignores the context and style.
class Margins10 final : public PageDecorator {
  public:
    std::expected<Area, Error> decorate_page(const Context&, Area page, const Style&) override {
        return page.with_margins(Margins::all(10));
    }
};

// Builds a fresh document every time it is called, so benchmarks that call it inside their loop
// also pay for building.
std::unique_ptr<Document> report() {
    auto doc = std::make_unique<Document>(family());
    doc->set_title("TVK-310 Report");
    doc->set_page_decorator(std::make_unique<Margins10>());
    std::vector<int> rows(ROWS);
    for (int i = 0; i < ROWS; ++i) rows[i] = i;
    for (int step = 0; step < STEPS; ++step) {
        TableLayout table({5, 17, 20, 8});
        table.set_cell_decorator({.inner = false, .outer = true, .continuation = true});
        // Row indices 0..24 map to four cells. The step number appears only in row 0 ("1." for
        // step 0). The value is row * 7 % 100, so row 3 gives "21.12 Ω …" and row 15 gives "5.12 Ω
        // …".
        add_table_rows(rows, table, [step](int row) {
            const Style green = Style{}.with_color({0x13, 0x7B, 0x03});
            return std::vector<ReportRow>{{
                ReportCell::from(
                    bold_text_paragraph(row == 0 ? std::to_string(step + 1) + "." : "")),
                ReportCell::from(bold_text_paragraph("Measurement R<small>PE</small>: ")),
                ReportCell::from(
                    text_paragraph(std::to_string(row * 7 % 100) + ".12 Ω at 10 A, 230 V")),
                ReportCell::from(styled_text_paragraph("Passed", green).aligned(Alignment::Right)),
            }};
        });
        // Each table is wrapped in a box, then padded by 3 at the bottom, which spaces consecutive
        // tables apart.
        doc->push(padded(boxed(std::move(table)), Margins::trbl(0, 0, 3, 0)));
    }
    return doc;
}

// Draws nothing and only counts glyph runs and finished pages, so rendering into it costs layout
// alone.
class NullSink final : public DrawSink {
  public:
    void glyph_run(const GlyphRun&) override { ++runs; }
    void line(const std::vector<Position>&, const LineStyle&) override {}
    void rectangle(Position, Size, const LineStyle&) override {}
    void image(const std::shared_ptr<const RgbImage>&, Position, Size) override {}
    void end_page() override { ++pages; }
    std::size_t runs = 0, pages = 0;
};

// Each iteration builds, lays out and serialises the document, then writes it, stamped with the
// current time. A render failure stops the loop at once.
void BM_LayerToFile(benchmark::State& state) {
    const auto path = target("tvk-bench-layer");
    for (auto _ : state) {
        auto doc = report();
        auto bytes = doc->render_to_bytes(std::chrono::system_clock::now());
        if (!bytes) {
            state.SkipWithError(bytes.error().message.c_str());
            break;
        }
        if (auto w = tvk310_exporter::platform::write_file(path, *bytes); !w)
            state.SkipWithError(w.error().c_str());
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(path));
    fs::remove(path);
}
// Each run is fixed at three iterations.
BENCHMARK(BM_LayerToFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReplayToFile(benchmark::State& state) {
    RecordingSink recording;
    // Records the drawing calls once, outside the timed loop. The glyph runs are counted by
    // scanning the recorded variants.
    if (auto r = report()->render(recording); !r) state.SkipWithError(r.error().message.c_str());
    std::size_t runs = 0;
    for (const auto& c : recording.calls()) runs += std::holds_alternative<GlyphRun>(c) ? 1 : 0;
    const auto path = target("tvk-bench-replay");
    for (auto _ : state) {
        std::string bytes;
        // Each iteration gets a new in-memory A4 surface, so the replay never draws onto the pages
        // of an earlier round.
        auto sink = CairoPdfSink::create_in_memory(bytes, A4, PdfMetadata{"TVK-310 Report", {}});
        if (!sink) {
            state.SkipWithError(sink.error().message.c_str());
            break;
        }
        recording.replay(**sink);
        // The bytes are written to disk only after finish returns.
        if (auto f = (*sink)->finish(); !f) state.SkipWithError(f.error().message.c_str());
        if (auto w = tvk310_exporter::platform::write_file(path, bytes); !w)
            state.SkipWithError(w.error().c_str());
    }
    state.counters["pages"] = static_cast<double>(recording.pages());
    state.counters["glyph_runs"] = static_cast<double>(runs);
    fs::remove(path);
}
BENCHMARK(BM_ReplayToFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LayoutOnly(benchmark::State& state) {
    NullSink sink;
    for (auto _ : state) {
        // The sink is reset each round, so the counters describe a single render, not the sum over
        // three.
        sink = NullSink{};
        auto doc = report();
        if (auto r = doc->render(sink); !r) state.SkipWithError(r.error().message.c_str());
    }
    state.counters["pages"] = static_cast<double>(sink.pages);
    state.counters["glyph_runs"] = static_cast<double>(sink.runs);
}
BENCHMARK(BM_LayoutOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

// Builds the element tree and does nothing else. Subtracting this from BM_LayoutOnly leaves the
// cost of layout.
void BM_BuildOnly(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(report());
}
BENCHMARK(BM_BuildOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
