// The layer's elements and document, measured with fixed advances and a recording sink.
#include <gtest/gtest.h>

#include <filesystem>

#include "export/pdf/layout/document.hpp"
#include "export/pdf/layout/elements.hpp"
#include "export/pdf/layout/table.hpp"
#include "pdf_test_kit.hpp"
#include "support/case_name.hpp"

namespace tvk310_exporter::exports::pdf {
namespace {

using namespace layout;
using test::FixedFont;
using test::Probe;

// Each call makes a new FixedFont from the test kit, whose fixed advances make widths predictable.
std::shared_ptr<FixedFont> font() { return std::make_shared<FixedFont>(); }

// Content 10 mm inside the sheet on every side: 190 x 277 mm.
class MarginDecorator final : public PageDecorator {
  public:
    // Records the sheet and base style of every page before it is laid out. It fails on the
    // fail_on_page-th call, counted from 1 because the check follows the push. Otherwise it
    // shrinks the 210 × 297 mm sheet to 190 × 277 mm.
    std::expected<Area, Error> decorate_page(const Context&, Area page,
                                             const Style& style) override {
        sheets.push_back(page);
        styles.push_back(style);
        if (fail_on_page && sheets.size() == fail_on_page)
            return std::unexpected(Error("header failed"));
        return page.with_margins(Margins::all(10));
    }
    std::vector<Area> sheets;
    std::vector<Style> styles;
    // Zero never matches a page count after the first push, so the decorator never fails.
    std::size_t fail_on_page = 0;
};

struct Rendered {
    RecordingSink sink;
    std::expected<void, Error> status;
};

// Renders into a fresh RecordingSink and keeps both the recorded calls and the status, so a test
// can inspect the pages even after a failed render.
Rendered render(Document& doc) {
    Rendered r;
    r.status = doc.render(r.sink);
    return r;
}

TEST(TableLayoutTest, ColumnsFollowIntegerWeights) {
    // Weights 6 and 1 split 190 mm into 190 × 6/7 ≈ 162.857 mm and 190/7 ≈ 27.143 mm. The right
    // column therefore starts at 10 + 162.857.
    TableLayout table({6, 1});
    auto* left = new Probe(5);
    auto* right = new Probe(5);
    ASSERT_TRUE(table.push_row(elements(ElementPtr(left), ElementPtr(right))));
    RecordingSink sink;
    Context context(font());
    auto r = table.render(context, Area(&sink, {10, 18}, {190, 100}), Style{});
    ASSERT_TRUE(r);
    ASSERT_EQ(left->areas.size(), 1u);
    EXPECT_NEAR(left->areas[0].width(), 162.857, 0.001);
    EXPECT_NEAR(right->areas[0].width(), 27.143, 0.001);
    EXPECT_NEAR(right->areas[0].origin().x, 10 + 162.857, 0.001);
    // The single row is as tall as its 5 mm probes.
    EXPECT_EQ(r->size.height, 5);
    // column_widths returns one width for each weight.
    EXPECT_EQ(table.column_widths(190).size(), 2u);
}

TEST(TableLayoutTest, RowOfTheWrongSizeIsRefusedAndTheTableKept) {
    TableLayout table({1, 1, 1});
    std::vector<ElementPtr> row;
    row.push_back(std::make_unique<Probe>(1));
    row.push_back(std::make_unique<Probe>(1));
    auto pushed = table.push_row(std::move(row));
    ASSERT_FALSE(pushed);
    // The error names both counts, and the refused row leaves the table with no rows.
    EXPECT_EQ(pushed.error().message, "Row has 2 elements, the table has 3 columns");
    EXPECT_EQ(table.rows(), 0u);
}

TEST(TableLayoutTest, RowIsAsTallAsItsTallestCell) {
    TableLayout table({1, 1});
    // The row heights are max(4, 9) = 9 and max(2, 1) = 2, so the table is 11 mm tall. marks[2] is
    // the first cell of the second row.
    ASSERT_TRUE(table.push_row(elements(std::make_unique<Probe>(4), std::make_unique<Probe>(9))));
    ASSERT_TRUE(table.push_row(elements(std::make_unique<Probe>(2), std::make_unique<Probe>(1))));
    RecordingSink sink;
    Context context(font());
    auto r = table.render(context, Area(&sink, {0, 0}, {100, 100}), Style{});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->size.height, 11);
    const auto marks = test::probe_marks(sink.calls());
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[2].origin.y, 9);  // the second row starts under the taller cell
}

