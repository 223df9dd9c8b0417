// The display texts that the row constructors store, with a pinned translation set.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/convert_support.hpp"
#include "glib/auto_details_row.hpp"
#include "glib/auto_row.hpp"
#include "glib/environment_row.hpp"
#include "glib/measurement_limit.hpp"
#include "glib/measurement_result.hpp"
#include "glib/measurement_setting.hpp"
#include "glib/position.hpp"
#include "glib/step_row.hpp"
#include "lang/lookup.hpp"
#include "lang/text.hpp"
#include "support/markup.hpp"

namespace tvk310_exporter::glib {
namespace {

using test::plain_text;

// Every text property of the row, by name.
std::vector<std::pair<std::string, std::string>> texts_of(const RowObject& row) {
    // Properties are listed from the instance's own class and filtered to strings. Only the array
    // is freed, because the specs belong to the class.
    std::vector<std::pair<std::string, std::string>> out;
    guint n = 0;
    GParamSpec** specs = g_object_class_list_properties(G_OBJECT_GET_CLASS(row.gobj()), &n);
    for (guint i = 0; i < n; ++i)
        if (specs[i]->value_type == G_TYPE_STRING)
            out.emplace_back(specs[i]->name, row.get_text(specs[i]->name));
    g_free(specs);
    return out;
}

// Each test starts from a fixed translation set, so lookups through lang::tr give the English
// shown here. "STATE" maps to a text already in markup form, with an escaped ampersand.
class RowTexts : public ::testing::Test {
  protected:
    void SetUp() override {
        test::pin_translations({
            {"DEFAULT_CLIENT", "Default client"},
            {"MEMORY_CODE", "Memory code"},
            {"OK_RES", "Passed"},
            {"NOT_OK_RES", "Failed"},
            {"NOT_JUDGED", "Not judged"},
            {"DURATION", "Duration"},
            {"EVAL_ENABLED", "Evaluated"},
            {"STATE", "State &amp; more"},
        });
    }
    static std::string not_specified() { return lang::tr("NOT_SPECIFIED"); }
};

// Without a machine, w.machine is never assigned, and the machine, site and location texts come
// out as "Not specified" (see the first test below).
models::autos::AutoWrapper auto_wrapper(bool with_machine) {
    models::autos::AutoWrapper w;
    w.auto_.code = "12";
    w.auto_.name = "Press line";
    w.auto_.standard = "EN 60204-1";
    if (with_machine) {
        models::clients::Device d;
        d.code = "M-1";
        d.name = "Press";
        d.site = {"S1", "Hall"};
        d.location = {"Bay 3"};
        w.machine = d;
    }
    return w;
}

TEST_F(RowTexts, AutoRowWithAndWithoutMachine) {
    auto row = AutoRowObject::from_wrapper(auto_wrapper(false));
    EXPECT_EQ(row->get_text("code"), "12");
    EXPECT_EQ(row->get_text("name"), "Press line");
    for (const char* p : {"machinecode", "sitecode", "sitename", "location", "machinename"})
        EXPECT_EQ(row->get_text(p), "Not specified") << p;
    EXPECT_EQ(row->get_text("standard"), "EN 60204-1");
    // The wrapper built here adds nothing to count, so counts shows three zeros joined by slashes.
    EXPECT_EQ(row->get_text("counts"), "0/0/0");

    row = AutoRowObject::from_wrapper(auto_wrapper(true));
    EXPECT_EQ(row->get_text("machinecode"), "M-1");
    EXPECT_EQ(row->get_text("sitecode"), "S1");
    EXPECT_EQ(row->get_text("sitename"), "Hall");
    EXPECT_EQ(row->get_text("location"), "Bay 3");
    EXPECT_EQ(row->get_text("machinename"), "Press");
}

TEST_F(RowTexts, EmptyStandardIsTheTranslationOfTheTranslatedStandIn) {
    auto row = AutoRowObject::create("", "", "", "", "", "", "", "", "");
    EXPECT_EQ(row->get_text("code"), "Not specified");
    EXPECT_EQ(row->get_text("counts"), "Not specified");
    EXPECT_EQ(row->get_text("standard"), lang::tr("Not specified"));
    EXPECT_NE(row->get_text("standard"), "Not specified");
}

// The status is the converted outcome, a display text: shown as it is, never looked up again
// (German "Bestanden" came back as "BESTANDEN").
TEST_F(RowTexts, StepStatusColouredByThePassFlag) {
    // The state holds, in this order, the timestamp, the measurement value and an optional pass
    // flag. The status text is coloured green for true, red for false and left plain for nullopt.
    const StepRowState passed{"01.01.2024", 3, true};
    // The arguments are id, standard, function, status, index, state and hash, as the checks below
    // show.
    auto row = StepRowObject::create("1.2", "EN 60204-1", "RPE", "Passed", 7, passed, 99);
    EXPECT_EQ(row->get_text("status"), "<span foreground=\"#137B03\">Passed</span>");
    EXPECT_EQ(row->get_text("id"), "1.2");
    EXPECT_EQ(row->get_text("function"), "RPE");
    EXPECT_EQ(row->get_text("measurementTimestamp"), "01.01.2024");
    EXPECT_EQ(row->get_uint64("index"), 7u);
    EXPECT_EQ(row->get_int64("measurement"), 3);
    EXPECT_EQ(row->get_uint64("hash"), 99u);

    row = StepRowObject::create("1", "", "RPE", "Failed", 0, {"", 0, false}, 0);
    EXPECT_EQ(row->get_text("status"), "<span foreground=\"#C01C28\">Failed</span>");
    row = StepRowObject::create("1", "", "RPE", "Not judged", 0, {"", 0, std::nullopt}, 0);
    EXPECT_EQ(row->get_text("status"), "Not judged");
    row = StepRowObject::create("1", "", "RPE", "Bestanden", 0, passed, 0);
    EXPECT_EQ(row->get_text("status"), "<span foreground=\"#137B03\">Bestanden</span>");
    // The pinned key OK_RES is shown literally, which proves that the status text is never
    // translated.
    row = StepRowObject::create("1", "", "RPE", "OK_RES", 0, {"", 0, std::nullopt}, 0);
    EXPECT_EQ(row->get_text("status"), "OK_RES");
}

// from_measurement takes the id from its first argument and the name as the function, with its
// markup kept. The status shows the outcome in green, and the numeric properties stay zero.
TEST_F(RowTexts, SelectedStepRowFromItsMeasurement) {
    convert::Measurement step;
    step.standard = "EN 60204-1";
    step.name = "R<small>PE</small>";
    step.outcome = "Passed";
    step.state = "OK_RES";
    step.measurement_timestamp = "02.02.2024 10:00:00";
    auto row = StepRowObject::from_measurement("4", step);
    EXPECT_EQ(row->get_text("id"), "4");
    EXPECT_EQ(row->get_text("function"), "R<small>PE</small>");
    EXPECT_EQ(row->get_text("status"), "<span foreground=\"#137B03\">Passed</span>");
    EXPECT_EQ(row->get_text("measurementTimestamp"), "02.02.2024 10:00:00");
    EXPECT_EQ(row->get_uint64("index"), 0u);
    EXPECT_EQ(row->get_int64("measurement"), 0);
    EXPECT_EQ(row->get_uint64("hash"), 0u);
}

// One result-text case: a label for the trace, the inputs to MeasurementResultRowObject::create,
// and the expected result text.
struct ResultCase {
    const char* what;
    std::string function, name, state, result, unit, colour;
    std::string expected;
};

TEST_F(RowTexts, SubResultValues) {
    // A unit with a slash puts its second part in small print: "kV/DC" gives
    // "kV<small>DC</small>". NO_RESULT with a unit replaces the value with dots, and an empty
    // result becomes "Not specified". A DURATION of the listed function RCD is rounded to two
    // decimals, so 0.456 gives 0.46 and the exact tie 0.125 goes to the even 0.12. An unlisted
    // function gives "0 s", and a value that is no number is kept with the unit appended.
    const std::vector<ResultCase> cases = {
        {"small unit", "RPE", "R", "OK_RES", "1.5", "kV/DC", "", "1.5 kV<small>DC</small>"},
        {"plain unit", "RPE", "R", "OK_RES", "1.5", "mA", "", "1.5 mA"},
        {"all listed units", "RPE", "R", "", "2", "% of U/TEST NOM", "",
         "2 % of U<small>TEST NOM</small>"},
        {"no result", "RPE", "R", "NO_RESULT", "9.9", "s", "", ". . . . s"},
        // Unitless results were translated by the conversion: shown as they are.
        {"no result, no unit", "RPE", "R", "NO_RESULT", "Passed", "", "", "Passed"},
        {"no unit, a key", "RPE", "R", "", "OK_RES", "", "", "OK_RES"},
        {"no unit", "RPE", "R", "", "\"free\" text", "", "", "&quot;free&quot; text"},
        {"empty result", "RPE", "R", "", "", "V", "", "Not specified"},
        {"duration", "RCD", "DURATION", "", "0.456", "s", "", "0.46 s"},
        {"duration of an unlisted function", "XYZ", "DURATION", "", "0.456", "s", "", "0 s"},
        {"duration tie to even", "RCD", "DURATION", "", "0.125", "s", "", "0.12 s"},
        {"duration that is no number", "RCD", "DURATION", "", "n/a ms", "s", "", "n/a ms s"},
        {"coloured", "RPE", "R", "", "230", "V/AC", "#137B03",
         "<span foreground=\"#137B03\">230 V<small>AC</small></span>"},
        {"markup in the result", "RPE", "R", "", "<1 & 2>", "V", "", "&lt;1 &amp; 2&gt; V"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        convert::Measure m;
        m.name = c.name;
        m.raw_name = c.name;
        m.state = c.state;
        m.result = c.result;
        m.unit = c.unit;
        m.outcome = c.state;
        m.outcome_colour = c.colour;
        // A negative limit number checks that limitNr carries the signed value unchanged.
        m.limit_number = -3;
        // Set to true so that the isMain check below shows the flag does not come from the
        // measure.
        m.is_main = true;
        auto row = MeasurementResultRowObject::create(c.function, m);
        EXPECT_EQ(row->get_text("result"), c.expected);
        // plain_text gives a value only when the text parses as markup, so every expected result
        // must be valid markup as well as the right text.
        EXPECT_TRUE(plain_text(row->get_text("result")));
        EXPECT_EQ(row->get_int("limitNr"), -3);
        // Never given by the constructor.
        EXPECT_EQ(row->get_text("unit"), "");
        EXPECT_FALSE(row->get_bool("isMain"));
    }
}

// Name and outcome come translated from the conversion and are not looked up again.
TEST_F(RowTexts, SubResultNameAndState) {
    // A colon is appended to the name, and neither the name nor the outcome is looked up again,
    // even when they match pinned keys.
    convert::Measure m;
    m.name = "Duration";
    m.outcome = "Passed";
    auto row = MeasurementResultRowObject::create("RCD", m);
    EXPECT_EQ(row->get_text("name"), "Duration:");
    EXPECT_EQ(row->get_text("state"), "Passed");
    m.name = "DURATION";
    m.outcome = "OK_RES";
    row = MeasurementResultRowObject::create("RCD", m);
    EXPECT_EQ(row->get_text("name"), "DURATION:");
    EXPECT_EQ(row->get_text("state"), "OK_RES");
    m.name = "Pr\u00fcfstrom";
    m.outcome = "";
    row = MeasurementResultRowObject::create("RCD", m);
    EXPECT_EQ(row->get_text("name"), "Pr\u00fcfstrom:");
    EXPECT_EQ(row->get_text("state"), "");
}

TEST_F(RowTexts, ParameterRowsWithAndWithoutColour) {
    // With a colour, name and value are each wrapped in their own span, and the name's colon sits
    // inside its span.
    auto row = MeasurementSettingRowObject::create("TIMER", "5 s", "#666666");
    EXPECT_EQ(row->get_text("name"), "<span foreground=\"#666666\">TIMER:</span>");
    EXPECT_EQ(row->get_text("value"), "<span foreground=\"#666666\">5 s</span>");
    // Without a colour there is no span, and markup already in the name is kept rather than
    // escaped.
    row = MeasurementSettingRowObject::create("U<small>nom</small>", "230 V", "");
    EXPECT_EQ(row->get_text("name"), "U<small>nom</small>:");
    EXPECT_EQ(row->get_text("value"), "230 V");
    // An instruction that does not parse as markup is shown as written, colour kept.
    row = MeasurementSettingRowObject::create("INSTRUCTION", "PE < 0.3 \u03a9", "#666666");
    EXPECT_EQ(row->get_text("value"), "<span foreground=\"#666666\">PE &lt; 0.3 \u03a9</span>");
    row = MeasurementSettingRowObject::create("INSTRUCTION", "PE < 0.3 \u03a9", "");
    EXPECT_EQ(plain_text(row->get_text("value")), "PE < 0.3 \u03a9");
}

TEST_F(RowTexts, LimitRows) {
    convert::Limit limit;
    limit.number = 4;
    limit.name = "Umin: L-N";
    // The backslash-slash pairs around "x" in the value turn into small print.
    limit.value = "0.2...10 \\/x\\/";
    // The enabled text is a key and is translated through the pinned set.
    limit.enabled = "EVAL_ENABLED";
    // The remarks are escaped fully, apostrophes included.
    limit.remarks = "a<b & \"c\" 'd'>";
    auto row = MeasurementLimitRowObject::create(limit);
    EXPECT_EQ(row->get_text("name"), "Umin: L-N");
    EXPECT_EQ(row->get_text("value"), "0.2...10 <small>x</small>");
    EXPECT_EQ(row->get_text("enabled"), "Evaluated");
    EXPECT_EQ(row->get_text("remarks"), "a&lt;b &amp; &quot;c&quot; &#x27;d&#x27;&gt;");
    EXPECT_EQ(row->get_uint("number"), 4u);
    // The multiplier is 0 here; the limit does not supply one.
    EXPECT_EQ(row->get_int("multiplier"), 0);

    // A colon is appended only when the name has none: "Umin: L-N" stays as it is, while "Umin"
    // gets one.
    limit.name = "Umin";
    limit.value = "a < b";
    row = MeasurementLimitRowObject::create(limit);
    EXPECT_EQ(row->get_text("name"), "Umin:");
    // The lone "<" cannot parse, so the value is stored escaped.
    EXPECT_EQ(row->get_text("value"), "a &lt; b");

    // The unescaped ampersand would not parse: it is stored escaped and shows "A & B".
    limit.value = "A & B";
    row = MeasurementLimitRowObject::create(limit);
    EXPECT_EQ(row->get_text("value"), "A &amp; B");
    EXPECT_EQ(plain_text(row->get_text("value")), "A & B");
    // Small print written as tags survives.
    limit.value = "<small>x</small> & y";
    row = MeasurementLimitRowObject::create(limit);
    EXPECT_EQ(row->get_text("value"), "<small>x</small> &amp; y");
}

TEST_F(RowTexts, InformationRows) {
    // Unlike step and result rows, information rows look up both key and value: MEMORY_CODE
    // becomes "Memory code:" and OK_RES becomes "Passed".
    auto row = AutoDetailsRowObject::create("MEMORY_CODE", "OK_RES");
    EXPECT_EQ(row->get_text("name"), "Memory code:");
    EXPECT_EQ(row->get_text("value"), "Passed");
    // No translation: shown as written, quotes dropped.
    row = AutoDetailsRowObject::create("\"Odd key\"", "say \"hi\" & <go>");
    EXPECT_EQ(row->get_text("name"), "Odd key:");
    EXPECT_EQ(row->get_text("value"), "say hi &amp; &lt;go&gt;");
    // A translation in markup form stays markup.
    row = AutoDetailsRowObject::create("STATE", "STATE");
    EXPECT_EQ(row->get_text("name"), "State &amp; more:");
    EXPECT_EQ(row->get_text("value"), "State &amp; more");
    // The third argument keeps the value as markup, so the small-print tags survive.
    row = AutoDetailsRowObject::create("ADDITIONAL_INFORMATION", "a<small>b</small>", true);
    EXPECT_EQ(row->get_text("value"), "a<small>b</small>");
}

TEST_F(RowTexts, EnvironmentAndPositionRows) {
    // The name gets a colon and keeps its markup, while the value is escaped.
    auto env = EnvironmentRowObject::create("Frequency", "50 Hz");
    EXPECT_EQ(env->get_text("name"), "Frequency:");
    EXPECT_EQ(env->get_text("value"), "50 Hz");
    env = EnvironmentRowObject::create("U<small>nom</small>", "a & b");
    EXPECT_EQ(env->get_text("name"), "U<small>nom</small>:");
    EXPECT_EQ(env->get_text("value"), "a &amp; b");

    auto pos = PositionRowObject::create("", "Sub", "", "TP <1>");
    EXPECT_EQ(pos->get_text("mainPanel"), "Not specified");
    EXPECT_EQ(pos->get_text("subPanel"), "Sub");
    EXPECT_EQ(pos->get_text("controlPanel"), "Not specified");
    EXPECT_EQ(pos->get_text("testPoint"), "TP &lt;1&gt;");
}

// Tester and file texts with markup characters: every text property parses, and what it shows is
// the text as written.
TEST_F(RowTexts, TesterTextsWithMarkupCharactersShowAsWritten) {
    const std::string client = "Smith & Sons <b>\"5\"</b>";
    const std::string site = "Hall <A&B>";
    const std::string machine = "Press \"X\" & <Y";
    models::autos::AutoWrapper w;
    w.auto_.code = "5 & 6";
    w.auto_.name = client;
    w.auto_.standard = "EN <1> & 2";
    models::clients::Device d;
    d.code = "M&1";
    d.name = machine;
    d.site = {"S<1>", site};
    // A literal "&amp;" must also show as written, which means it is stored escaped once more.
    d.location = {"Bay 'three' &amp;"};
    w.machine = d;
    auto row = AutoRowObject::from_wrapper(w);
    const std::vector<std::pair<const char*, std::string>> shown = {
        {"code", "5 & 6"},        {"name", client},   {"machinecode", "M&1"},
        {"sitecode", "S<1>"},     {"sitename", site}, {"location", "Bay 'three' &amp;"},
        {"machinename", machine},
    };
    // Each property, once parsed as markup, must show exactly the text written in the wrapper.
    for (const auto& [property, text] : shown)
        EXPECT_EQ(plain_text(row->get_text(property)), text) << property;

    // One row of each kind, with markup characters in every argument. Each string property of each
    // row must parse, including the unclosed "<small>".
    std::vector<Glib::RefPtr<RowObject>> rows = {
        row,
        PositionRowObject::create("Main & <1>", "\"Sub\"", "<b>", "&amp;"),
        AutoDetailsRowObject::create("MEMORY_CODE", client),
        EnvironmentRowObject::create("Name < 1", machine),
        MeasurementSettingRowObject::create("INSTRUCTION", "PE < 0.3 \u03a9 & \"x\"", "#666666"),
        MeasurementSettingRowObject::create("INSTRUCTION", "<small>only open", ""),
        StepRowObject::create("1 & 2", "A<B", "F & G", "<i>", 0, {"t < u", 0, true}, 0),
    };
    for (const auto& r : rows)
        for (const auto& [property, text] : texts_of(*r))
            EXPECT_TRUE(plain_text(text))
                << G_OBJECT_TYPE_NAME(r->gobj()) << " " << property << ": " << text;

    // The four texts come back as written: an entity or tag in the input is escaped, not
    // interpreted.
    auto pos = PositionRowObject::create("Main & <1>", "\"Sub\"", "<b>", "&amp;");
    EXPECT_EQ(plain_text(pos->get_text("mainPanel")), "Main & <1>");
    EXPECT_EQ(plain_text(pos->get_text("subPanel")), "\"Sub\"");
    EXPECT_EQ(plain_text(pos->get_text("controlPanel")), "<b>");
    EXPECT_EQ(plain_text(pos->get_text("testPoint")), "&amp;");
    auto detail = AutoDetailsRowObject::create("MEMORY_CODE", client);
    // As with the odd key earlier, double quotes are dropped from information values, while the
    // rest, tags included, shows as written.
    EXPECT_EQ(plain_text(detail->get_text("value")), "Smith & Sons <b>5</b>");  // quotes dropped
    auto setting = MeasurementSettingRowObject::create("INSTRUCTION", "<small>only open", "");
    // The unclosed tag fails to parse, so it is stored escaped and shows literally.
    EXPECT_EQ(plain_text(setting->get_text("value")), "<small>only open");
}

TEST_F(RowTexts, ControlCharactersAndLongTexts) {
    // A 20000-character text is stored whole, and the tab, the 0x01 byte and a valid multibyte
    // sequence pass through unchanged.
    const std::string long_text(20000, 'x');
    auto row = PositionRowObject::create(long_text,
                                         "a\tb\x01"
                                         "c",
                                         "\xc2\x85", "");
    EXPECT_EQ(row->get_text("mainPanel"), long_text);
    EXPECT_EQ(row->get_text("subPanel"),
              "a\tb\x01"
              "c");
    EXPECT_EQ(row->get_text("controlPanel"), "\xc2\x85");
    // Bytes that are no UTF-8 would make the whole cell empty: they show as U+FFFD.
    row = PositionRowObject::create("a\xff<b", "", "", "");
    // The "<" after the replaced byte is still escaped, so the parsed text shows it literally.
    EXPECT_EQ(plain_text(row->get_text("mainPanel")), "a\xef\xbf\xbd<b");
}

}  // namespace
}  // namespace tvk310_exporter::glib
