// A specimen report through the real fonts and the cairo sink, read back by independent tools:
// pdfinfo, pdffonts, qpdf, pdftotext, pdfimages, and pdftoppm against kept page images.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <set>

#include <fmt/format.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "export/pdf/custom_paragraph.hpp"
#include "export/pdf/layout/document.hpp"
#include "export/pdf/layout/elements.hpp"
#include "export/pdf/layout/table.hpp"
#include "export/pdf/paragraphs.hpp"
#include "export/pdf/report_cell.hpp"
#include "pdf_tools.hpp"
#include "platform/file_writer.hpp"

namespace tvk310_exporter::exports::pdf {
namespace {

using namespace layout;
using test::run;
namespace fs = std::filesystem;

// ctest runs each case in a process of its own, so each process writes its own copy; a failed
// run leaves it for a look.
const fs::path OUT = fs::path(TVK_BINARY_DIR) / "specimen" / std::to_string(::getpid());
// The specimen is written once per process by SetUpTestSuite, and every test below reads this one
// file rather than writing its own.
const fs::path PDF = OUT / "specimen.pdf";
// Kept page images, named specimen-1.png to specimen-6.png, that PagesMatchTheKeptImages compares
// the rasterised pages with.
const fs::path GOLDEN = fs::path(TVK_FIXTURES_DIR) / "pdf";
// Private-use code points used as the checkbox glyphs; TextIsExtractable looks for both in
// pdftotext's output, so the embedded font must map them back to these characters.
constexpr const char* TICKED = "\uF046";
constexpr const char* EMPTY = "\uF096";

// Header line and page number, like the report's decorator but without its records.
class SpecimenDecorator final : public PageDecorator {
  public:
    // The page number comes from page_, which counts calls, so it is right only while the one
    // decorator instance is called once per page and in page order; the area returned is what the
    // page's content is laid into.
    std::expected<Area, Error> decorate_page(const Context& context, Area page,
                                             const Style& style) override {
        ++page_;
        Area content = page.with_margins(Margins::all(10));
        // Weights 6 and 1 give the report-number cell six sevenths of the width and the page
        // number the rest.
        TableLayout header({6, 1});
        header.set_cell_decorator({.inner = true, .outer = true});
        auto info = bold_text_paragraph("Report number: <small>specimen</small>");
        auto number = CustomParagraph::create(
                          StyledString{fmt::format("Page {}", page_), Style{}.with_font_size(8)})
                          .aligned(Alignment::Right);
        // push_row fails when the row's element count differs from the table's two columns, and
        // that is turned into an Error, since this method must return an expected rather than
        // throw.
        if (!header.push_row(elements(padded(boxed(std::move(info)), Margins::all(1)),
                                      padded(boxed(std::move(number)), Margins::all(1)))))
            return std::unexpected(Error("Number of header columns doesn't match!"));
        // The header's rendered height decides where content starts: 8 points below the header,
        // inside the 10-point margins.
        auto r = header.render(context, content, style);
        if (!r) return std::unexpected(r.error());
        content.add_offset({0, r->size.height + 8});
        content.set_height(content.height() - 10);
        return content;
    }

