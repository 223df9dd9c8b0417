// Whole reports from the conversion fixtures, written by export_pdf_file and read back by
// independent tools: pdfinfo, qpdf, pdffonts, pdftotext, pdfimages and pdftoppm.
#include <gtest/gtest.h>

#include <unistd.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <thread>
#include <tuple>

#include <fmt/format.h>

#include "export/pdf/report_text.hpp"
#include "json/writer.hpp"
#include "lang/lookup.hpp"
#include "platform/file_name.hpp"
#include "platform/file_writer.hpp"
#include "report/report_kit.hpp"
#include "support/box_recorder.hpp"
#include "support/capture_sink.hpp"
#include "support/data_folder.hpp"
#include "support/file_size_limit.hpp"

namespace tvk310_exporter::exports::pdf {
namespace {

using namespace test;
using tvk310_exporter::test::DataFolder;

// Folder of the kept files the tests compare against: the hand-derived text of the short report
// and the page images named "<case>-<page>.png".
const fs::path GOLDEN = fs::path(TVK_FIXTURES_DIR) / "pdf";
// poppler reports coordinates in points; dividing by 72 / 25.4 ≈ 2.835 gives mm, so a word at x
// 28.35 pt sits at 10 mm.
constexpr double PT_PER_MM = 72.0 / 25.4;
// Written out, not taken from log/targets.hpp: a changed target must fail here.
constexpr std::string_view LOG_TARGET = "tvk310_exporter::export::pdf";

// The same form goes into every export here, so the kept text and page images are compared against
// output made from exactly these values.
report::ReportForm sample_form() {
    report::ReportForm f;
    f.client_code = "C-7";
    f.client_name = "ACME Machines";
    f.report_number = "151123100000";
    f.order_number = "PO-42";
    f.contractor_address = "Inspect Ltd\nMain Street 1";
    f.contractor_contact_details = "Eve Engineer";
    f.client = "ACME Machines\nWorks Road 5";
    f.client_representative = "Bob";
    f.description = "Press line";
    f.type_of_equipment = {true, false};
    f.reason_for_the_test = {false, false, true, false};
    // Three pairs of a tick and a standard's name; only the first is ticked and the third has no
    // name.
    f.test_in_accordance_with = {{{true, "EN 60204-1"}, {false, "EN 61439-1"}, {false, ""}}};
    f.start_of_testing = "14.11.2023";
    f.end_of_testing = "15.11.2023";
    // Only the first slot of used_instruments is filled.
    f.used_instruments[0] = report::Instrument{"TVK-310", "123456"};
    f.date_of_next_inspection = "15.11.2024";
    f.results = {false, true};
    f.notes = "Replace the plug";
    f.attachments = "Photos";
    f.location = "Brno";
    f.date = "07.03.2024";
    f.client_confirmation = {true, false};
    f.operator_confirmation = {true, true};
    return f;
}

class PdfExport : public ::testing::Test {
  protected:
    void SetUp() override {
        // Times are formatted in UTC whatever the machine's zone is, which the exact CreationDate
        // expected by InfoQpdfAndFonts needs; tzset makes the C library reread TZ.
        setenv("TZ", "UTC", 1);
        tzset();
        pin_report_texts();
        // Each test gets a fresh "out" folder inside its own temporary folder, so files from one
        // test never meet another's.
        out_ = scratch_.path() / "out";
        fs::create_directories(out_);
    }

    // Exports `name` into out/<file>; the path written.
    fs::path export_fixture(const std::string& name, bool verbose, const std::string& file,
                            bool logo = true, bool machine = true) {
        auto wrapper = fixture(name);
        // Dropping the machine lets VerboseReportWithoutMachineOrLogo check that no "Machine
        // information" section appears.
        if (!machine) wrapper.machine.reset();
        auto done = export_pdf_file(out_ / file, wrapper, verbose, sample_form(), seams(logo));
        // EXPECT rather than ASSERT, so the path is still returned and the caller's tools then
        // fail on the missing file; the error text is only built when the export failed.
        EXPECT_TRUE(done) << (done ? "" : done.error());
        // The name export_pdf_file chose: "report" becomes "report.pdf" and "rpe.pdf" stays as it
        // is, as ExtensionAddedUnlessThere checks case by case.
        return platform::with_extension(out_ / file, ".pdf");
    }

