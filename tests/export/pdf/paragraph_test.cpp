// The report's paragraph, line wrapper, makers and table rows, with fixed advances.
#include <gtest/gtest.h>

#include "export/pdf/custom_paragraph.hpp"
#include "export/pdf/layout/document.hpp"
#include "export/pdf/layout/elements.hpp"
#include "export/pdf/layout/table.hpp"
#include "export/pdf/paragraphs.hpp"
#include "export/pdf/report_cell.hpp"
#include "lang/lookup.hpp"
#include "pdf_test_kit.hpp"

namespace tvk310_exporter::exports::pdf {
namespace {

using namespace layout;
using test::FixedFont;

// 12 pt characters of FixedFont are 2.1167 mm wide; widths below are counted in characters.
const auto FONT = std::make_shared<FixedFont>();
// Width of one 12 pt FixedFont character in mm. Area widths below are given as a number of
// characters times this.
const double CHAR = FONT->char_width(12);
// Height of one 12 pt line, used to count lines from heights.
const double LINE = test::line_height(12);

struct Rendered {
    RecordingSink sink;
    RenderOutcome outcome;
    std::vector<std::string> lines() const { return test::text_lines(sink.calls()); }
};

Rendered render(CustomParagraph& p, double chars_wide, double height = 1000,
                const Style& style = Style{}) {
    Rendered r;
    Context context(FONT);
    // The extra 1e-6 mm lets exactly chars_wide characters fit despite rounding. The default
    // height of 1000 mm is more than any test here fills.
    r.outcome = p.render(context, Area(&r.sink, {0, 0}, {chars_wide * CHAR + 1e-6, height}), style);
    return r;
}

using Lines = std::vector<std::string>;

// Pieces end after each space only. The tab in "b\tc" does not split, a second space becomes a
// piece of its own, and empty runs are passed on as empty pieces that keep their style.
TEST(WordsTest, SplitAfterEachBlankOnly) {
    const Style small = Style{}.with_font_size(5);
    Words words({{"", {}}, {"a b\tc  d", {}}, {"", small}, {"e ", small}});
    std::vector<StyledString> got;
    while (auto w = words.next()) got.push_back(*w);
    const std::vector<StyledString> expected = {{"", {}},  {"a ", {}},  {"b\tc ", {}}, {" ", {}},
                                                {"d", {}}, {"", small}, {"e ", small}};
    EXPECT_EQ(got, expected);
}

// Wrapping as mended: every line feed breaks, and carried pieces are cut or split again.
struct WrapCase {
    const char* name;
    const char* text;
    double width;  // characters
    Lines lines;
};

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, Lines) {
    const auto& c = GetParam();
    // unlimited_lines lifts the one-line limit that create sets, so every wrapped line is drawn.
    auto p = CustomParagraph::create(c.text).unlimited_lines();
    auto r = render(p, c.width);
    ASSERT_TRUE(r.outcome);
    EXPECT_EQ(r.lines(), c.lines);
    EXPECT_FALSE(r.outcome->has_more);
    // At half a character wide, even one character overflows, so the width bound below cannot
    // hold.
    if (c.width < 1) return;  // a line holds one character even when it is wider
    // No glyph run may end past the right edge of the area.
    for (const auto& run : test::calls_of<GlyphRun>(r.sink.calls()))
        EXPECT_LE(run.origin.x + run.width, c.width * CHAR + 1e-6) << run.text;
}

// In "cut_continues_the_line", "ab " leaves one character, so "c" fills the line before the rest
// of the word is cut. "empty_line_between_feeds" draws no text for its middle line.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapTest,
    ::testing::Values(
        WrapCase{"words", "aa bb cc dd", 6, {"aa bb ", "cc dd"}},
        WrapCase{"word_cut_where_it_overflows", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        WrapCase{"cut_continues_the_line", "ab cdefgh", 4, {"ab c", "defg", "h"}},
        WrapCase{"line_feed_in_fitting_word", "one\ntwo", 10, {"one", "two"}},
        WrapCase{"every_line_feed_breaks", "a\nb\nc", 10, {"a", "b", "c"}},
        WrapCase{"address", "Main St 1\nSpringfield\nUSA", 14, {"Main St 1", "Springfield", "USA"}},
        WrapCase{"carried_word_with_feed", "xxxxx abc\ndef", 7, {"xxxxx ", "abc", "def"}},
        WrapCase{"carried_word_cut_again", "ab abcdefghijkl", 5, {"ab ab", "cdefg", "hijkl"}},
        WrapCase{"long_word_after_feed_cut", "x\nabcdefghi", 3, {"x", "abc", "def", "ghi"}},
        WrapCase{"empty_line_between_feeds", "a\n\nb", 5, {"a", "b"}},
        WrapCase{"character_wider_than_the_line", "ab", 0.5, {"a", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CustomParagraphTest, EmptyLineBetweenFeedsTakesItsHeight) {
    auto p = CustomParagraph::create("a\n\nb").unlimited_lines();
    auto r = render(p, 5);
    ASSERT_TRUE(r.outcome);
    // The empty line between the two feeds still takes a full line, so the height is three lines,
    // though only two are drawn.
    EXPECT_NEAR(r.outcome->size.height, 3 * LINE, 1e-9);
}

TEST(CustomParagraphTest, CreateKeepsOneFilledLine) {
    auto p = CustomParagraph::create("first line\nsecond line");
    // create keeps one line and pads to it, so text after the line feed is dropped while the
    // paragraph still counts as complete.
    EXPECT_EQ(p.max_lines(), 1u);
    EXPECT_TRUE(p.fills_lines());
    auto r = render(p, 40);
    ASSERT_TRUE(r.outcome);
    EXPECT_EQ(r.lines(), Lines{"first line"});
    EXPECT_NEAR(r.outcome->size.height, LINE, 1e-9);
    EXPECT_FALSE(r.outcome->has_more);
}

TEST(CustomParagraphTest, FillLinesAreLinesOfTheDefault12PointStyle) {
    // An 8 pt text in a box of four lines: one 8 pt line and three of 12 pt.
    auto p = text_paragraph("short").with_max_lines(4);
    auto r = render(p, 40);
    ASSERT_TRUE(r.outcome);
    // The leading empty run takes the inherited 12 pt, so the first line is 12 pt high.
    EXPECT_NEAR(r.outcome->size.height, 4 * LINE, 1e-9);

    auto small =
        CustomParagraph::create(StyledString{"short", Style{}.with_font_size(8)}).with_max_lines(4);
    auto s = render(small, 40);
    ASSERT_TRUE(s.outcome);
    // A text created directly at 8 pt has no leading empty run, so its first line is an 8 pt line,
    // followed by three padded lines of 12 pt.
    EXPECT_NEAR(s.outcome->size.height, test::line_height(8) + 3 * LINE, 1e-9);

    auto unlimited = CustomParagraph::create("short").unlimited_lines().fill_lines(true);
    auto u = render(unlimited, 40);
    // With no line limit, filling adds no lines, so only the one text line counts.
    EXPECT_NEAR(u.outcome->size.height, LINE, 1e-9);

    auto empty = CustomParagraph::create("").with_max_lines(3);
    auto e = render(empty, 40);
    // Empty text still takes up its three filled lines.
    EXPECT_NEAR(e.outcome->size.height, 3 * LINE, 1e-9);
}

TEST(CustomParagraphTest, LinesBeyondTheLimitAreDroppedAndTheParagraphIsComplete) {
    auto p = CustomParagraph::create("l1 l2 l3 l4 l5").with_max_lines(3);
    auto r = render(p, 3);
    ASSERT_TRUE(r.outcome);
    EXPECT_EQ(r.lines(), (Lines{"l1 ", "l2 ", "l3 "}));
    EXPECT_FALSE(r.outcome->has_more);
    EXPECT_TRUE(p.words().empty());
    auto again = render(p, 3);
    EXPECT_EQ(again.outcome->size.height, 0);
}

TEST(CustomParagraphTest, FullAreaGivesHasMoreAndTheRestFollowsOnce) {
    // An area six characters wide and two lines high is rendered again and again until has_more is
    // false, with at most 10 renders. The joined text must equal the input without its line feeds,
    // so nothing is lost or repeated between renders.
    const std::string text = "alpha beta\ngamma deltaepsilonzeta eta";
    auto p = CustomParagraph::create(text).unlimited_lines();
    std::string printed;
    int renders = 0;
    for (bool more = true; more; ++renders) {
        ASSERT_LT(renders, 10);
        auto r = render(p, 6, 2 * LINE);
        ASSERT_TRUE(r.outcome);
        more = r.outcome->has_more;
        EXPECT_LE(r.outcome->size.height, 2 * LINE + 1e-9);
        printed += test::all_text(r.sink.calls());
    }
    std::string expected = text;
    std::erase(expected, '\n');
    EXPECT_EQ(printed, expected);
    EXPECT_GT(renders, 2);
}

TEST(CustomParagraphTest, OffsetByAlignment) {
    auto p = CustomParagraph::create("x");
    // offset(content width, available width): left gives 0, right gives 50 − 20 = 30, and centre
    // gives half of that, 15.
    EXPECT_EQ(p.offset(20, 50), 0);
    p.set_alignment(Alignment::Right);
    EXPECT_EQ(p.offset(20, 50), 30);
    p.set_alignment(Alignment::Center);
    EXPECT_EQ(p.offset(20, 50), 15);

    auto right = CustomParagraph::create("abc").aligned(Alignment::Right);
    auto r = render(right, 10);
    const auto runs = test::calls_of<GlyphRun>(r.sink.calls());
    ASSERT_EQ(runs.size(), 1u);
    // Three characters aligned right in ten start seven characters in.
    EXPECT_NEAR(runs[0].origin.x, 7 * CHAR, 1e-5);
}

TEST(CustomParagraphTest, OneGlyphRunPerLineAndStyle) {
    auto p = rich_paragraph("one two <small>three four</small> five six", Style{},
                            Style{}.with_font_size(6))
                 .unlimited_lines();
    auto r = render(p, 100);
    const auto runs = test::calls_of<GlyphRun>(r.sink.calls());
    // The whole text fits on one line, so each change of style starts one run: normal, small,
    // normal.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "one two ");
    EXPECT_EQ(runs[1].text, "three four");
    EXPECT_EQ(runs[1].size, 6);
    EXPECT_EQ(runs[2].text, " five six");
    // Clusters tie every byte to its glyph.
    EXPECT_EQ(runs[0].clusters.size(), 8u);
    EXPECT_EQ(runs[0].glyphs.size(), 8u);
    // One baseline for the whole line, at the ascent of its highest style.
    EXPECT_EQ(runs[1].origin.y, runs[0].origin.y);
    // The 6 pt run is placed on the same baseline as the 12 pt runs; for this line that is 0.8 of
    // a 12 pt line below the top.
    EXPECT_NEAR(runs[0].origin.y, 0.8 * LINE, 1e-9);
}

TEST(CustomParagraphTest, InheritedStyleIsMergedUnderTheRunsOwnOnce) {
    auto p = CustomParagraph::create(StyledString{"x", Style{}.with_font_size(5)});
    p.push_styled("y", Style{}.with_bold());
    // The first apply_style fills only what each run leaves unset. Run 0 keeps its own 5 pt but
    // takes the colour, and run 1 takes 9 pt.
    p.apply_style(Style{}.with_font_size(9).with_color({1, 2, 3}));
    // A second apply_style changes nothing: run 1 stays at 9 pt and does not become italic.
    p.apply_style(Style{}.with_font_size(20).with_italic());
    ASSERT_EQ(p.text().size(), 2u);
    EXPECT_EQ(p.text()[0].style.font_size, 5.0);
    EXPECT_EQ(p.text()[0].style.color, (Color{1, 2, 3}));
    EXPECT_EQ(p.text()[1].style.font_size, 9.0);
    EXPECT_TRUE(p.text()[1].style.bold);
    EXPECT_FALSE(p.text()[1].style.italic);
}

std::vector<StyledString> runs_of(std::string_view text) {
    // Normal runs are 8 pt and small ones 5 pt. The first run returned is an empty run with the
    // default style.
    return rich_paragraph(text, Style{}.with_font_size(8), Style{}.with_font_size(5)).text();
}

TEST(RichParagraphTest, SmallRunsAndTags) {
    const Style n = Style{}.with_font_size(8), m = Style{}.with_font_size(5);
    EXPECT_EQ(runs_of("a <small>b</small> c"),
              (std::vector<StyledString>{{"", {}}, {"a ", n}, {"b", m}, {" c", n}}));
    // A close tag with no open tag before it is kept as literal text.
    EXPECT_EQ(runs_of("a</small>b"), (std::vector<StyledString>{{"", {}}, {"a</small>b", n}}));
    // No close tag: the rest of the piece is small.
    EXPECT_EQ(runs_of("Z<small>S rest"),
              (std::vector<StyledString>{{"", {}}, {"Z", n}, {"S rest", m}}));
    // Entities are decoded in the text of each run. The closing tag at the end leaves an empty
    // normal run behind it.
    EXPECT_EQ(runs_of("&lt;b&gt; <small>&amp;</small>"),
              (std::vector<StyledString>{{"", {}}, {"<b> ", n}, {"&", m}, {"", n}}));
}

TEST(RichParagraphTest, LineBreaksBecomeOneBlank) {
    // LF, CRLF and a lone CR each become one space, so all three give the same single run.
    for (const char* text :
         {"Check cable\nand plug", "Check cable\r\nand plug", "Check cable\rand plug"}) {
        const auto runs = runs_of(text);
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[1].text, "Check cable and plug") << text;
    }
    auto p = text_paragraph("Check cable\nand plug").unlimited_lines();
    auto r = render(p, 100);
    EXPECT_EQ(r.lines(), Lines{"Check cable and plug"});
}

TEST(RichParagraphTest, MakersSizes) {
    const Style red = Style{}.with_color({192, 28, 40});
    struct Case {
        CustomParagraph p;
        double normal, small;
        bool bold;
    };
    // Each maker fixes a normal and a small size, whether both are bold, and a limit of one line.
    // A given style replaces the colour but keeps the sizes.
    Case cases[] = {
        {text_paragraph("a<small>b</small>"), 8, 5, false},
        {styled_text_paragraph("a<small>b</small>", red), 8, 5, false},
        {bold_text_paragraph("a<small>b</small>"), 8, 5, true},
        {heading_paragraph("a<small>b</small>"), 10, 8, true},
        {styled_heading_paragraph("a<small>b</small>", red), 10, 8, true},
    };
    for (const auto& c : cases) {
        const auto& runs = c.p.text();
        ASSERT_EQ(runs.size(), 4u);
        EXPECT_EQ(runs[1].style.font_size, c.normal);
        EXPECT_EQ(runs[2].style.font_size, c.small);
        EXPECT_EQ(runs[1].style.bold, c.bold);
        EXPECT_EQ(runs[2].style.bold, c.bold);
        EXPECT_EQ(c.p.max_lines(), 1u);
    }
    EXPECT_EQ(cases[1].p.text()[1].style.color, red.color);
    EXPECT_EQ(cases[4].p.text()[2].style.color, red.color);
    // A font size in the given style overrides the maker's 8 pt.
    EXPECT_EQ(styled_text_paragraph("a", Style{}.with_font_size(3)).text()[1].style.font_size, 3.0);
}

TEST(DecodeEntitiesTest, StoredApostropheOfATranslationPrintsAsOne) {
    // The stored text holds an HTML entity and small tags.
    lang::set_translations_for_testing(
        {{"T_LOOP", "Impedenza dell&#x27;anello Z<small>S</small>"}});
    // The lookup uses "T_Loop" while the translation is stored under "T_LOOP", and the ASSERT
    // below requires it to be found.
    const auto stored = lang::try_tr("T_Loop");
    ASSERT_TRUE(stored);
    auto p = text_paragraph(*stored).unlimited_lines();
    auto r = render(p, 100);
    // The entity prints as an apostrophe and the tags leave no text, so "Z" and "S" join.
    EXPECT_EQ(r.lines(), Lines{"Impedenza dell'anello ZS"});
}

TEST(ReportCellTest, RowsArePaddedAndTheirSizeChecked) {
    TableLayout table({1, 1});
    const std::vector<std::pair<std::string, std::string>> items = {{"name", "value"},
                                                                    {"n2", "v2"}};
    // The 3 passed to create pads the first cell 3 mm above and below. Both cells sit 1 mm in from
    // their column's left edge, at x 1 and 51 in the two 50 mm columns.
    add_table_rows(items, table, [](const auto& item) {
        return std::vector<ReportRow>{{ReportCell::create(CustomParagraph::create(item.first), 3),
                                       ReportCell::from(CustomParagraph::create(item.second))}};
    });
    EXPECT_EQ(table.rows(), 2u);
    RecordingSink sink;
    Context context(FONT);
    ASSERT_TRUE(table.render(context, Area(&sink, {0, 0}, {100, 100}), Style{}));
    const auto runs = test::calls_of<GlyphRun>(sink.calls());
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].origin.x, 1);
    EXPECT_NEAR(runs[0].origin.y, 3 + 0.8 * LINE, 1e-9);
    EXPECT_EQ(runs[1].origin.x, 51);
    // Row one is 3 + LINE + 3 tall, and every cell in the row takes that height.
    EXPECT_NEAR(runs[2].origin.y, 3 + LINE + 3 + 0.8 * LINE,
                1e-9);  // rows as tall as the padded cell

    // A row of one cell in a table of two columns makes add_table_rows throw logic_error with this
    // message.
    try {
        add_table_rows(items, table, [](const auto& item) {
            return std::vector<ReportRow>{{ReportCell::from(CustomParagraph::create(item.first))}};
        });
        FAIL() << "a row of one cell in a table of two columns was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Number of columns doesn't match!");
    }
}