  private:
    int page_ = 0;
};

// Every form cell is a boxed paragraph padded by 1 on each side, so neighbouring cells' text keeps
// clear of the cell lines.
ElementPtr cell(CustomParagraph p) { return padded(boxed(std::move(p)), Margins::all(1)); }

// A glyph column and a label column weighted 1 to 7; the label has unlimited lines, so the long
// "Other:" label wraps instead of being cut.
ElementPtr checkbox_row(std::string_view label, bool checked) {
    TableLayout table({1, 7});
    const bool ok = table
                        .push_row(elements(CustomParagraph::create(checked ? TICKED : EMPTY),
                                           CustomParagraph::create(label).unlimited_lines()))
                        .has_value();
    // Throws rather than returning an error, because the caller takes a plain ElementPtr; with two
    // elements and two columns it is not expected to fire.
    if (!ok) throw std::logic_error("Number of columns doesn't match!");
    // Padding only at right and left, so stacked checkbox rows sit flush above one another.
    return padded(boxed(std::move(table)), Margins::trbl(0, 1, 0, 1));
}

// Only the inner and outer lines vary here; continuation is always off, unlike the steps table,
// which breaks across pages.
TableLayout lines_table(std::vector<std::size_t> weights, bool outer, bool inner) {
    TableLayout t(std::move(weights));
    t.set_cell_decorator({.inner = inner, .outer = outer, .continuation = false});
    return t;
}

// Red follows x and green follows y over a fixed blue of 160, except in a ring 24 wide around
// radius 90 from the centre. For example, pixel (218, 128) is 90 from (128, 128) and takes the
// ring's colour, while (0, 0) stays (0, 0, 160).
RgbImage gradient() {
    RgbImage image{256, 256, std::vector<std::uint8_t>(256 * 256 * 3)};
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            auto* p = &image.rgb[(static_cast<std::size_t>(y) * 256 + x) * 3];
            const bool ring = std::abs(std::hypot(x - 128.0, y - 128.0) - 90) < 12;
            p[0] = static_cast<std::uint8_t>(ring ? 19 : x);
            p[1] = static_cast<std::uint8_t>(ring ? 123 : y);
            p[2] = static_cast<std::uint8_t>(ring ? 3 : 160);
        }
    return image;
}

// Failures come back as an Error instead of test assertions, because this runs from SetUpTestSuite
// and SetUp reports the message for every test.
std::expected<void, Error> write_specimen() {
    // Fonts are read from the build tree; if they cannot be loaded, nothing is rendered and every
    // test fails with this error.
    auto family = FontFamily::load(fs::path(TVK_BINARY_DIR) / "resources/fonts", "LiterationSans");
    if (!family) return std::unexpected(family.error());
    Document doc(*family);
    // pdfinfo must print this title.
    doc.set_title("TVK-310 Report");
    doc.set_page_decorator(std::make_unique<SpecimenDecorator>());

    // Page 1: a form of boxes at 8 pt.
    LinearLayout form;
    form.push(CustomParagraph::create(StyledString{"INSPECTION TEST REPORT", Style{}.with_bold()})
                  .aligned(Alignment::Center));
    LinearLayout block;
    // A table with only outer lines: the section heading beside an empty cell.
    auto a1 = lines_table({1, 1}, true, false);
    (void)a1.push_row(
        elements(padded(boxed(heading_paragraph("GENERAL INFORMATION")), Margins::all(1)),
                 cell(CustomParagraph::create(""))));
    block.push(std::move(a1));
    auto a2 = lines_table({1, 1}, true, true);
    LinearLayout client, contractor;
    client.push(cell(bold_text_paragraph("Client address: ")));
    // Four lines in a box of at most three, so TextIsExtractable can check that the fourth line,
    // "USA", is never printed.
    client.push(cell(CustomParagraph::create("ACME Machines Ltd\nMain Street 1\nSpringfield\nUSA")
                         .with_max_lines(3)));
    contractor.push(cell(bold_text_paragraph("Contractor address: ")));
    contractor.push(
        cell(CustomParagraph::create("Prüftechnik GmbH\nStraße des Maßes 5").with_max_lines(3)));
    (void)a2.push_row(elements(std::move(client), std::move(contractor)));
    block.push(std::move(a2));
    auto a5 = lines_table({1, 1}, true, true);
    LinearLayout kinds;
    kinds.push(cell(bold_text_paragraph("Type of equipment: ")));
    kinds.push(checkbox_row("Machine", true));
    kinds.push(checkbox_row("Switchgear", false));
    // A table with no lines at all, nested in the second column of a5 beside the equipment
    // checkboxes.
    auto reasons = lines_table({1, 1}, false, false);
    (void)reasons.push_row(
        elements(checkbox_row("First inspection", false), checkbox_row("Service, repair", true)));
    (void)reasons.push_row(
        elements(checkbox_row("Periodic test", false),
                 checkbox_row("Other: a label long enough to wrap onto a second line", true)));
    (void)a5.push_row(elements(std::move(kinds), std::move(reasons)));
    block.push(std::move(a5));
    auto a4 = lines_table({1}, true, true);
    LinearLayout description;
    description.push(cell(bold_text_paragraph("Description: ")));
    // The LF must become a word break ("cableand" must not appear), and the overlong word must be
    // broken or cut inside three lines without overflowing its box.
    description.push(
        cell(text_paragraph("Check cable\nand plug; a word far too long for its box: "
                            "Schutzleiterwiderstandsmessungsprotokollnummernverwaltungssystem"
                            "Schutzleiterwiderstandsmessungsprotokollnummernverwaltungssystem"
                            "Schutzleiterwiderstandsmessungsprotokollnummernverwaltungssystem")
                 .with_max_lines(3)));
    (void)a4.push_row(elements(std::move(description)));
    block.push(std::move(a4));
    // A black 0.4-point frame around the whole general-information block.
    form.push(framed(boxed(std::move(block)), LineStyle{Color{0, 0, 0}, 0.4}));

    LinearLayout languages;
    // Each value carries small markup, and the Italian one an HTML entity; the text tests expect
    // "ZS" and an apostrophe, so the markup and the entity must be resolved, not printed.
    auto none = lines_table({1, 2}, false, false);
    (void)none.push_row(
        elements(cell(bold_text_paragraph("Deutsch: ")),
                 cell(text_paragraph("Schleifenimpedanz Z<small>S</small> gemessen, Prüfung "
                                     "bestanden; Isolationswiderstand R<small>ISO</small> ≥ 1 MΩ")
                          .unlimited_lines())));
    (void)none.push_row(
        elements(cell(bold_text_paragraph("Italiano: ")),
                 cell(text_paragraph("Impedenza dell&#x27;anello Z<small>S</small>: verifica "
                                     "superata, è tutto a posto")
                          .unlimited_lines())));
    (void)none.push_row(elements(
        cell(bold_text_paragraph("Čeština: ")),
        cell(text_paragraph("Impedance smyčky Z<small>S</small>: zkouška proběhla úspěšně, "
                            "příští revize v říjnu")
                 .unlimited_lines())));
    languages.push(std::move(none));
    form.push(padded(framed(boxed(std::move(languages)), LineStyle{Color{0, 0, 0}, 0.4}),
                     Margins::trbl(3, 0, 0, 0)));

    // The only image in the document; OneImageAt300Ppi expects it unchanged at 256 by 256 RGB.
    auto logo = ImageElement::from_image(gradient());
    if (!logo) return std::unexpected(logo.error());
    form.push(padded(boxed(logo->with_alignment(Alignment::Center)), Margins::trbl(3, 0, 0, 0)));
    // The whole first page's form is set at 8 points unless a paragraph sets its own style.
    doc.push(styled(boxed(std::move(form)), Style{}.with_font_size(8)));
    doc.push(PageBreak{});

    // Pages 2 and 3: a framed table of label and value cells that breaks across the page.
    TableLayout steps({5, 17, 20, 8});
    // Outer lines only, with continuation on, since this table breaks across pages.
    steps.set_cell_decorator({.inner = false, .outer = true, .continuation = true});
    // Items 1 to 70, so "70." in the extracted text shows the last row reached the document.
    std::vector<int> items(70);
    for (int i = 0; i < 70; ++i) items[i] = i + 1;
    // One row per item, and every seventh item (7, 14 and so on) gets a two-line value, which
    // varies the row heights where the table breaks.
    add_table_rows(items, steps, [](int i) {
        // The same channel values as the ring in gradient, written here in hex.
        const Style green = Style{}.with_color({0x13, 0x7B, 0x03});
        return std::vector<ReportRow>{{
            ReportCell::from(bold_text_paragraph(std::to_string(i) + ".")),
            ReportCell::from(text_paragraph("R<small>PE</small> protective conductor")),
            ReportCell::from(
                text_paragraph(i % 7 == 0 ? "Measured at the\nplug and the housing" : "0.12 Ω")
                    .with_max_lines(2)),
            ReportCell::from(styled_text_paragraph("OK_RES", green).aligned(Alignment::Right)),
        }};
    });
    doc.push(heading_paragraph("STEP DETAILS"));
    doc.push(std::move(steps));
    // The first break ends the table's last page; the second leaves a page holding only its
    // decoration, which the paragraph that follows refers to.
    doc.push(PageBreak{});
    doc.push(PageBreak{});
    doc.push(CustomParagraph::create("The page before this one is empty but for its decoration.")
                 .unlimited_lines());
    doc.push(PageBreak{});  // trailing: adds no page

    // The per-process folder must exist before write_file and before pdftoppm writes its page
    // images into it.
    fs::create_directories(OUT);
    // A fixed creation time keeps the CreationDate that pdfinfo reads, and so the file, the same
    // on every run.
    auto bytes = doc.render_to_bytes(
        std::chrono::system_clock::time_point(std::chrono::seconds(1709820309)));
    if (!bytes) return std::unexpected(bytes.error());
    if (auto written = platform::write_file(PDF, *bytes); !written)
        return std::unexpected(Error(written.error()));
    return {};
}

class SpecimenTest : public ::testing::Test {
  protected:
    // TZ is set before anything runs, so the tools started later inherit it and pdfinfo prints the
    // date in UTC.
    static void SetUpTestSuite() {
        setenv("TZ", "UTC", 1);
        written = write_specimen();
    }
    static void TearDownTestSuite() {
        // A run with any failure keeps the folder and its PDF and page images for a look.
        if (!failed) fs::remove_all(OUT);
    }
    void SetUp() override { ASSERT_TRUE(written) << written.error().message; }
    // Collected across every test in the suite, so one failure anywhere keeps the output.
    void TearDown() override { failed = failed || HasFailure(); }
    static inline std::expected<void, Error> written;
    static inline bool failed = false;
};

TEST_F(SpecimenTest, InfoShowsA4TitleAndTheFixedDate) {
    const auto info = run("pdfinfo " + PDF.string());
    // Every check below needs a zero exit status, else the printed text is not to be trusted.
    ASSERT_EQ(info.status, 0) << info.text;
    EXPECT_NE(info.text.find("Title:           TVK-310 Report\n"), std::string::npos) << info.text;
    EXPECT_NE(info.text.find("Page size:       595.276 x 841.89 pts (A4)"), std::string::npos)
        << info.text;
    EXPECT_NE(info.text.find("CreationDate:    Thu Mar  7 14:05:09 2024 UTC"), std::string::npos)
        << info.text;
    EXPECT_NE(info.text.find("Pages:           6\n"), std::string::npos) << info.text;
}

TEST_F(SpecimenTest, OnlyTheTwoFacesEmbeddedAsSubsets) {
    // Any row that fails the pattern fails the test, so only the Regular and Bold faces may
    // appear. The six capitals and a plus sign are the subset tag, and the three yes columns are
    // pdffonts' emb, sub and uni.
    const auto fonts = run("pdffonts " + PDF.string());
    ASSERT_EQ(fonts.status, 0) << fonts.text;
    std::istringstream lines(fonts.text);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);  // header and rule
    const std::regex row(
        R"(^[A-Z]{6}\+LiterationSans-(Regular|Bold) +(.*?) +(yes|no) +(yes|no) +(yes|no) +\d+ +\d+$)");
    std::set<std::string> faces;
    int rows = 0;
    while (std::getline(lines, line)) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, row)) << line;
        faces.insert(m[1]);
        EXPECT_EQ(m[3], "yes") << line;
        EXPECT_EQ(m[4], "yes") << line;
        EXPECT_EQ(m[5], "yes") << line;
        ++rows;
    }
    EXPECT_EQ(faces, (std::set<std::string>{"Regular", "Bold"}));
    EXPECT_GE(rows, 2);
}