// 30 rows of 20 mm in 277 mm: 13 rows a page, the table goes on between rows.
struct ContinuationCase {
    // Whether closing and opening lines are drawn where the table breaks across a page.
    bool continuation;
    // Whether horizontal lines are drawn between the rows.
    bool inner;
};

class TableAcrossPagesTest : public ::testing::TestWithParam<ContinuationCase> {};

TEST_P(TableAcrossPagesTest, ContinuesBetweenRowsWithContinuationLines) {
    const auto param = GetParam();
    Document doc(font());
    doc.set_page_decorator(std::make_unique<MarginDecorator>());
    TableLayout table({1, 1});
    table.set_cell_decorator(
        {.inner = param.inner, .outer = true, .continuation = param.continuation});
    // The decorated content is 277 mm high, and floor(277 / 20) = 13, so the 30 rows fall 13, 13
    // and 4 per page.
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(
            table.push_row(elements(std::make_unique<Probe>(20), std::make_unique<Probe>(20))));
    doc.push(std::move(table));
    auto out = render(doc);
    ASSERT_TRUE(out.status) << out.status.error().message;
    ASSERT_EQ(out.sink.pages(), 3u);
    const std::size_t rows_per_page[] = {13, 13, 4};
    for (std::size_t page = 0; page < 3; ++page) {
        const auto calls = out.sink.page(page);
        EXPECT_EQ(test::probe_marks(calls).size(), 2 * rows_per_page[page]) << page;
        const auto lines = test::horizontal_lines(calls);
        // Bottom of the last row on the page: the top margin plus 20 mm per row. On the third page
        // this is 10 + 4 × 20 = 90.
        const double bottom = 10 + 20.0 * rows_per_page[page];
        const bool has_top =
            std::any_of(lines.begin(), lines.end(), [](auto& l) { return l.points[0].y == 10; });
        const bool has_bottom = std::any_of(lines.begin(), lines.end(), [&](auto& l) {
            return std::abs(l.points[0].y - bottom) < 1e-9;
        });
        // The frame's own top and bottom, and where the table breaks, the continuation lines.
        EXPECT_EQ(has_top, page == 0 || param.continuation) << page;
        EXPECT_EQ(has_bottom, page == 2 || param.continuation) << page;
        // Lines between the rows only with inner lines.
        EXPECT_EQ(lines.size(), (param.inner ? rows_per_page[page] - 1 : 0) + (has_top ? 1 : 0) +
                                    (has_bottom ? 1 : 0))
            << page;
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, TableAcrossPagesTest,
                         ::testing::Values(ContinuationCase{true, false},
                                           ContinuationCase{false, false},
                                           ContinuationCase{true, true},
                                           ContinuationCase{false, true}),
                         [](const auto& info) {
                             // Builds names such as "no_continuation_inner_lines" from the two
                             // switches.
                             return std::string(info.param.continuation ? "" : "no_") +
                                    "continuation_" + (info.param.inner ? "" : "no_") +
                                    "inner_lines";
                         });

// Page breaks: each ends the page it is on, even an empty one; a trailing one adds none.
struct BreakCase {
    const char* layout;  // P: a probe of 10 mm, B: a page break
    std::vector<std::size_t> probes_per_page;
};

class PageBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(PageBreakTest, PagesAsExpected) {
    // The same sequence is laid out once directly in the document and once inside a LinearLayout;
    // both must give the same pages.
    for (bool nested : {false, true}) {
        Document doc(font());
        LinearLayout inner;
        for (const char* c = GetParam().layout; *c; ++c) {
            ElementPtr e = *c == 'P' ? ElementPtr(std::make_unique<Probe>(10))
                                     : ElementPtr(std::make_unique<PageBreak>());
            if (nested)
                inner.push(std::move(e));
            else
                doc.push(std::move(e));
        }
        if (nested) doc.push(std::move(inner));
        auto out = render(doc);
        ASSERT_TRUE(out.status) << out.status.error().message;
        const auto& expected = GetParam().probes_per_page;
        ASSERT_EQ(out.sink.pages(), expected.size()) << GetParam().layout << " nested " << nested;
        for (std::size_t p = 0; p < expected.size(); ++p)
            EXPECT_EQ(test::probe_marks(out.sink.page(p)).size(), expected[p])
                << GetParam().layout << " page " << p;
    }
}

// "" still gives one empty page, and a trailing break adds none. In "PBBP" the second break ends
// an empty page, giving {1, 0, 1}.
INSTANTIATE_TEST_SUITE_P(Layouts, PageBreakTest,
                         ::testing::Values(BreakCase{"", {0}}, BreakCase{"B", {0}},
                                           BreakCase{"BP", {0, 1}}, BreakCase{"PB", {1}},
                                           BreakCase{"BBP", {0, 0, 1}},
                                           BreakCase{"PBBP", {1, 0, 1}}, BreakCase{"PBPB", {1, 1}}),
                         [](const auto& info) {
                             return tvk310_exporter::test::case_name(info.param.layout);
                         });

// The 10 mm probe goes on the first page. Neither a 278 mm probe nor a 300 mm table row fits in
// 277 mm of content, even on a new page, so render must fail instead of adding pages without end.
TEST(DocumentTest, ElementThatNeverFitsIsALayoutErrorNotALoop) {
    for (bool in_table : {false, true}) {
        Document doc(font());
        doc.set_page_decorator(std::make_unique<MarginDecorator>());
        doc.push(std::make_unique<Probe>(10));
        if (in_table) {
            TableLayout table({1});
            ASSERT_TRUE(table.push_row(elements(std::make_unique<Probe>(300))));
            doc.push(std::move(table));
        } else {
            doc.push(std::make_unique<Probe>(278));
        }
        auto out = render(doc);
        ASSERT_FALSE(out.status);
        EXPECT_EQ(out.status.error().message, "An element does not fit on an empty page");
        EXPECT_LE(out.sink.pages(), 1u);
    }
}

// Each 200 mm probe fills most of a 277 mm content area, so the three probes take three pages and
// the decorator is called three times.
TEST(DocumentTest, DecoratorGetsTheSheetAndBaseStyleBeforeEveryPage) {
    Document doc(font());
    auto decorator = std::make_unique<MarginDecorator>();
    auto* seen = decorator.get();
    doc.set_page_decorator(std::move(decorator));
    for (int i = 0; i < 3; ++i) {
        doc.push(std::make_unique<Probe>(200));
    }
    auto out = render(doc);
    ASSERT_TRUE(out.status);
    ASSERT_EQ(seen->sheets.size(), 3u);
    for (const auto& sheet : seen->sheets) {
        // The decorator always gets the full 210 × 297 mm sheet at the origin, not what remains of
        // the previous page.
        EXPECT_EQ(sheet.size(), (Size{210, 297}));
        EXPECT_EQ(sheet.origin(), (Position{0, 0}));
    }
    EXPECT_EQ(seen->styles[0].font_size, 12.0);
    EXPECT_EQ(seen->styles[0].line_spacing, 1.0);
    EXPECT_FALSE(seen->styles[0].bold);
    // Content starts inside the decorated area.
    const auto marks = test::probe_marks(out.sink.page(1));
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].origin, (Position{10, 10}));
}

