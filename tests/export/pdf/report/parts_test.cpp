// The report's parts without a file: rows of the step and information tables, the first page
// and the page decorator drawn into a recording sink with the real fonts.
#include <gtest/gtest.h>

#include <algorithm>

#include "convert/convert.hpp"
#include "convert/convert_support.hpp"
#include "export/pdf/first_page.hpp"
#include "export/pdf/info_tables.hpp"
#include "export/pdf/page_decorator.hpp"
#include "export/pdf/report_text.hpp"
#include "export/pdf/step_tables.hpp"
#include "lang/lookup.hpp"
#include "pdf_test_kit.hpp"
#include "report/report_kit.hpp"
#include "support/capture_sink.hpp"

namespace tvk310_exporter::exports::pdf {
namespace {

using namespace layout;
using namespace test;
using Rows = std::vector<std::vector<std::string>>;
// Written out, not taken from log/targets.hpp: a changed target must fail here.
constexpr std::string_view LOG_TARGET = "tvk310_exporter::export::pdf";

// Loads the font family once per process through the function-local static and returns a shared
// copy of it. A failed load is kept in the static too, so every later call throws again with the
// loader's message, and each test that needs fonts fails the same way.
std::shared_ptr<FontFamily> fonts() {
    static auto family =
        FontFamily::load(fs::path(TVK_BINARY_DIR) / "resources/fonts", FONT_FAMILY);
    if (!family) throw std::runtime_error(family.error().message);
    return *family;
}

// Reduces rows to their cells' plain text so a whole table can be compared in one EXPECT_EQ.
// Styling such as colour, padding and line limits is lost here and has to be checked on the rows
// themselves.
Rows texts(const std::vector<ReportRow>& rows) {
    Rows out;
    for (const auto& row : rows) out.push_back(row_texts(row));
    return out;
}

// Sets only the fields the report reads. Colour and raw name default to empty, and colour_style of
// an empty string gives no colour, so a measure built without a colour renders uncoloured.
convert::Measure measure(std::string name, std::string result, std::string unit, bool string,
                         std::string colour = "", std::string raw = "") {
    convert::Measure m;
    m.name = std::move(name);
    m.result = std::move(result);
    m.unit = std::move(unit);
    m.string = string;
    m.outcome_colour = std::move(colour);
    m.raw_name = std::move(raw);
    return m;
}

// Every test runs with TZ set to UTC, so dates rendered from EXPORT_SECONDS don't depend on the
// machine's zone, and with the pinned English texts, so labels compare as fixed strings.
class ReportParts : public ::testing::Test {
  protected:
    void SetUp() override {
        // setenv alone doesn't change the zone the C library has already loaded; tzset makes it
        // read TZ again.
        setenv("TZ", "UTC", 1);
        tzset();
        pin_report_texts();
    }
};

TEST_F(ReportParts, LabelAndValueTranslations) {
    // tr_pdf appends ': ' to the translated label.
    EXPECT_EQ(tr_pdf("T_NAME"), "Name: ");
    // tr decodes once, tr_pdf once more: a doubly escaped sign arrives plain.
    EXPECT_EQ(tr_pdf("APOS_KEY"), "Tom's <box>: ");
    // An unknown key comes back as the key itself and still gets the label suffix.
    EXPECT_EQ(tr_pdf("NO_SUCH_KEY"), "NO_SUCH_KEY: ");
    EXPECT_EQ(tr_pdf_value("NOT_SPECIFIED"), "Not specified");
    // A bare number has no text, so the value lookup yields nullopt and not the input echoed back.
    EXPECT_EQ(tr_pdf_value("230"), std::nullopt);
}

TEST_F(ReportParts, ColoursOfTheConverterAndNoOther) {
    // Each byte of the hex code becomes one channel: C0, 1C and 28 give 192, 28 and 40.
    EXPECT_EQ(colour_style("#C01C28").color, (Color{192, 28, 40}));
    EXPECT_EQ(colour_style("#137B03").color, (Color{19, 123, 3}));
    EXPECT_EQ(colour_style("#FFAE00").color, (Color{255, 174, 0}));
    EXPECT_EQ(colour_style("#666666").color, (Color{102, 102, 102}));
    EXPECT_EQ(colour_style("").color, std::nullopt);
    // The try/catch form checks the exact message, which EXPECT_THROW can't.
    try {
        (void)colour_style("#123456");
        FAIL() << "no throw";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Unrecognised colour! #123456");
    }
}

TEST_F(ReportParts, PositionJoinsTheSetParts) {
    // Empty parts are skipped and the rest joined with ', ', so four empty parts give an empty
    // string and no stray separators.
    EXPECT_EQ(position_text({"Cabinet 1", "", "", "X3"}), "Cabinet 1, X3");
    EXPECT_EQ(position_text({"", "", "", ""}), "");
    EXPECT_EQ(position_text({"a", "b", "c", "d"}), "a, b, c, d");
}

TEST_F(ReportParts, VerboseHeaderStepHasOnlyItsParameters) {
    ReportMeasurement s{.measurement = {}, .verbose = true};
    s.measurement.raw_name = "HEADER";
    s.measurement.number = "1.";
    s.measurement.name = "Section &amp; more";
    s.measurement.outcome = "Passed";
    s.measurement.measurement_timestamp = "15.11.2023 10:00:00";
    // As the conversion leaves them: names and values translated already.
    s.measurement.parameters = {{"Mode", "MODE", "Not specified", ""},
                                {"Timer", "TIMER", "\"5\" s", "#666666"}};
    // A verbose HEADER step is expected to give its title row and then only the parameters block,
    // with no result, limit, environment or remarks sections.
    const auto rows = step_rows(s);
    // The name's '&amp;' is decoded once to '&', and the quotes around the parameter value are
    // dropped, so '"5" s' shows as '5 s'. A parameter's colour field never appears as text.
    EXPECT_EQ(texts(rows), (Rows{{"1.", "Section & more", "Passed", "15.11.2023 10:00:00"},
                                 {"", "Test parameters", "", ""},
                                 {"", "Mode: ", "Not specified", ""},
                                 {"", "Timer: ", "5 s", ""}}));
    // Here the parameters title is the first section after the title row and expects no top
    // padding.
    EXPECT_EQ(rows[1][1].top_padding, 0u);
    // A parameter's value cell is expected to be limited to 8 lines, with fills_lines false.
    EXPECT_EQ(rows[3][2].paragraph.max_lines(), 8u);
    EXPECT_FALSE(rows[3][2].paragraph.fills_lines());
}

TEST_F(ReportParts, VerboseStepRowsInOrder) {
    ReportMeasurement s{.measurement = {}, .verbose = true};
    auto& m = s.measurement;
    m.raw_name = "RPE";
    m.number = "2.";
    m.name = "R<small>PE</small>";
    m.position = {"Cabinet 1", "", "", "X3"};
    m.main_result = measure("R", "0.12", "Ohm", false, "#137B03");
    m.results = {measure("Text", "OPEN", "V", true, "#C01C28"), measure("U", "12.3", "V", false)};
    m.limits = {{1, "R max", "0.3 \\/Ohm\\/", "", "", ""}};
    m.outcome_colour = "#137B03";
    m.main_result.result = "0.12";
    m.temperature = "21";
    m.humidity = "40";
    m.altitude = "-";
    m.remarks = "All fine";
    // The sections come in a fixed order: position, main result, sub-results, limits, parameters,
    // environment, description and remarks. A section with no data, such as Test parameters or
    // Description here, still prints its title.
    const auto rows = step_rows(s);
    // The name cell shows 'RPE' because the small markup splits the name into runs whose texts
    // join. With no outcome set, the title row's third cell expects the main result's value.
    // Result and limit labels end in ':' with no space, unlike the parameter labels' ': '. A value
    // and its unit are joined by one space, but the text result shows no unit: 'OPEN', not 'OPEN
    // V'. The '\/' markers around the limit's unit are not printed, so the cell reads '0.3 Ohm'.
    Rows expected{{"2.", "RPE", "0.12", ""},       {"", "Position", "", ""},
                  {"", "", "Cabinet 1, X3", ""},   {"", "Main result", "", ""},
                  {"", "R:", "0.12 Ohm", ""},      {"", "Sub-results", "", ""},
                  {"", "Text:", "OPEN", ""},       {"", "U:", "12.3 V", ""},
                  {"", "Limits", "", ""},          {"", "R max:", "0.3 Ohm", ""},
                  {"", "Test parameters", "", ""}, {"", "Environment conditions", "", ""},
                  {"", "Temperature:", "21", ""},  {"", "Humidity:", "40", ""},
                  {"", "Altitude:", "-", ""},      {"", "Description", "", ""},
                  {"", "Remarks", "", ""},         {"", "", "All fine", ""}};
    EXPECT_EQ(texts(rows), expected);
    // Titles padded 5 mm except the main result's; the name cell at most 4 lines, the position 16,
    // a limit 5.
    EXPECT_EQ(rows[1][1].top_padding, 5u);
    EXPECT_EQ(rows[3][1].top_padding, 0u);
    EXPECT_EQ(rows[0][1].paragraph.max_lines(), 4u);
    // The position value allows 16 lines, the name cell 4 and a limit value 5.
    EXPECT_EQ(rows[2][2].paragraph.max_lines(), 16u);
    EXPECT_EQ(rows[9][2].paragraph.max_lines(), 5u);
    // The sub-result's colour reaches its runs; the uncoloured one has none.
    EXPECT_EQ(rows[6][2].paragraph.text().back().style.color, (Color{192, 28, 40}));
    EXPECT_EQ(rows[7][2].paragraph.text().back().style.color, std::nullopt);
    EXPECT_EQ(rows[0][2].paragraph.text().back().style.color, (Color{19, 123, 3}));
}

// The labels are the conversion's display names: looked up again, "Connection" found the text of
// CONNECTION ("Supply connection") and German names came back in capitals.
TEST_F(ReportParts, VerboseParameterLabelsAreTheConvertedNamesInEnglishAndGerman) {
    // These steps go through the real conversion, so the labels come from language lookups at
    // conversion time and not from hand-written parameters.
    models::autos::Step rpe;
    rpe.function = "RPE";
    rpe.setting =
        tvk310_exporter::test::settings({tvk310_exporter::test::setting("CONN", "ENUM", "L_PE")});
    models::autos::Step func;
    func.function = "FUNC_TEST";
    func.setting = tvk310_exporter::test::settings(
        {tvk310_exporter::test::setting("INSTRUCTION", "ENUM", "E_STOP"),
         tvk310_exporter::test::setting("INSTRUCTION_NAME", "ENUM", "E_STOP")});
    models::autos::AutoWrapper wrapper;
    wrapper.auto_.step_holder = {{rpe}, {func}};
    struct Case {
        lang::Language language;
        std::vector<std::string> rpe, func;
    };
    const Case cases[] = {
        {lang::Language::ENG, {"Connection: "}, {"Instruction: ", "Instruction text: "}},
        {lang::Language::GER, {"Anschluss: "}, {"Anweisung: ", "Anweisungstext: "}},
    };
    for (const auto& c : cases) {
        // Conversion runs again after each language switch because it translates the names at that
        // moment, and the same wrapper gives English labels in one pass and German in the other.
        lang::set_language(c.language);
        const auto converted = convert::convert_auto(wrapper);
        ASSERT_EQ(converted.measurements.size(), 2u);
        std::vector<std::vector<std::string>> labels;
        for (const auto& m : converted.measurements) {
            labels.emplace_back();
            // The first row of parameters_rows is the section title, so the labels are read from
            // index 1 on.
            const auto rows = parameters_rows(ReportMeasurement{m, true}, 5);
            for (std::size_t i = 1; i < rows.size(); ++i)
                labels.back().push_back(paragraph_text(rows[i][1].paragraph));
        }
        EXPECT_EQ(labels[0], c.rpe);
        EXPECT_EQ(labels[1], c.func);
    }
    // The language is global: English is restored so later tests, which expect English texts,
    // don't see German.
    lang::set_language(lang::Language::ENG);
}

// The order lists hold the tester's keys: the rows follow them in every language.
TEST_F(ReportParts, ParametersAreOrderedByTheTestersKeys) {
    ReportMeasurement s{.measurement = {}, .verbose = true};
    s.measurement.raw_name = "RPE";
    // Both the input order and the German labels differ from the output. The rows are sorted by
    // the key column: CONN, MODE, CURRENT and TIMER, in that order, with POL after them.
    s.measurement.parameters = {{"Zeit", "TIMER", "5 s", ""},
                                {"Strom", "CURRENT", "10 A", ""},
                                {"POL", "POL", "L", ""},
                                {"Modus", "MODE", "CONT", ""},
                                {"Anschluss", "CONN", "L-PE", ""}};
    std::vector<std::string> labels;
    const auto rows = parameters_rows(s, 5);
    for (std::size_t i = 1; i < rows.size(); ++i)
        labels.push_back(paragraph_text(rows[i][1].paragraph));
    EXPECT_EQ(labels,
              (std::vector<std::string>{"Anschluss: ", "Modus: ", "Strom: ", "Zeit: ", "POL: "}));
}

// A functional test with measurements (an emergency stop's stop time) shows them like any
// measured step; one without keeps only its parameters.
TEST_F(ReportParts, VerboseFunctionTestWithMeasurementsShowsThem) {
    ReportMeasurement s{.measurement = {}, .verbose = true};
    auto& m = s.measurement;
    m.raw_name = "FUNC_TEST";
    m.number = "3.";
    m.name = "Function test";
    m.parameters = {{"Instruction", "INSTRUCTION_NAME", "Emergency stop button", ""}};
    // Copied before any results are set, so 'without' has parameters only.
    ReportMeasurement without = s;
    // Without an outcome or results, only the title row, with empty outcome and time cells, and
    // the parameters block are expected.
    EXPECT_EQ(texts(step_rows(without)),
              (Rows{{"3.", "Function test", "", ""},
                    {"", "Test parameters", "", ""},
                    {"", "Instruction: ", "Emergency stop button", ""}}));

    m.outcome = "Passed";
    m.outcome_colour = "#137B03";
    m.measurement_timestamp = "15.11.2023 10:00:00";
    // The main result's label is its name as given, so 'MAIN_RES:' appears under the translated
    // 'Main result' title.
    m.main_result = measure("MAIN_RES", "Yes", "", true, "#137B03", "MAIN_RES");
    m.results = {measure("t stop", "120", "ms", false, "#137B03", "T_REACT")};
    m.limits = {{2, "t stop", "0...500", "", "", ""}};
    m.temperature = "21";
    m.humidity = "40";
    m.altitude = "250";
    // Once it has an outcome and results, the function test gets all the sections of a measured
    // step, with the parameters between the limits and the environment conditions.
    EXPECT_EQ(texts(step_rows(s)), (Rows{{"3.", "Function test", "Passed", "15.11.2023 10:00:00"},
                                         {"", "Main result", "", ""},
                                         {"", "MAIN_RES:", "Yes", ""},
                                         {"", "Sub-results", "", ""},
                                         {"", "t stop:", "120 ms", ""},
                                         {"", "Limits", "", ""},
                                         {"", "t stop:", "0...500", ""},
                                         {"", "Test parameters", "", ""},
                                         {"", "Instruction: ", "Emergency stop button", ""},
                                         {"", "Environment conditions", "", ""},
                                         {"", "Temperature:", "21", ""},
                                         {"", "Humidity:", "40", ""},
                                         {"", "Altitude:", "250", ""},
                                         {"", "Description", "", ""},
                                         {"", "Remarks", "", ""}}));
}

TEST_F(ReportParts, VerboseStepWithoutNameOrPositionOrChanges) {
    ReportMeasurement s{.measurement = {}, .verbose = true};
    s.measurement.raw_name = "RISO";
    s.measurement.environment_change = true;
    s.measurement.environment_changes = {{"Mains system", "MAINS_SYSTEM", "TN-S", ""}};
    std::vector<std::string> titles;
    // Column 1 of each row holds the section titles and labels, and the title row's empty name
    // shows as "".
    for (const auto& row : step_rows(s)) titles.push_back(paragraph_text(row[1].paragraph));
    // The empty name leaves the title row's name cell empty, and the empty position removes the
    // Position section entirely, title included, while other empty sections keep their titles.
    // environment_change adds the changes section, with its own rows, before the conditions.
    EXPECT_EQ(titles, (std::vector<std::string>{
                          "", "Main result", "Sub-results", "Limits", "Test parameters",
                          "Environment changes", "Mains system:", "Environment conditions",
                          "Temperature:", "Humidity:", "Altitude:", "Description", "Remarks"}));
}

TEST_F(ReportParts, ShortRowAndItsHeader) {
    ReportMeasurement s{.measurement = {}, .verbose = false};
    s.measurement.number = "3.";
    s.measurement.name = "Visual";
    s.measurement.position = {"P1", "", "", ""};
    s.measurement.main_result = measure("", "FAIL", "", true);
    s.measurement.outcome_colour = "#C01C28";
    s.measurement.measurement_timestamp = "t";
    // A non-verbose step is a single row of five cells: number, name, joined position, main result
    // and timestamp.
    const auto rows = step_rows(s);
    ASSERT_EQ(rows.size(), 1u);
    std::vector<std::string> cells;
    for (const auto& c : rows[0]) cells.push_back(paragraph_text(c.paragraph));
    EXPECT_EQ(cells, (std::vector<std::string>{"3.", "Visual", "P1", "FAIL", "t"}));
    // The main result measure has no colour, so the red here comes from the step's outcome_colour.
    EXPECT_EQ(rows[0][3].paragraph.text().back().style.color, (Color{192, 28, 40}));
    // The header's first cell, over the number column, is empty.
    EXPECT_EQ(step_header_cells(s),
              (std::vector<std::string>{"", "Function", "Position", "Outcome", "Time"}));
    // Five weights for the short form and four for the verbose one, matching their column counts.
    EXPECT_EQ(step_column_weights(false), (std::vector<std::size_t>{5, 12, 18, 10, 8}));
    EXPECT_EQ(step_column_weights(true), (std::vector<std::size_t>{5, 17, 20, 8}));
    // A two-column layout doesn't match the five header cells, so building the header throws.
    TableLayout wrong({1, 1});
    EXPECT_THROW(step_table_header(wrong, s), std::logic_error);
}

TEST_F(ReportParts, EnvironmentValues) {
    using models::autos::EnvironmentItem;
    using Json = models::autos::JsonValue;
    struct Case {
        EnvironmentItem item;
        std::string label, shown;
    };
    // A label is translated only when its name has pinned text; otherwise it is the key followed
    // by ': '. A unit is added for MAX_POWER, PRESSURE and the NUMBER-typed voltage ('7 kW', 'true
    // bar', '230 V'), but not for FREQUENCY or for the ENUM-typed values. An enum value with no
    // text shows raw, while NOT_SPECIFIED is translated.
    const std::vector<Case> cases{
        {{"U_NOM_PHASE_TO_EARTH_L_PE", "NUMBER", Json("230")},
         "U_NOM_PHASE_TO_EARTH_L_PE: ",
         "230 V"},
        {{"MAINS_SYSTEM", "ENUM", Json("230")}, "Mains system: ", "230"},
        {{"PROTECTION_CLASS", "ENUM", Json("230")}, "PROTECTION_CLASS: ", "230"},
        {{"U_NOM_PHASE_TO_EARTH_L_PE", "ENUM", Json("NOT_SPECIFIED")},
         "U_NOM_PHASE_TO_EARTH_L_PE: ",
         "Not specified"},
        {{"MAX_POWER", "NUMBER", Json(7)}, "Max. power: ", "7 kW"},
        {{"PRESSURE", "BOOL", Json(true)}, "PRESSURE: ", "true bar"},
        {{"FREQUENCY", "NUMBER", Json(50.5)}, "Frequency: ", "50.5"},
    };
    for (const auto& c : cases) {
        // Each item is expected to give exactly one row of two cells.
        const auto rows = name_value_row(c.item);
        ASSERT_EQ(rows.size(), 1u);
        // Streaming the item's name marks which case failed.
        EXPECT_EQ(row_texts(rows[0]), (std::vector<std::string>{c.label, c.shown})) << c.item.name;
    }
    // The header row alone for no items; one row more per item.
    EXPECT_EQ(environment_table({}).rows(), 1u);
    EXPECT_EQ(environment_table({cases[0].item, cases[1].item}).rows(), 3u);
}

TEST_F(ReportParts, InformationTablesPrintDashesAndNoSite) {
    convert::MemoryInfo info;
    info.site = "Plant North";
    info.overall = "/";
    info.memory_code = "1";
    info.step_count = 0;
    // or_dash fills unset fields with '-', and the details table is expected to have ten rows
    // whatever is set.
    auto table = details_table(convert::MemoryInfo::or_dash(info));
    EXPECT_EQ(table.rows(), 10u);
    RecordingSink sink;
    Document doc(fonts());
    doc.push(std::move(table));
    ASSERT_TRUE(doc.render(sink));
    // text_lines groups the recorded glyph runs into lines. Keys with no pinned text, such as
    // QTY_OF_TEST_STEPS, print as the key.
    const auto lines = text_lines(sink.calls());
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "Memory code: 1");
    // A step count of 0 prints as '0', not as a dash.
    EXPECT_EQ(lines[2], "QTY_OF_TEST_STEPS: 0");
    EXPECT_EQ(lines[6], "CREATED_BY: -");
    // The site is set but never printed.
    EXPECT_EQ(all_text(sink.calls()).find("Plant North"), std::string::npos);
    // Even for empty input there are eleven machine labels.
    EXPECT_EQ(machine_labels({}).size(), 11u);
    EXPECT_EQ(machine_labels({})[0], "Machine code: ");
}

// Renders `element` on one page in the 8 pt style of the first page.
Calls render_page(ElementPtr element) {
    RecordingSink sink;
    Document doc(fonts());
    doc.push(styled(std::move(element), Style{}.with_font_size(8)));
    auto done = doc.render(sink);
    // It throws instead of asserting, because ASSERT only works in functions that return void.
    // Only the first page's calls are returned.
    if (!done) throw std::runtime_error(done.error().message);
    return sink.page(0);
}

// Counts non-overlapping matches because the search resumes after each one. For example, 'aa' in
// 'aaaa' counts 2.
std::size_t count(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

TEST_F(ReportParts, FirstPageOfAnEmptyFormHasOnlyEmptyBoxes) {
    report::ReportForm form;
    form.test_in_accordance_with[0].standard = "EN 60204-1";
    form.test_in_accordance_with[1].standard = "EN 61439-1";
    // With the standards set and nothing ticked, every box must render empty.
    auto page = first_page(form);
    ASSERT_TRUE(page);
    const auto calls = render_page(boxed(std::move(*page)));
    const std::string text = all_text(calls);
    // 2 kinds, 4 reasons, 3 standards, 2 results, 2 + 2 confirmations.
    EXPECT_EQ(count(text, EMPTY_BOX), 15u);
    EXPECT_EQ(count(text, TICKED_BOX), 0u);
    // Both signature blocks: 2 location and 2 date blanks, 2 stamp lines.
    EXPECT_EQ(count(text, SIGNATURE_LINE), 6u);
    for (const char* label : {"Inspection test report", "Client address: ", "Machine", "Switchgear",
                              "Model: ", "Serial: ", "EN 61439-1", "Stamp", "Used instruments"})
        EXPECT_NE(text.find(label), std::string::npos) << label;
    // 'Used instruments' appears only as a title, never as a label with a colon.
    EXPECT_EQ(text.find("Used instruments:"), std::string::npos);
    EXPECT_EQ(count(text, "Model: "), 3u);
}

TEST_F(ReportParts, FirstPageShowsTheFormAndCutsLongBoxes) {
    report::ReportForm form;
    form.type_of_equipment = {true, false};
    form.reason_for_the_test = {false, true, false, true};
    form.results = {false, true};
    form.description = "one\ntwo\nthree\nfour\nfive";
    form.location = "Brno";
    form.date = "07.03.2024";
    form.date_of_next_inspection = "01.01.2025";
    form.used_instruments[0] = report::Instrument{"TVK-310", "12345"};
    auto page = first_page(form);
    ASSERT_TRUE(page);
    const auto calls = render_page(boxed(std::move(*page)));
    const std::string text = all_text(calls);
    // Four boxes are ticked: one kind of equipment, two reasons and one result.
    EXPECT_EQ(count(text, TICKED_BOX), 4u);
    // The five-line description is cut after its third line, so 'three' shows and 'four' doesn't.
    EXPECT_NE(text.find("three"), std::string::npos);
    EXPECT_EQ(text.find("four"), std::string::npos);
    EXPECT_NE(text.find("Next inspection: 01.01.2025"), std::string::npos);
    EXPECT_NE(text.find("TVK-310"), std::string::npos);
    // The engineer's block shows location and date, the client's the blank lines.
    EXPECT_EQ(count(text, "Brno"), 1u);
    EXPECT_EQ(count(text, "07.03.2024"), 1u);
    EXPECT_EQ(count(text, SIGNATURE_LINE), 4u);
}

// The decorator over three pages of content, recorded.
struct Decorated {
    RecordingSink sink;
    std::vector<Area> areas;
};

// Records the area it is rendered into and claims one unit of height across its full width, so the
// test can read the content area that the decorator leaves on each page.
class AreaProbe final : public Element {
  public:
    explicit AreaProbe(std::vector<Area>* areas) : areas_(areas) {}
    RenderOutcome render(const Context&, Area area, const Style&) override {
        areas_->push_back(area);
        return RenderResult{.size = {area.width(), 1}};
    }

  private:
    std::vector<Area>* areas_;
};

// Each probe is followed by a page break, which gives three pages with one recorded area each. The
// export time is fixed at EXPORT_SECONDS, so the footer's text is fixed under TZ=UTC. The ASSERT
// leaves only this helper, and callers check the page and area counts themselves.
void decorate(Decorated& d, std::optional<RgbImage> logo, std::string client_name = "ACME") {
    Document doc(fonts());
    doc.set_page_decorator(std::make_unique<ReportPageDecorator>(ReportPageDecorator::create(
        "C-1", std::move(client_name), "070324140509", "", std::move(logo),
        std::chrono::system_clock::time_point(std::chrono::seconds(EXPORT_SECONDS)))));
    for (int i = 0; i < 3; ++i) {
        doc.push(AreaProbe(&d.areas));
        doc.push(PageBreak{});
    }
    ASSERT_TRUE(doc.render(d.sink));
}

TEST_F(ReportParts, DecoratorHeaderFooterAndContentArea) {
    Decorated d;
    decorate(d, synthetic_logo());
    ASSERT_EQ(d.sink.pages(), 3u);
    ASSERT_EQ(d.areas.size(), 3u);
    for (std::size_t p = 0; p < 3; ++p) {
        const auto page = d.sink.page(p);
        const auto lines = text_lines(page);
        // Four text lines per page: report number, field titles, field values, and the footer.
        ASSERT_EQ(lines.size(), 4u) << p;
        EXPECT_EQ(lines[0], "Report number: 070324140509");
        // Neighbouring cells on one row are recorded as one line, so titles and values run
        // together, as in 'C-1ACME'.
        EXPECT_EQ(lines[1], "Client code: Client name: Order number: ");
        EXPECT_EQ(lines[2], "C-1ACME");
        // The footer's creation time and page number share a line.
        EXPECT_EQ(lines[3], "Report created 07.03.2024 14:05:09Page " + std::to_string(p + 1));
        // The footer line's top at 289 mm, between 10 and 200 mm.
        const auto runs = calls_of<GlyphRun>(page);
        const auto& page_no = runs.back();
        // The real fonts at 8 pt turn the page number's baseline into its line's top, which is
        // then compared with 289 mm.
        const auto metrics = Context(fonts()).line_metrics(Style{}.with_font_size(8));
        EXPECT_NEAR(page_no.origin.y - metrics.ascent, 289.0, 1e-6);
        EXPECT_NEAR(page_no.origin.x + page_no.width, 200.0, 1e-6);
        EXPECT_NEAR(runs.front().origin.x, 11.0, 1e-6);  // 10 mm and the cell's 1 mm
        // The content below the header + 8 mm, ending 7 mm plus a footer line above the footer.
        const auto& area = d.areas[p];
        EXPECT_NEAR(area.origin().x, 10.0, 1e-9);
        EXPECT_NEAR(area.width(), 190.0, 1e-9);
        // The content ends at 280 mm minus the height of one footer line.
        EXPECT_NEAR(area.origin().y + area.height(), 280.0 - metrics.height, 1e-6);
        const auto images = calls_of<RecordingSink::Image>(page);
        if (p == 0) {
            ASSERT_EQ(images.size(), 1u);
            // In the logo column [6, 1] of 190 mm, centred.
            const double column = 190.0 / 7;
            EXPECT_NEAR(images[0].size.width, 256 * 25.4 / 300, 1e-6);
            EXPECT_NEAR(images[0].origin.x, 200 - column + (column - images[0].size.width) / 2,
                        1e-6);
            // The content starts at least 8 mm below the logo's bottom edge.
            EXPECT_GE(area.origin().y, images[0].origin.y + images[0].size.height + 8 - 1e-6);
        } else {
            EXPECT_TRUE(images.empty());
            // One column: the header frame's lines span the full width.
            for (const auto& r : calls_of<RecordingSink::Rectangle>(page))
                EXPECT_NEAR(r.size.width, 190.0, 1e-6);
        }
    }
}

TEST_F(ReportParts, DecoratorWithoutLogoSaysSoOnPageOne) {
    // The capture sink is attached only around decorate, so only this export's log messages are
    // counted.
    auto capture = std::make_shared<tvk310_exporter::test::CaptureSink>();
    log::add_sink(capture);
    Decorated d;
    decorate(d, std::nullopt,
             "A client name far too long for its cell, which is a third of 163 mm wide");
    // decorate's ASSERT returns from decorate alone, so the sink is removed even when rendering
    // fails.
    log::remove_sink(capture);
    // One line of the 27 mm logo column in the base style's 12 pt: the rest of the message is cut.
    EXPECT_NE(all_text(d.sink.page(0)).find("Logo failed"), std::string::npos);
    // The long client name is cut to one line, so page two still has four lines.
    EXPECT_EQ(text_lines(d.sink.page(1)).size(), 4u);  // the long name cut to one line
    EXPECT_EQ(all_text(d.sink.page(1)).find("Logo failed"), std::string::npos);
    EXPECT_EQ(capture->messages(std::string(LOG_TARGET), spdlog::level::err),
              (std::vector<std::string>{"Error loading image: No logo image"}));
}

}  // namespace
}  // namespace tvk310_exporter::exports::pdf
