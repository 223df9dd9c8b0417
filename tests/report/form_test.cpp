/*
 * Tests the report form, in four parts. set_form_field takes "index;value" texts and changes one
 * field of a ReportForm; while REPORT_FORM holds a key, it also replaces the stored form.
 * limit_lines, join_lines_past and fold_lines_past keep a multi-line text within a line count.
 * report_number turns the last measurement's time into local digits. fill_report_defaults and
 * open_report_form fill a form from measurements, the selected tester, the client, the clock and
 * the preferences. They keep one form per auto test, keyed by its code and name, so reopening a
 * test returns its edited form.
 */
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "report/form.hpp"
#include "report/support.hpp"
#include "support/case_name.hpp"
#include "support/effects.hpp"

namespace tvk310_exporter::report {
namespace {

using test::CleanState;

// Adds nothing to CleanState; it gives the store tests their own suite name.
class ReportFormStore : public CleanState {};
using test::ScopedZone;

// what is both the failure message and, through case_name, the generated test name.
struct FieldCase {
    const char* what;
    std::string name;
    std::vector<std::string> values;  // set one after the other on a default form
    ReportForm expected;
};

// Starts from a default form and applies one change, so each expected form differs from the
// default only in what its case names.
ReportForm with(auto change) {
    ReportForm form;
    change(form);
    return form;
}

class SetFormField : public CleanState, public ::testing::WithParamInterface<FieldCase> {};

// All values go into one form in order, so a later value can undo or override an earlier one.
TEST_P(SetFormField, GivesTheExpectedForm) {
    const auto& c = GetParam();
    ReportForm form;
    for (const auto& value : c.values) set_form_field(form, c.name, value);
    EXPECT_EQ(form, c.expected) << c.what;
}

// The note holds ";", the ":_:" separator, CR LF and a tab. A text field must keep all of them,
// without splitting the value.
const std::string kNote = "a;b:_:c\r\n\tend";

// Every case starts from a default form. The index before the first ";" must be plain decimal
// digits inside the group; signs, blanks, an empty index and a value too large for 64 bits all
// change nothing. A value without ";" changes nothing. So does a second ";" in a boolean group. A
// standard or instrument value without its ":_:" part resets that entry to the default.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetFormField,
    ::testing::Values(
        FieldCase{
            "a text field takes the value as it is", "notes", {kNote}, with([](ReportForm& f) {
                f.notes = kNote;
            })},
        FieldCase{"results: one clears the other",
                  "results",
                  {"1;true", "0;true"},
                  with([](ReportForm& f) {
                      // "1;true" checks entry 1, then "0;true" checks entry 0 and clears entry 1,
                      // so results acts as a one-of pair. The next case adds "0;false", which
                      // clears both.
                      f.results = {true, false};
                  })},
        FieldCase{
            "results: false clears both", "results", {"1;true", "0;true", "0;false"}, ReportForm{}},
        FieldCase{"type_of_equipment keeps both",
                  "type_of_equipment",
                  {"0;true", "1;true"},
                  with([](ReportForm& f) {
                      // Unlike results, type_of_equipment entries are independent, so checking
                      // entry 1 keeps entry 0.
                      f.type_of_equipment = {true, true};
                  })},
        FieldCase{
            "reason: the last index", "reason_for_the_test", {"3;true"}, with([](ReportForm& f) {
                // Index 3 is the last entry of the four-entry group; the group-bound case shows
                // that index 2 of type_of_equipment is already outside.
                f.reason_for_the_test = {false, false, false, true};
            })},
        FieldCase{"confirmation",
                  "operator_confirmation",
                  {"1;true", "0;true", "1;false"},
                  with([](ReportForm& f) {
                      // Trace: "1;true" gives {false,true}, "0;true" gives {true,false}, and
                      // "1;false" leaves that. Unlike results, a false here does not clear the
                      // other entry.
                      f.operator_confirmation = {true, false};
                  })},
        FieldCase{"standard checked",
                  "test_in_accordance_with",
                  {"2;true:_:EN 60204-1"},
                  with([](ReportForm& f) {
                      // After the index comes "state:_:text". Only the state text "true" checks
                      // the entry; the next case shows "yes" unchecks it but keeps the text.
                      f.test_in_accordance_with[2] = {true, "EN 60204-1"};
                  })},
        FieldCase{"standard with another state is unchecked",
                  "test_in_accordance_with",
                  {"2;yes:_:EN 60204-1"},
                  with([](ReportForm& f) {
                      f.test_in_accordance_with[2] = {false, "EN 60204-1"};
                  })},
        FieldCase{"standard without its text",
                  "test_in_accordance_with",
                  {"2;true:_:X", "2;true"},
                  ReportForm{}},
        FieldCase{"standard text with a semicolon is kept",
                  "test_in_accordance_with",
                  {"0;true:_:EN 60204-1;2018"},
                  with([](ReportForm& f) {
                      // Only the first ";" separates the index, so "EN 60204-1;2018" stays whole
                      // as the text.
                      f.test_in_accordance_with[0] = {true, "EN 60204-1;2018"};
                  })},
        FieldCase{"standard text with the separator is kept",
                  "test_in_accordance_with",
                  {"1;false:_:A:_:B"},
                  with([](ReportForm& f) {
                      // State and text are split at the first ":_:", so any later separator
                      // belongs to the text.
                      f.test_in_accordance_with[1] = {false, "A:_:B"};
                  })},
        FieldCase{
            "instrument present", "used_instruments", {"1;TK 310:_:123"}, with([](ReportForm& f) {
                // An instrument value is "model:_:serial". The next case shows that a model
                // without the separator resets the entry to none.
                f.used_instruments[1] = Instrument{"TK 310", "123"};
            })},
        FieldCase{"instrument with only a model is none",
                  "used_instruments",
                  {"1;TK 310:_:123", "1;TK 310"},
                  ReportForm{}},
        FieldCase{"instrument with two empty texts is present",
                  "used_instruments",
                  {"0;:_:"},
                  with([](ReportForm& f) { f.used_instruments[0] = Instrument{}; })},
        FieldCase{"instrument texts with semicolons are kept",
                  "used_instruments",
                  {"2;TK;310:_:12;3"},
                  with([](ReportForm& f) {
                      // Semicolons after the first stay in the model and serial texts.
                      f.used_instruments[2] = Instrument{"TK;310", "12;3"};
                  })},
        FieldCase{"a model holding the separator is split at its first one",
                  "used_instruments",
                  {"0;A:_:B:_:C"},
                  with([](ReportForm& f) {
                      // The split is at the first ":_:", so "B:_:C" becomes the serial.
                      f.used_instruments[0] = Instrument{"A", "B:_:C"};
                  })},
        FieldCase{"an index that is not a number changes nothing",
                  "type_of_equipment",
                  {"x;true", "-1;true", "+1;true", " 1;true", ";true"},
                  ReportForm{}},
        FieldCase{
            "a value without a semicolon changes nothing", "results", {"1", ""}, ReportForm{}},
        FieldCase{"a boolean group with a second semicolon changes nothing",
                  "results",
                  {"1;true;x"},
                  ReportForm{}},
        FieldCase{"an index beyond the group changes nothing",
                  "type_of_equipment",
                  {"2;true", "18446744073709551616;true"},
                  ReportForm{}},
        FieldCase{"an instrument index beyond the group changes nothing",
                  "used_instruments",
                  {"3;a:_:b"},
                  ReportForm{}}),
    [](const auto& info) { return tvk310_exporter::test::case_name(info.param.what); });

// The misspelled name must throw logic_error with the name in its message, and the form must stay
// default.
TEST_F(ReportFormStore, AnUnknownFieldNameIsAProgrammingError) {
    ReportForm form;
    try {
        set_form_field(form, "client_adress", "x");
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Unknown field name: client_adress");
    }
    EXPECT_EQ(form, ReportForm{});
}

// Without a stored key, store_report_form returns false, and set_form_field also stores nothing.
TEST_F(ReportFormStore, StoreReportFormOnAnEmptyStoreStoresNothing) {
    ReportForm form;
    form.notes = "x";
    EXPECT_FALSE(store_report_form(form));
    EXPECT_FALSE(REPORT_FORM().get().has_value());
    set_form_field(form, "notes", "y");
    EXPECT_FALSE(REPORT_FORM().get().has_value());
}

// After the store holds a key, each set_form_field call stores the whole form under that same key.
// This happens even when the value itself is ignored, as the "x;true" index is.
TEST_F(ReportFormStore, EveryFieldChangeReplacesTheStoredFormUnderItsKey) {
    REPORT_FORM().set(std::pair{FormKey{"1", "A"}, ReportForm{}});
    ReportForm form;
    set_form_field(form, "order_number", "42");
    set_form_field(form, "results", "x;true");  // ignored, still stored
    auto stored = REPORT_FORM().get();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->first, (FormKey{"1", "A"}));
    EXPECT_EQ(stored->second.order_number, "42");
}