    // The program fixes its data folder at first use: one for the whole process.
    const DataFolder& home_ = tvk310_exporter::test::process_data_folder();
    tvk310_exporter::test::TempDir scratch_;
    fs::path out_;
};

// A copy in the build folder's "report-pages", to look at.
void keep(const fs::path& file) {
    const fs::path dir = fs::path(TVK_BINARY_DIR) / "report-pages";
    // Overwriting lets a later run replace an older copy instead of failing on it.
    fs::create_directories(dir);
    fs::copy_file(file, dir / file.filename(), fs::copy_options::overwrite_existing);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    // getline drops the last '\n', so text ending in one gives no empty last line.
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Each line with its runs of blanks made one blank, and the empty lines left out.
std::string squeezed(const std::string& text) {
    std::string out;
    for (auto line : lines_of(text)) {
        // pdftotext -layout pads with blanks to place its columns; making each run one blank
        // compares the words and their order, not the column widths. "  Client:    ACME  " ends as
        // "Client: ACME".
        std::string s = std::regex_replace(line, std::regex(" +"), " ");
        if (!s.empty() && s.front() == ' ') s.erase(0, 1);
        if (!s.empty() && s.back() == ' ') s.pop_back();
        // A line that is only a form feed marks a page break and is dropped, as empty lines are.
        if (s.empty() || s == "\f") continue;
        // pdftotext starts a new page's first line with a form feed; it is taken off so that line
        // compares like any other.
        if (s.front() == '\f') s.erase(0, 1);
        out += s + "\n";
    }
    return out;
}

TEST_F(PdfExport, InfoQpdfAndFonts) {
    const auto pdf = export_fixture("rpe", false, "report");
    EXPECT_EQ(pdf.filename(), "report.pdf");
    const auto info = run("pdfinfo " + pdf.string());
    ASSERT_EQ(info.status, 0) << info.text;
    // 595.276 x 841.89 pt is 210 x 297 mm.
    EXPECT_NE(info.text.find("Title:           TVK-310 Report\n"), std::string::npos) << info.text;
    EXPECT_NE(info.text.find("Page size:       595.276 x 841.89 pts (A4)"), std::string::npos)
        << info.text;
    EXPECT_NE(info.text.find("CreationDate:    Thu Mar  7 14:05:09 2024 UTC"), std::string::npos)
        << info.text;
    // The short rpe report has four pages, as report-short-eng does in PdfPages.
    EXPECT_NE(info.text.find("Pages:           4\n"), std::string::npos) << info.text;

    const auto check = run("qpdf --check " + pdf.string());
    EXPECT_EQ(check.status, 0) << check.text;
    EXPECT_NE(check.text.find("No syntax or stream encoding errors found"), std::string::npos)
        << check.text;

    const auto fonts = run("pdffonts " + pdf.string());
    ASSERT_EQ(fonts.status, 0) << fonts.text;
    // A pdffonts row: a six-capital subset tag and '+' before the face, then type and encoding
    // taken lazily, then "yes" for embedded, subset and unicode map, then the object numbers.
    const std::regex row(
        R"(^[A-Z]{6}\+LiterationSans-(Regular|Bold) +(.*?) +yes +yes +yes +\d+ +\d+$)");
    std::set<std::string> faces;
    const auto rows = lines_of(fonts.text);
    ASSERT_GE(rows.size(), 3u);
    // Rows 0 and 1 are the header and its dashes. Every other row must match, so a face other than
    // Regular or Bold, or one not embedded, fails here.
    for (std::size_t i = 2; i < rows.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(rows[i], m, row)) << rows[i];
        faces.insert(m[1]);
    }
    EXPECT_EQ(faces, (std::set<std::string>{"Regular", "Bold"}));
}

TEST_F(PdfExport, ShortReportTextAsDerivedByHand) {
    const auto pdf = export_fixture("rpe", false, "rpe.pdf");
    EXPECT_EQ(pdf.filename(), "rpe.pdf");
    const auto text = run("pdftotext -layout " + pdf.string() + " -");
    ASSERT_EQ(text.status, 0) << text.text;
    // A missing file reads as empty, like an empty one.
    std::ifstream in(GOLDEN / "report-rpe-short.txt");
    std::stringstream expected;
    expected << in.rdbuf();
    // With no expected text the PDF is copied to report-pages, so the text can be derived from it
    // by hand.
    if (expected.str().empty()) {
        keep(pdf);
        FAIL() << "no text derived for the report";
    }
    EXPECT_EQ(squeezed(text.text), expected.str()) << text.text;
}

TEST_F(PdfExport, VerboseReportWithoutMachineOrLogo) {
    // The sink is added just for this export, so only its messages are captured.
    auto capture = std::make_shared<tvk310_exporter::test::CaptureSink>();
    log::add_sink(capture);
    const auto pdf = export_fixture("rpe", true, "verbose", false, false);
    log::remove_sink(capture);
    const auto text = run("pdftotext -layout " + pdf.string() + " -");
    ASSERT_EQ(text.status, 0) << text.text;
    // Both sides go through squeezed, so blanks and page breaks don't matter to the finds below.
    const std::string s = squeezed(text.text);
    // The message in the base style's 12 pt is cut to what fits on one line of the logo column.
    for (const char* expected : {"Logo failed", "Main result", "Sub-results",
                                 "Environment conditions", "Test parameters", "Remarks", "Page 3"})
        EXPECT_NE(s.find(expected), std::string::npos) << expected;
    EXPECT_EQ(s.find("Machine information"), std::string::npos);
    EXPECT_EQ(s.find("Function"), std::string::npos);  // no header table in a verbose report
    // Exactly one error on the export target, the logo that could not be loaded.
    EXPECT_EQ(capture->messages(std::string(LOG_TARGET), spdlog::level::err),
              (std::vector<std::string>{"Error loading image: No logo image"}));
    // With no logo the report embeds no image at all.
    EXPECT_TRUE(list_images(pdf).empty());
}

TEST_F(PdfExport, GeometryOfTheWords) {
    const auto pdf = export_fixture("rpe", true, "geometry");
    // -bbox prints each word with its box in points, one word per line, after a "<page " line for
    // each page.
    const auto bbox = run("pdftotext -bbox " + pdf.string() + " -");
    ASSERT_EQ(bbox.status, 0);
    const std::regex word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    int page = 0, words = 0;
    double first_top = 1e9, footer_top = 0;
    std::map<int, double> top_of_page, footer_of_page;
    for (const auto& line : lines_of(bbox.text)) {
        if (line.find("<page ") != std::string::npos) {
            ++page;
            // Starting at 1e9 lets the min below take the first word's top.
            top_of_page[page] = 1e9;
        }
        std::smatch m;
        if (!std::regex_search(line, m, word)) continue;
        ++words;
        // Only left, top and right are needed; all three become mm through PT_PER_MM.
        const double x0 = std::stod(m[1]) / PT_PER_MM, y0 = std::stod(m[2]) / PT_PER_MM;
        const double x1 = std::stod(m[3]) / PT_PER_MM;
        // Every word lies between x 10 and 200 mm, inside a 10 mm margin on each side of the 210
        // mm page, give or take 1e-3 mm of rounding.
        EXPECT_GE(x0, 10.0 - 1e-3) << m[5];
        EXPECT_LE(x1, 200.0 + 1e-3) << m[5];
        top_of_page[page] = std::min(top_of_page[page], y0);
        // The footer's word "Page"; if it occurs more than once on a page, the last one seen
        // counts.
        if (m[5] == "Page") footer_of_page[page] = y0;
        (void)first_top;
        (void)footer_top;
    }
    // A verbose report has enough words and pages for the checks below to mean something.
    EXPECT_GT(words, 100);
    ASSERT_GE(page, 3);
    for (int p = 1; p <= page; ++p) {
        // The header's first line 1 mm inside its cell at 10 mm; the footer line at 289 mm
        // (poppler's boxes start at the font's ascent, a little below the top of the line).
        EXPECT_GT(top_of_page[p], 11.0) << p;
        EXPECT_LT(top_of_page[p], 13.0) << p;
        // Every page must have its footer.
        ASSERT_TRUE(footer_of_page.contains(p)) << p;
        EXPECT_GT(footer_of_page[p], 289.0) << p;
        EXPECT_LT(footer_of_page[p], 290.0) << p;
    }
}

TEST_F(PdfExport, OneLogoOnPageOneAt300Ppi) {
    // Logo on and machine kept; verbose, like the test above that turned the logo off.
    const auto pdf = export_fixture("rpe", true, "logo");
    Output listed;
    const auto rows = list_images(pdf, &listed);
    ASSERT_EQ(listed.status, 0) << listed.text;
    // Only the logo is an image in the report.
    ASSERT_EQ(rows.size(), 1u) << listed.text;
    EXPECT_EQ(rows[0].page, "1");
    EXPECT_EQ(rows[0].width, "256");
    EXPECT_EQ(rows[0].height, "256");
    EXPECT_EQ(rows[0].color, "rgb");
    // 256 pixels at 300 ppi is 256 / 300 in, so the logo is drawn about 21.7 mm square.
    EXPECT_EQ(rows[0].xppi, "300");
    EXPECT_EQ(rows[0].yppi, "300");
}

// The short report's outcome column holds "Not OK" in (192, 28, 40): poppler's raster of that
// column has pixels of exactly that colour, and the other columns none.
TEST_F(PdfExport, OutcomeCellIsRed) {
    const auto pdf = export_fixture("rpe", false, "probe");
    // pdftoppm names its output "<prefix>-<page>.ppm".
    const fs::path prefix = out_ / "probe";
    // Page 4 is the first page of steps; at 150 dpi a mm is 5.9 px.
    const auto raster = run(fmt::format("pdftoppm -f 4 -l 4 -r 150 -aa no -aaVector no {} {}",
                                        pdf.string(), prefix.string()));
    ASSERT_EQ(raster.status, 0) << raster.text;
    fs::path ppm;
    // out_ holds only the PDF and this one raster, so the last .ppm found is the page.
    for (const auto& e : fs::directory_iterator(out_))
        if (e.path().extension() == ".ppm") ppm = e.path();
    ASSERT_FALSE(ppm.empty());
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 3);
    in.read(reinterpret_cast<char*>(px.data()), static_cast<std::streamsize>(px.size()));
    // Checked after the read: a bad header leaves w and h at 0, so the read above takes nothing.
    ASSERT_EQ(magic, "P6");
    // Columns [5, 12, 18, 10, 8] of 190 mm from x 10: the outcome column spans 10 + 35/53 * 190
    // to 10 + 45/53 * 190 mm.
    const double mm = 150 / 25.4;
    // The weights add up to 53 and the outcome column is the fourth, after 5 + 12 + 18 = 35 of
    // them: 10 + 35/53 * 190 ≈ 135.5 mm ≈ 800 px, and 10 + 45/53 * 190 ≈ 171.3 mm ≈ 1012 px.
    const double from = (10 + 35.0 / 53 * 190) * mm, to = (10 + 45.0 / 53 * 190) * mm;
    int inside = 0, outside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto* p = &px[(static_cast<std::size_t>(y) * w + x) * 3];
            if (p[0] == 192 && p[1] == 28 && p[2] == 40)
                ++(x >= from && x <= to ? inside : outside);
        }
    // More than 20 pixels shows the red text is there; none outside shows no other column has that
    // colour.
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

TEST_F(PdfExport, DumpsTheAutoTestAndItsConversion) {
    const auto wrapper = fixture("rpe");
    // Verbose export with the default seams; besides the PDF it writes the dumps read below.
    ASSERT_TRUE(export_pdf_file(out_ / "dump", wrapper, true, sample_form(), seams()));
    json::PrettyWriter writer;
    models::autos::write(writer, wrapper);
    // auto.json must be byte for byte the wrapper as the pretty JSON writer writes it; a missing
    // file reads as "" and fails.
    EXPECT_EQ(platform::read_file(home_.app_dir() / "auto.json").value_or(""), writer.str());
    const auto data =
        nlohmann::json::parse(platform::read_file(home_.app_dir() / "data.json").value_or("null"));
    // The test expects false here, although the export above ran verbose.
    EXPECT_EQ(data["verbose"], false);
    EXPECT_EQ(data["memory_info"]["memory_name"], "RPE check");
}

TEST_F(PdfExport, ExtensionAddedUnlessThere) {
    const auto wrapper = fixture("riso");
    // Only a lowercase ".pdf" at the end counts: "report.PDF" and "a.txt" both get ".pdf" added,
    // while "a.pdf.pdf" is kept as it is.
    const std::vector<std::pair<std::string, std::string>> cases{{"report", "report.pdf"},
                                                                 {"report.pdf", "report.pdf"},
                                                                 {"report.PDF", "report.PDF.pdf"},
                                                                 {"a.pdf.pdf", "a.pdf.pdf"},
                                                                 {"a.txt", "a.txt.pdf"}};
    for (const auto& [chosen, written] : cases) {
        // stdout is captured around each export to read its two progress lines.
        testing::internal::CaptureStdout();
        // process_opener records every file opened in the process; counting before each export
        // lets the loop look at this export's entry only.
        const auto before = process_opener().opened().size();
        ASSERT_TRUE(export_pdf_file(out_ / chosen, wrapper, false, sample_form(), seams()));
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(fs::exists(out_ / written)) << chosen;
        EXPECT_NE(printed.find("Exporting PDF into " + (out_ / written).string() + "\n"),
                  std::string::npos)
            << printed;
        EXPECT_NE(printed.find("Exported PDF into " + (out_ / written).string() + "\n"),
                  std::string::npos)
            << printed;
        // The file is opened from another thread, so the test waits for the new entry before
        // reading it.
        ASSERT_TRUE(process_opener().wait_for(before + 1));
        const auto opened = process_opener().opened();
        EXPECT_EQ(opened.size(), before + 1);
        EXPECT_EQ(opened.back().first, out_ / written);
        // Each entry holds the file and the id of the thread that opened it, which must not be
        // this test's.
        EXPECT_NE(opened.back().second, std::this_thread::get_id());
    }
    // The second case, "report.pdf", never gets a second extension.
    EXPECT_FALSE(fs::exists(out_ / "report.pdf.pdf"));
}

// Knows whether it still lived when it was asked; what it saw outlives it.
class LifetimeOpener : public platform::Opener {
  public:
    // Shared with the test through a shared_ptr, so it outlives the opener; the mutex guards both
    // fields and changed wakes the waiting test.
    struct Seen {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<std::pair<fs::path, bool>> opened;  // the file, and whether the opener lived
        bool alive = true;
    };
    explicit LifetimeOpener(std::shared_ptr<Seen> seen) : seen_(std::move(seen)) {}
    // From here on every open records false.
    ~LifetimeOpener() override {
        std::lock_guard lock(seen_->mutex);
        seen_->alive = false;
    }
    std::expected<void, std::string> open(const fs::path& file) override {
        std::lock_guard lock(seen_->mutex);
        // Records the file and whether the destructor had already run; notify_all wakes the test's
        // wait_for.
        seen_->opened.emplace_back(file, seen_->alive);
        seen_->changed.notify_all();
        return {};
    }