TEST(DocumentTest, DecoratorErrorEndsTheRender) {
    Document doc(font());
    auto decorator = std::make_unique<MarginDecorator>();
    // The second page's decoration fails, and render returns that error as it stands.
    decorator->fail_on_page = 2;
    doc.set_page_decorator(std::move(decorator));
    doc.push(std::make_unique<Probe>(200));
    doc.push(std::make_unique<Probe>(200));
    auto out = render(doc);
    ASSERT_FALSE(out.status);
    EXPECT_EQ(out.status.error().message, "header failed");
}

// A px × px RGB image of 3 bytes per pixel, every byte set to 128.
RgbImage square(int px) {
    return RgbImage{px, px, std::vector<std::uint8_t>(static_cast<std::size_t>(px) * px * 3, 128)};
}

TEST(ImageElementTest, DrawnAt300DpiAndAligned) {
    auto image = ImageElement::from_image(square(256));
    ASSERT_TRUE(image);
    // 256 px at 300 dpi is 256 / 300 × 25.4 ≈ 21.6747 mm on each side.
    EXPECT_NEAR(image->size().width, 21.67, 0.005);
    struct Case {
        Alignment alignment;
        double x;
    };
    // In an area starting at x 10 and 190 mm wide: left 10, centre 10 + (190 − 21.6747) / 2 ≈
    // 94.16, right 200 − 21.6747.
    for (auto [alignment, x] :
         {Case{Alignment::Left, 10}, Case{Alignment::Center, 10 + (190 - 21.6747) / 2},
          Case{Alignment::Right, 200 - 21.6747}}) {
        RecordingSink sink;
        Context context(font());
        auto element = image->with_alignment(alignment);
        auto r = element.render(context, Area(&sink, {10, 20}, {190, 100}), Style{});
        ASSERT_TRUE(r);
        const auto drawn = test::calls_of<RecordingSink::Image>(sink.calls());
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_NEAR(drawn[0].origin.x, x, 0.001);
        EXPECT_EQ(drawn[0].origin.y, 20);
        EXPECT_NEAR(drawn[0].size.height, 21.6747, 0.001);
        EXPECT_NEAR(r->size.height, 21.6747, 0.001);
    }
    // An empty image, and a 2 × 2 image with 3 bytes of data instead of 12, are both refused.
    EXPECT_FALSE(ImageElement::from_image(RgbImage{}));
    EXPECT_FALSE(ImageElement::from_image(RgbImage{2, 2, {1, 2, 3}}));
}