// Shared by limit_lines and join_lines_past; max is the number of lines to keep.
struct LinesCase {
    std::string text;
    std::uint64_t max;
    std::string expected;
};

// limit_lines keeps the first max lines, turns CR LF into LF and drops line breaks at the end. A
// lone CR is no break. With max 0 the result is empty, and the largest max must not overflow.
// Trace: "a\r\nb\r\nc\r\n" with 2 gives "a\nb".
TEST(LimitLines, Cases) {
    const std::vector<LinesCase> cases = {
        {"a\nb\nc", 2, "a\nb"},
        {"a\nb\n", 3, "a\nb"},
        {"a\r\nb\r\nc", 3, "a\nb\nc"},
        {"a\r\nb\r\nc\r\n", 2, "a\nb"},
        {"", 3, ""},
        {"\n", 3, ""},
        {"a\n\nb", 3, "a\n\nb"},
        {"a\rb\r", 3, "a\rb\r"},  // a lone CR is no line break
        {"a\nb", 0, ""},
        {"x\ny", std::numeric_limits<std::uint64_t>::max(), "x\ny"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(limit_lines(c.text, c.max), c.expected) << "text: " << c.text << " max " << c.max;
}

// Every character stays; only the breaks past the kept lines become ", ", and an empty line
// past them adds nothing.
TEST(JoinLinesPast, Cases) {
    // Trace: "1\n2\n3\n4\n5" with 3 keeps the first two breaks and turns each later break into ",
    // ", giving "1\n2\n3, 4, 5". Unlike limit_lines, a lone CR and U+2029 count as breaks here.
    // Kept breaks keep their bytes, and breaks at the end are dropped.
    const std::vector<LinesCase> cases = {
        {"a\nb\nc", 3, "a\nb\nc"},
        {"12345 Brno\nLine two\nLine three\nLine four", 3,
         "12345 Brno\nLine two\nLine three, Line four"},
        {"1\n2\n3\n4\n5", 3, "1\n2\n3, 4, 5"},
        {"a\nb\nc\n", 3, "a\nb\nc"},  // Enter at the end of the third line
        {"a\nb\nc\n\nd\n\n", 3, "a\nb\nc, d"},
        {"a\nb\n\nd", 3, "a\nb\n, d"},                        // joined to an empty third line
        {"a\r\nb\r\nc\r\nd\r\ne", 3, "a\r\nb\r\nc, d, e"},    // kept breaks stay as they are
        {"a\rb\rc\rd", 3, "a\rb\rc, d"},                      // a lone CR breaks a line in GTK
        {"a\u2029b\u2029c\u2029d", 3, "a\u2029b\u2029c, d"},  // so does the paragraph separator
        {"\n\n\n\n", 3, "\n\n"},
        {"x\ny", 1, "x, y"},
        {"", 3, ""},
        {"Žluťoučký\nkůň\núpěl\nďábelské ódy", 3, "Žluťoučký\nkůň\núpěl, ďábelské ódy"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(join_lines_past(c.text, c.max), c.expected) << "text: " << c.text;
}

// A three-line box typed into as the keys do it: a text is typed or pasted at the cursor, "<-"
// moves the cursor back one character and "BS" deletes the one before it; after each key the box
// folds its lines as the window does.
struct TypedCase {
    // Each key is a text inserted at the cursor, or one of the two editing keys "<-" and "BS".
    std::vector<std::string> keys;
    std::string shown;
    // The byte offset expected after the last key.
    std::size_t cursor;  // bytes
    // What limit_lines keeps of the shown text with three lines.
    std::string stored;
};

TEST(FoldLinesPast, KeysTypedIntoAThreeLineBox) {
    const std::vector<TypedCase> cases = {
        // Enter at the end of the third line changes nothing: Backspace then takes the C, and
        // what is typed goes on the third line.
        {{"A", "\n", "B", "\n", "C", "\n", "\n", "BS"}, "A\nB\n", 4, "A\nB"},
        {{"A", "\n", "B", "\n", "C", "\n"}, "A\nB\nC", 5, "A\nB\nC"},
        {{"A", "\n", "B", "\n", "C", "\n", "D"}, "A\nB\nCD", 6, "A\nB\nCD"},
        {{"A", "\n", "B", "\n", "C", "\n", "\n", "D"}, "A\nB\nCD", 6, "A\nB\nCD"},
        {{"A", "\n", "B", "\n", "C", "\n", "D", "\n", "E"}, "A\nB\nCDE", 7, "A\nB\nCDE"},
        // Enter inside the third line: the cursor stays before the text it split off.
        {{"A", "\n", "B", "\n", "CD", "<-", "\n", "X"}, "A\nB\nC, XD", 8, "A\nB\nC, XD"},
        {{"A\nB\nC\n\n\n"}, "A\nB\nC", 5, "A\nB\nC"},  // pasted
        {{"A\r\nB\r\nC\r\n"}, "A\r\nB\r\nC", 7, "A\nB\nC"},
        {{"A\nB\nC\nD\n\nE\n"}, "A\nB\nC, D, E", 11, "A\nB\nC, D, E"},
        {{"\n", "\n", "\n", "\n"}, "\n\n", 2, "\n"},
        {{"A", "\n", "B", "\n", "\n", "D"}, "A\nB\nD", 5, "A\nB\nD"},
    };
    // Replays each case's keys on an empty box, then compares the text, the cursor and the stored
    // lines.
    for (const auto& c : cases) {
        std::string text;
        std::size_t cursor = 0;
        std::string keys;
        for (const auto& key : c.keys) {
            keys += "[" + key + "]";
            if (key == "<-" || key == "BS") {
                std::size_t before = cursor;
                // Steps back over UTF-8 continuation bytes (10xxxxxx), so the cursor lands on the
                // first byte of a character.
                while (before > 0)  // back over one whole UTF-8 character
                    if ((static_cast<unsigned char>(text[--before]) & 0xC0) != 0x80) break;
                if (key == "BS") text.erase(before, cursor - before);
                cursor = before;
                // A cursor move skips the fold, since the text did not change.
                if (key == "<-") continue;  // moving the cursor changes no text
            } else {
                text.insert(cursor, key);
                cursor += key.size();
            }
            // When fold_lines_past returns a value, both the text and the cursor are replaced;
            // with no value, both stay. Trace: after "A\nB\nCD", "<-" puts the cursor at 5. Enter
            // inserts "\n", which folds to "A\nB\nC, D" with the cursor at 7. X then gives
            // "A\nB\nC, XD" with the cursor at 8.
            if (auto folded = fold_lines_past(text, cursor, 3)) {
                text = folded->text;
                cursor = folded->cursor;
            }
        }
        EXPECT_EQ(text, c.shown) << keys;
        EXPECT_EQ(cursor, c.cursor) << keys;
        EXPECT_EQ(limit_lines(text, 3), c.stored) << keys;
    }
}

// expected is empty when report_number gives no number.
struct NumberCase {
    const char* zone;
    std::int64_t seconds;
    std::optional<std::string> expected;
};

TEST(ReportNumber, LocalTimeOfTheLastMeasurement) {
    // A POSIX TZ rule with a one-hour winter offset and a two-hour summer offset.
    const char* prague = "CET-1CEST,M3.5.0,M10.5.0/3";
    // The number is day, month, two-digit year, hour, minute and second in the set zone. Trace:
    // 1709820309 in UTC is 14:05:09 on 7 March 2024, giving "070324140509". A year that is not
    // four digits, and both ends of int64, give no number.
    const std::vector<NumberCase> cases = {
        {"UTC0", 1709820309, "070324140509"},  // 14:05:09, 7 March 2024
        {"UTC0", 946684799, "311299235959"},   // 23:59:59, 31 December 1999
        {prague, 946681199, "311299235959"},   // the same local time one hour earlier in UTC
        {prague, 946684799, "010100005959"},   // already 2000 there
        {prague, 1719835200, "010724140000"},  // summer time: UTC+2
        {prague, 1705320000, "150124130000"},  // winter time: UTC+1
        {"UTC0", -61996320000, std::nullopt},  // the year 5 has one digit
        {"UTC0", std::numeric_limits<std::int64_t>::max(), std::nullopt},
        {"UTC0", std::numeric_limits<std::int64_t>::min(), std::nullopt},
    };
    for (const auto& c : cases) {
        // Each case runs under its own zone before report_number reads the local time.
        ScopedZone zone(c.zone);
        EXPECT_EQ(report_number(c.seconds), c.expected) << c.zone << " " << c.seconds;
    }
}

// Builds an auto test with one step that holds one measurement per time, in the given order. The
// code and name form the key its form is kept under.
models::autos::AutoWrapper measured(std::vector<std::int64_t> times, std::string code = "7",
                                    std::string name = "Machine test") {
    models::autos::AutoWrapper wrapper;
    wrapper.auto_.code = std::move(code);
    wrapper.auto_.name = std::move(name);
    models::autos::StepHolder step;
    for (auto t : times) {
        models::autos::MeasurementHolder m;
        m.measurement.date_time = t;
        step.step.measurement.push_back(m);
    }
    wrapper.auto_.step_holder.push_back(step);
    return wrapper;
}

models::clients::Client client(std::string code, std::string name) {
    models::clients::Client c;
    c.code = std::move(code);
    c.name = std::move(name);
    return c;
}

// Every test here runs in the Prague zone, with a clock fixed at 1709854200. In local time that is
// already 8 March 2024, the date expected in the forms.
class FillReportDefaults : public CleanState {
  protected:
    ScopedZone zone_{"CET-1CEST,M3.5.0,M10.5.0/3"};
    FillReportDefaults() {
        // 23:30 UTC on 7 March 2024 is already the 8th in local time.
        clock_.set_seconds(1709854200);
    }
    ::tvk310_exporter::test::FixedClock clock_;
};

// Trace: the times 946596600 and 946683000 are 23:30 UTC on 30 and 31 December 1999. The start and
// end dates come from them in UTC. The report number uses the last time in local time, 00:30:00 on
// 1 January 2000, giving "010100003000". The tester name "TK 310 - 2231" splits at " - " into
// model and serial. Standard 0 stays because it is checked with text, and standard 1 gets its
// default.
TEST_F(FillReportDefaults, FillsFromMeasurementsTesterClientAndToday) {
    state::SELECTED_SERIAL().set(state::QzSerialInfo{"TK 310 - 2231", "COM3"});
    ReportForm form;
    form.test_in_accordance_with[0] = {true, "IEC 61010"};
    // 31 December 1999 23:30 UTC (00:30 local on 1 January) and a day earlier.
    fill_report_defaults(form, client("12", "ACME"), measured({946596600, 946683000}), clock_);
    ReportForm expected;
    expected.start_of_testing = "30.12.1999";  // the date texts are UTC
    expected.end_of_testing = "31.12.1999";
    expected.report_number = "010100003000";  // the report number is local
    expected.used_instruments[0] = Instrument{"TK 310", "2231"};
    expected.date = "08.03.2024";
    expected.test_in_accordance_with[0] = {true, "IEC 61010"};
    expected.test_in_accordance_with[1] = {false, "EN 61439-1"};
    expected.client_code = "12";
    expected.client_name = "ACME";
    EXPECT_EQ(form, expected);
}

// With no measurements the date texts and report number stay empty. Neither no tester nor
// "TK310-2231", which has no " - ", sets instrument 0. A standard checked with empty text goes
// back to its unchecked default.
TEST_F(FillReportDefaults, WithoutMeasurementsOrTesterThoseFieldsStay) {
    for (const auto& tester : {std::optional<state::QzSerialInfo>(),
                               std::optional<state::QzSerialInfo>({"TK310-2231", "COM1"})}) {
        state::SELECTED_SERIAL().set(tester);
        ReportForm form;
        form.test_in_accordance_with[0] = {true, ""};  // checked without text: reset
        fill_report_defaults(form, client("", ""), measured({}), clock_);
        ReportForm expected;
        expected.date = "08.03.2024";
        expected.test_in_accordance_with[0] = {false, "EN 60204-1"};
        expected.test_in_accordance_with[1] = {false, "EN 61439-1"};
        EXPECT_EQ(form, expected) << (tester ? tester->name : "no tester");
    }
}

// With two " - " in the name, only the first two pieces are kept as model and serial.
TEST_F(FillReportDefaults, ATesterNameWithMoreDashesGivesTheFirstTwoPieces) {
    state::SELECTED_SERIAL().set(state::QzSerialInfo{"TK - 310 - 2231", "COM1"});
    ReportForm form;
    fill_report_defaults(form, client("", ""), measured({}), clock_);
    EXPECT_EQ(form.used_instruments[0], (Instrument{"TK", "310"}));
}

// Even though the last time is a usable one, this first time leaves the start, end and report
// number all empty.
TEST_F(FillReportDefaults, AnUnsetFirstMeasurementLeavesTheDatesAndNumber) {
    ReportForm form;
    fill_report_defaults(form, client("", ""), measured({1240428288, 1709820309}), clock_);
    EXPECT_EQ(form.start_of_testing, "");
    EXPECT_EQ(form.end_of_testing, "");
    EXPECT_EQ(form.report_number, "");
}

// Trace: 1709820309 is 15:05:09 in Prague winter time, giving "070324150509". The preferences fill
// the contractor and client texts of a new form. The second auto test's code and name would join
// to the same text as the first's, yet it gets a new form.
TEST_F(FillReportDefaults, OpeningAFormKeysItByCodeAndName) {
    REPORT_PREFERENCES().set({"Contractor", "Engineer", std::nullopt});
    CLIENT_PREFERENCES().set({"Client street", "Mr. Client", std::nullopt});

    ReportForm first =
        open_report_form(measured({1709820309}, "12", "3"), client("1", "C"), clock_);
    EXPECT_EQ(first.report_number, "070324150509");
    EXPECT_EQ(first.contractor_address, "Contractor");
    EXPECT_EQ(first.client, "Client street");
    set_form_field(first, "order_number", "A-1");

    // Joined, "1" + "23" would be the same text as "12" + "3".
    ReportForm second =
        open_report_form(measured({946684799}, "1", "23"), client("1", "C"), clock_);
    EXPECT_EQ(second.report_number, "010100005959");
    EXPECT_EQ(second.order_number, "");

    // The same auto test again gets its form as last edited, not a new one.
    set_form_field(second, "order_number", "B-2");
    REPORT_PREFERENCES().set({"Other", "Other", std::nullopt});
    // Reopening returns the stored form unchanged. The newer preferences and the other client do
    // not touch it.
    ReportForm again = open_report_form(measured({946684799}, "1", "23"), client("9", "Z"), clock_);
    EXPECT_EQ(again, second);
    EXPECT_EQ(again.contractor_address, "Contractor");
}

// Two forms are kept side by side. REPORT_FORM holds the form of whichever auto test was opened
// last.
TEST_F(FillReportDefaults, EachAutoTestKeepsItsFormWhileOthersAreOpened) {
    REPORT_PREFERENCES().set({"Contractor", "Engineer", std::nullopt});
    const auto a = measured({1709820309}, "101", "Press");
    const auto b = measured({946684799}, "102", "Lathe");
    ReportForm first = open_report_form(a, client("1", "C"), clock_);
    set_form_field(first, "order_number", "A-1");
    set_form_field(first, "description", "Main cabinet");
    set_form_field(first, "notes", "Door seal worn");

    ReportForm second = open_report_form(b, client("1", "C"), clock_);
    EXPECT_EQ(second.order_number, "");
    set_form_field(second, "order_number", "B-2");

    // Back to the first: its edits, and nothing of the second's; the preferences changed
    // meanwhile are not applied again to either.
    REPORT_PREFERENCES().set({"Other", "Other", std::nullopt});
    ReportForm again = open_report_form(a, client("9", "Z"), clock_);
    EXPECT_EQ(again, first);
    EXPECT_EQ(REPORT_FORM().get()->first, form_key(a.auto_));
    EXPECT_EQ(open_report_form(b, client("9", "Z"), clock_), second);
    EXPECT_EQ(open_report_form(a, client("9", "Z"), clock_), first);

    // Forgetting empties the store and the kept forms: a new form from the preferences.
    forget_report_forms();
    EXPECT_FALSE(REPORT_FORM().get().has_value());
    const ReportForm fresh = open_report_form(b, client("1", "C"), clock_);
    EXPECT_EQ(fresh.order_number, "");
    EXPECT_EQ(fresh.contractor_address, "Other");
}

// Empty code and name still make a key, {"", ""}. The store then holds it with the new form, which
// is not mistaken for an empty store.
TEST_F(FillReportDefaults, AnEmptyStoreIsNoFormEvenForAnEmptyKey) {
    REPORT_PREFERENCES().set({"Contractor", "Engineer", std::nullopt});
    CLIENT_PREFERENCES().set({"Client street", "Mr. Client", std::nullopt});
    ReportForm form = open_report_form(measured({1709820309}, "", ""), client("5", "E"), clock_);
    EXPECT_EQ(form.contractor_contact_details, "Engineer");
    EXPECT_EQ(form.client_representative, "Mr. Client");
    EXPECT_EQ(form.client_code, "5");
    EXPECT_EQ(form.date, "08.03.2024");
    auto stored = REPORT_FORM().get();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->first, (FormKey{"", ""}));
    EXPECT_EQ(stored->second, form);
}

// The two apply_ functions copy only the two texts. The logo name and imported_from are not
// copied, and other form fields stay as they were.
TEST(ApplyPreferences, CopyOnlyTheirTwoTexts) {
    ReportForm form;
    form.client = "kept";
    form = apply_report_preferences(std::move(form), {"A", "B", "logo.jpg"});
    EXPECT_EQ(form.contractor_address, "A");
    EXPECT_EQ(form.contractor_contact_details, "B");
    EXPECT_EQ(form.client, "kept");
    form = apply_client_preferences(std::move(form), {"C", "D", "x.cprefs"});
    ReportForm expected;
    expected.contractor_address = "A";
    expected.contractor_contact_details = "B";
    expected.client = "C";
    expected.client_representative = "D";
    EXPECT_EQ(form, expected);
}

}  // namespace
}  // namespace tvk310_exporter::report