  private:
    std::shared_ptr<Seen> seen_;
};

// The file is opened from a thread of its own: an opener whose last other owner lets go as soon
// as the export returns (the effects at the program's exit) is still there when that thread
// reaches it.
TEST_F(PdfExport, TheOpeningThreadKeepsItsOpener) {
    const auto wrapper = fixture("riso");
    // Ten rounds, to catch the opening thread reaching the opener only after the export has
    // returned.
    for (int i = 0; i < 10; ++i) {
        auto seen = std::make_shared<LifetimeOpener::Seen>();
        {
            auto own = seams();
            // Moved into the export below, so once the block ends the test holds no owner of the
            // opener, only of seen.
            own.opener = std::make_shared<LifetimeOpener>(seen);
            testing::internal::CaptureStdout();
            ASSERT_TRUE(
                export_pdf_file(out_ / "kept", wrapper, false, sample_form(), std::move(own)));
            testing::internal::GetCapturedStdout();
        }
        std::unique_lock lock(seen->mutex);
        // Up to 5 s for the opening thread; the predicate guards against wakeups that come before
        // the entry.
        ASSERT_TRUE(seen->changed.wait_for(lock, std::chrono::seconds(5),
                                           [&] { return !seen->opened.empty(); }));
        // Opened exactly once, at the name with ".pdf", while the opener was still alive.
        EXPECT_EQ(seen->opened,
                  (std::vector<std::pair<fs::path, bool>>{{out_ / "kept.pdf", true}}));
    }
}

// Answers every file with the result it was made with.
class AnsweringOpener : public platform::Opener {
  public:
    explicit AnsweringOpener(std::expected<void, std::string> answer)
        : answer_(std::move(answer)) {}
    // The same answer for every file; the path is not looked at.
    std::expected<void, std::string> open(const fs::path&) override { return answer_; }