TEST_F(SpecimenTest, QpdfFindsNoErrors) {
    // qpdf --check exits with zero only when it finds no errors, and its message is checked as
    // well.
    const auto check = run("qpdf --check " + PDF.string());
    EXPECT_EQ(check.status, 0) << check.text;
    EXPECT_NE(check.text.find("No syntax or stream encoding errors found"), std::string::npos)
        << check.text;
}

TEST_F(SpecimenTest, TextIsExtractable) {
    // Layout mode with output to "-" sends the text to standard output, which run captures.
    const auto text = run("pdftotext -layout " + PDF.string() + " -");
    ASSERT_EQ(text.status, 0) << text.text;
    for (const char* expected : {"INSPECTION TEST REPORT", "ACME Machines Ltd", "Main Street 1",
                                 "Springfield", "Prüftechnik GmbH", "Straße des Maßes 5",
                                 "Check cable and plug", "Schleifenimpedanz ZS gemessen", "≥ 1 MΩ",
                                 "Impedenza dell'anello ZS", "příští revize v říjnu", TICKED, EMPTY,
                                 "70.", "Page 6", "The page before this one is empty"}) {
        EXPECT_NE(text.text.find(expected), std::string::npos) << expected;
    }
    // The fourth address line is beyond the box's three; LFs never glue words.
    EXPECT_EQ(text.text.find("USA"), std::string::npos);
    EXPECT_EQ(text.text.find("cableand"), std::string::npos);
    // The Italian paragraph's entity must reach the page as an apostrophe, never as its source
    // text.
    EXPECT_EQ(text.text.find("&#x27;"), std::string::npos);
}