// A row whose cells hold more lines than a page: split inside its cells, every character once.
TEST(TableWithParagraphsTest, RowWithLineFeedsSplitsInsideItsCellsAcrossPages) {
    std::string left, right;
    // The left cell has 150 lines, one word each. The right cell has three words per line, so 50
    // lines. Both cells are in one row taller than a page.
    for (int i = 0; i < 150; ++i) {
        left.append("left").append(std::to_string(i)).append("\n");
        right.append("r").append(std::to_string(i)).append(i % 3 == 2 ? "\n" : " ");
    }
    Document doc(FONT);
    TableLayout table({1, 1});
    table.set_cell_decorator({.inner = true, .outer = true, .continuation = true});
    std::vector<ElementPtr> row;
    row.push_back(boxed(CustomParagraph::create(left).unlimited_lines()));
    row.push_back(boxed(CustomParagraph::create(right).unlimited_lines()));
    ASSERT_TRUE(table.push_row(std::move(row)));
    ASSERT_TRUE(table.push_row(
        elements(boxed(CustomParagraph::create("after")), boxed(CustomParagraph::create("")))));
    doc.push(std::move(table));
    RecordingSink sink;
    auto status = doc.render(sink);
    ASSERT_TRUE(status) << status.error().message;
    // Without a decorator the whole 297 mm sheet holds content, so a page takes floor(297 / LINE)
    // lines of the left cell.
    const std::size_t lines_per_page = static_cast<std::size_t>(297 / LINE);
    EXPECT_EQ(sink.pages(), 150 / lines_per_page + 1);
    std::string got_left, got_right;
    for (const auto& run : test::calls_of<GlyphRun>(sink.calls()))
        (run.origin.x < 105 ? got_left : got_right) += run.text;
    std::erase(left, '\n');
    std::erase(right, '\n');
    // The left text must come through whole and in order, followed by the second row's "after".
    EXPECT_EQ(got_left, left + "after");
    EXPECT_EQ(got_right, right);
    // Each page break of the row is closed below and opened again above.
    const auto top = test::horizontal_lines(sink.page(1));
    // On the second page the row resumes at y 0, with a line drawn there.
    EXPECT_TRUE(std::any_of(top.begin(), top.end(), [](auto& l) { return l.points[0].y == 0; }));
}

}  // namespace
}  // namespace tvk310_exporter::exports::pdf