TEST(ImageElementTest, TooLowSpaceMovesItToTheNextPage) {
    Document doc(font());
    // Without a decorator the whole 297 mm sheet is used. A 290 mm probe leaves 7 mm, less than
    // the 21.67 mm image, so the image goes to the second page.
    doc.push(std::make_unique<Probe>(290));
    doc.push(*ImageElement::from_image(square(256)));
    auto out = render(doc);
    ASSERT_TRUE(out.status);
    ASSERT_EQ(out.sink.pages(), 2u);
    EXPECT_EQ(test::calls_of<RecordingSink::Image>(out.sink.page(1)).size(), 1u);
}

TEST(FramedElementTest, FrameIsClosedOnEveryPage) {
    Document doc(font());
    LinearLayout column;
    for (int i = 0; i < 4; ++i) column.push(std::make_unique<Probe>(100));
    // Four 100 mm probes on 297 mm pages fit two per page, so the frame is split over two pages.
    doc.push(framed(boxed(std::move(column)), LineStyle{Color{0, 0, 0}, 0.4}));
    auto out = render(doc);
    ASSERT_TRUE(out.status);
    ASSERT_EQ(out.sink.pages(), 2u);
    for (std::size_t page = 0; page < 2; ++page) {
        std::vector<RecordingSink::Rectangle> frames;
        for (const auto& r : test::calls_of<RecordingSink::Rectangle>(out.sink.page(page)))
            if (r.style.thickness == 0.4) frames.push_back(r);
        ASSERT_EQ(frames.size(), 1u) << page;
        EXPECT_NEAR(frames[0].size.height, 200 + 0.4, 1e-9);  // two probes inside the line
        // The rectangle's path lies half the 0.4 mm line inside the box, so the stroke's outer
        // edge is at the top of the sheet.
        EXPECT_NEAR(frames[0].origin.y, 0.2, 1e-9);
    }
}

TEST(PaddedElementTest, MarginsCountInTheSizeAndMoveTheContent) {
    auto* probe = new Probe(5);
    // The padding is 1 at the top, 2 on the right, 3 at the bottom and 4 on the left. The probe
    // starts at (10 + 4, 10 + 1) with width 100 − 4 − 2 = 94, and the height is 5 + 1 + 3 = 9.
    PaddedElement element(ElementPtr(probe), Margins::trbl(1, 2, 3, 4));
    RecordingSink sink;
    Context context(font());
    auto r = element.render(context, Area(&sink, {10, 10}, {100, 100}), Style{});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->size.height, 9);
    EXPECT_EQ(probe->areas[0].origin(), (Position{14, 11}));
    EXPECT_EQ(probe->areas[0].width(), 94);
}

TEST(StyleTest, MergeSetsWhatTheMergedStyleSets) {
    const Style base = Style{}.with_font_size(8).with_color({1, 2, 3});
    // Fields set in the argument override the base, and unset ones keep the base. The result takes
    // 8 pt and the colour from the base, and 1.5 spacing and bold from the argument.
    const Style merged = base.merged(Style{}.with_bold().with_line_spacing(1.5));
    EXPECT_EQ(merged.font_size, 8.0);
    EXPECT_EQ(merged.line_spacing, 1.5);
    EXPECT_EQ(merged.color, (Color{1, 2, 3}));
    EXPECT_TRUE(merged.bold);
    EXPECT_FALSE(merged.italic);
    EXPECT_EQ(base.merged(Style{}.with_font_size(10)).font_size, 10.0);
    // face() follows the bold and italic flags, so bold without italic gives FaceKind::Bold.
    EXPECT_EQ(merged.face(), FaceKind::Bold);
}

}  // namespace
}  // namespace tvk310_exporter::exports::pdf