TEST_F(SpecimenTest, OneImageAt300Ppi) {
    test::Output listed;
    // pdfimages must list exactly one image, the logo on page 1.
    const auto rows = test::list_images(PDF, &listed);
    ASSERT_EQ(listed.status, 0) << listed.text;
    ASSERT_EQ(rows.size(), 1u) << listed.text;
    EXPECT_EQ(rows[0].page, "1");
    EXPECT_EQ(rows[0].type, "image");
    EXPECT_EQ(rows[0].width, "256");
    EXPECT_EQ(rows[0].height, "256");
    EXPECT_EQ(rows[0].color, "rgb");
    EXPECT_EQ(rows[0].xppi, "300");
    EXPECT_EQ(rows[0].yppi, "300");
}

// The pages at 100 dpi against the kept images; a pixel counts as changed beyond 10 % of its
// range, and no more than 0.2 % of the pixels may change.
TEST_F(SpecimenTest, PagesMatchTheKeptImages) {
    const fs::path prefix = OUT / "page";
    // Old page images are removed first, so a stale page from an earlier run cannot stand in for a
    // missing one.
    for (const auto& entry : fs::directory_iterator(OUT))
        if (entry.path().extension() == ".png") fs::remove(entry.path());
    const auto raster = run("pdftoppm -r 100 -png " + PDF.string() + " " + prefix.string());
    ASSERT_EQ(raster.status, 0) << raster.text;
    for (int page = 1; page <= 6; ++page) {
        const fs::path got = OUT / fmt::format("page-{}.png", page);
        const fs::path kept = GOLDEN / fmt::format("specimen-{}.png", page);
        ASSERT_TRUE(fs::exists(got)) << got;
        ASSERT_TRUE(fs::exists(kept))
            << "no kept image " << kept << "; look at " << got << " and copy it there";
        const auto diff = run(
            fmt::format("compare -metric AE -fuzz 10% {} {} null:", got.string(), kept.string()));
        // compare exits with 2 on error, and with 0 or 1 when it has counted the pixels that
        // differ by more than the 10 % fuzz.
        ASSERT_NE(diff.status, 2) << diff.text;
        const long changed = std::atol(diff.text.c_str());
        // An A4 page at 100 dpi is 827 by 1169 pixels, and a fifth of a percent of that is 966763
        // / 500, or 1933 pixels.
        EXPECT_LE(changed, 827 * 1169 / 500) << "page " << page << ": " << diff.text;
    }
}

}  // namespace
}  // namespace tvk310_exporter::exports::pdf