  private:
    std::expected<void, std::string> answer_;
};

// Whether the system had an application for the file is logged with the file, both ways.
TEST_F(PdfExport, WhatTheOpenerAnsweredIsLoggedWithThePath) {
    const auto wrapper = fixture("riso");
    const std::vector<
        std::tuple<std::expected<void, std::string>, spdlog::level::level_enum, std::string>>
        cases{{{}, spdlog::level::info, "Opened {} with its default application"},
              {std::unexpected("No association"), spdlog::level::warn,
               "Could not open {} with its default application: No association"}};
    // One case where the opener succeeds, logged at info, and one where it fails, logged as a
    // warning with the opener's text after the path.
    for (const auto& [answer, level, wanted] : cases) {
        tvk310_exporter::test::ScopedCapture capture;
        auto own = seams();
        own.opener = std::make_shared<AnsweringOpener>(answer);
        testing::internal::CaptureStdout();
        ASSERT_TRUE(
            export_pdf_file(out_ / "opened", wrapper, false, sample_form(), std::move(own)));
        testing::internal::GetCapturedStdout();
        // fmt::runtime because wanted is only known at run time; the path is the chosen name with
        // ".pdf".
        const std::string line = fmt::format(fmt::runtime(wanted), (out_ / "opened.pdf").string());
        std::vector<std::string> logged;
        // Polls up to 500 times 10 ms, 5 s in all, since the message comes from the opening thread
        // after the export returns.
        for (int i = 0; i < 500 && logged.empty(); ++i) {
            logged = capture->messages(std::string(LOG_TARGET), level);
            if (logged.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(logged, std::vector<std::string>{line});
    }
}

// A report that no application opens is there all the same: the user is told where, in the
// language of the program; one that opens raises nothing.
TEST_F(PdfExport, AReportThatCannotBeOpenedRaisesAWarningNamingIt) {
    const auto wrapper = fixture("riso");
    for (const lang::Language language : {lang::Language::ENG, lang::Language::GER}) {
        // Only ENG and GER are checked; the language stays set after the test.
        lang::set_language(language);  // the shipped databases of the working folder
        for (const bool opens : {false, true}) {
            SCOPED_TRACE(std::string(language.code()) + (opens ? " opens" : " does not open"));
            tvk310_exporter::test::BoxRecorder recorder;
            tvk310_exporter::test::ScopedCapture capture;
            auto own = seams();
            own.opener = std::make_shared<AnsweringOpener>(
                opens ? std::expected<void, std::string>{}
                      : std::expected<void, std::string>{std::unexpected("No association")});
            testing::internal::CaptureStdout();
            ASSERT_TRUE(
                export_pdf_file(out_ / "unopened", wrapper, false, sample_form(), std::move(own)));
            testing::internal::GetCapturedStdout();
            // The box comes after the log line, from the opening thread.
            const auto level = opens ? spdlog::level::info : spdlog::level::warn;
            // Waits up to 5 s for the log line, then 50 ms more for the box that follows it on the
            // opening thread.
            for (int i = 0; i < 500 && capture->messages(std::string(LOG_TARGET), level).empty();
                 ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const auto boxes = recorder.boxes();
            // The report is written whether or not it opens.
            EXPECT_TRUE(fs::exists(out_ / "unopened.pdf"));
            if (opens) {
                EXPECT_TRUE(boxes.empty());
                continue;
            }
            // Exactly one warning box, titled and worded in the language set above, naming the
            // full path.
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].kind, platform::BoxKind::Warning);
            EXPECT_EQ(boxes[0].title, lang::tr("WARNING"));
            const std::string path = (out_ / "unopened.pdf").string();
            EXPECT_EQ(
                boxes[0].text,
                language == lang::Language::ENG
                    ? "The report was saved as " + path + ", but no application could open it."
                    : "Der Bericht wurde als " + path +
                          " gespeichert, aber keine Anwendung konnte ihn öffnen.");
        }
    }
}

TEST_F(PdfExport, FailuresLeaveTheTargetAsItWasAndOpenNothing) {
    const auto wrapper = fixture("riso");
    const fs::path target = out_ / "old.pdf";
    // An old file at the target: every failure below must leave its contents as they are.
    ASSERT_TRUE(platform::write_file(target, "the old file"));
    const auto before = process_opener().opened().size();

    // A write stopped halfway by the size limit.
    {
        // The limit holds for this block only; the export is stopped partway and its error carries
        // the system's "File too large".
        tvk310_exporter::test::FileSizeLimit limit(4096);
        const auto failed = export_pdf_file(target, wrapper, true, sample_form(), seams());
        ASSERT_FALSE(failed);
        EXPECT_NE(failed.error().find("File too large"), std::string::npos) << failed.error();
    }
    EXPECT_EQ(platform::read_file(target).value_or(""), "the old file");

    // A folder without write permission (the tests may run as root, who ignores it: skip then).
    const fs::path locked = out_ / "locked";
    fs::create_directories(locked);
    ASSERT_TRUE(platform::write_file(locked / "r.pdf", "kept"));
    // Read and enter only, so no file can be created in the folder.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // access tells whether writes are really refused; when they are not, this case is skipped.
    if (::access(locked.c_str(), W_OK) != 0) {
        const auto failed = export_pdf_file(locked / "r", wrapper, false, sample_form(), seams());
        ASSERT_FALSE(failed);
        EXPECT_NE(failed.error().find("Permission denied"), std::string::npos) << failed.error();
        EXPECT_EQ(platform::read_file(locked / "r.pdf").value_or(""), "kept");
    }
    // Full rights again, so the temporary folder can be removed at the end.
    fs::permissions(locked, fs::perms::owner_all);

    // A face removed from the font folder.
    const fs::path fonts = out_ / "fonts";
    fs::create_directories(fonts);
    // Only these three faces are in the new folder; whatever else the family needs is not there.
    for (const char* face : {"Regular", "Bold", "Italic"})
        fs::copy_file(seams().fonts_dir / fmt::format("LiterationSans-{}.ttf", face),
                      fonts / fmt::format("LiterationSans-{}.ttf", face));
    auto no_face = seams();
    no_face.fonts_dir = fonts;
    const auto failed = export_pdf_file(target, wrapper, false, sample_form(), no_face);
    ASSERT_FALSE(failed);
    // Whole error, not a part: font loading fails with no system text.
    EXPECT_EQ(failed.error(), "Failed to load font family");
    EXPECT_EQ(platform::read_file(target).value_or(""), "the old file");

    // Time for any opening thread to record an open before the count is checked: none of the
    // failures above may open a file.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(process_opener().opened().size(), before);
}

// A full disk is the size limit above; a folder that is not there fails before a byte is written.
TEST_F(PdfExport, AMissingFolderCarriesTheSystemsTextAndMakesNoFile) {
    const fs::path folder = out_ / "no such folder";
    // The folder does not exist; the error carries the system's "No such file or directory".
    const auto failed =
        export_pdf_file(folder / "report", fixture("riso"), false, sample_form(), seams());
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().find("No such file or directory"), std::string::npos)
        << failed.error();
    // The export does not create the missing folder.
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(PdfExport, DumpThatCannotBeWrittenIsLoggedAndTheReportGoesOn) {
    // A folder named data.json makes writing the dump fail; it is taken away again after the
    // export so other tests find the name free.
    fs::remove(home_.app_dir() / "data.json");
    fs::create_directories(home_.app_dir() / "data.json");  // a folder where the file should go
    auto capture = std::make_shared<tvk310_exporter::test::CaptureSink>();
    log::add_sink(capture);
    const auto pdf = export_fixture("riso", false, "dumpless");
    log::remove_sink(capture);
    fs::remove_all(home_.app_dir() / "data.json");
    EXPECT_TRUE(fs::exists(pdf));
    // One error on the export target, its text starting "Failed to write data.json: "; the PDF is
    // still written.
    const auto errors = capture->messages(std::string(LOG_TARGET), spdlog::level::err);
    ASSERT_EQ(errors.size(), 1u);
    // rfind from position 0 finds the prefix only at the start, a test of how the message begins.
    EXPECT_EQ(errors[0].rfind("Failed to write data.json: ", 0), 0u) << errors[0];
}

// Page images at 100 dpi against the kept ones: a pixel counts as changed beyond 10 % of its
// range, and no more than 0.2 % of the pixels may change.
struct PagesCase {
    // The stem of both the page images written and the kept ones.
    const char* name;
    bool verbose;
    lang::Language language;
    // The number of pages the report must have; one more must not exist.
    int pages;
};

class PdfPages : public PdfExport, public ::testing::WithParamInterface<PagesCase> {};

TEST_P(PdfPages, MatchTheKeptImages) {
    const auto& c = GetParam();
    // The shipped databases of the working folder.
    lang::set_language(c.language);
    const auto pdf = export_fixture("rpe", c.verbose, c.name);
    const fs::path prefix = out_ / c.name;
    // pdftoppm writes "<name>-1.png" onwards; A4 at 100 dpi is about 827 x 1169 px.
    const auto raster = run("pdftoppm -r 100 -png " + pdf.string() + " " + prefix.string());
    ASSERT_EQ(raster.status, 0) << raster.text;
    // Runs to one past the expected count to check that no extra page was rendered.
    for (int page = 1; page <= c.pages + 1; ++page) {
        const fs::path got = out_ / fmt::format("{}-{}.png", c.name, page);
        if (page > c.pages) {
            EXPECT_FALSE(fs::exists(got)) << "more pages than " << c.pages;
            break;
        }
        const fs::path kept = GOLDEN / fmt::format("{}-{}.png", c.name, page);
        ASSERT_TRUE(fs::exists(got)) << got;
        // With no kept image the page is copied to report-pages and the test fails, but the
        // remaining pages are still checked.
        if (!fs::exists(kept)) {
            keep(got);
            ADD_FAILURE() << "no kept image " << kept << "; look at the copy in report-pages";
            continue;
        }
        // compare prints the count of differing pixels, on stderr, which run merges; -fuzz 10%
        // makes colours within 10 % of the range count as equal.
        const auto diff = run(
            fmt::format("compare -metric AE -fuzz 10% {} {} null:", got.string(), kept.string()));
        // Status 1 only means the images differ, judged by the count below; 2 means compare could
        // not run.
        ASSERT_NE(diff.status, 2) << diff.text;
        // 827 * 1169 / 500 is 1933 pixels, 0.2 % of a page.
        EXPECT_LE(std::atol(diff.text.c_str()), 827 * 1169 / 500)
            << c.name << " page " << page << ": " << diff.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reports, PdfPages,
    ::testing::Values(PagesCase{"report-short-eng", false, lang::Language::ENG, 4},
                      PagesCase{"report-verbose-eng", true, lang::Language::ENG, 5},
                      PagesCase{"report-short-cze", false, lang::Language::CZE, 4},
                      PagesCase{"report-verbose-cze", true, lang::Language::CZE, 5}),
    [](const auto& info) {
        std::string n = info.param.name;
        // gtest takes only letters, digits and underscores in parameter names, so
        // "report-short-eng" becomes "report_short_eng".
        std::replace(n.begin(), n.end(), '-', '_');
        return n;
    });

}  // namespace
}  // namespace tvk310_exporter::exports::pdf
