/*
 * Checks the formatting helpers of the conversion one by one: UTC date texts, the measurement date
 * range of an auto, overall result counts, colour markup, state judgement, JSON values as text,
 * limit texts and limit descriptions. The Format fixture sets a local time zone and a small
 * translation table once for the whole suite, and the expected strings rely on both. The helpers
 * measured, step_with and auto_with build an Auto from the inside out, and limit together with
 * with_parameters builds a Limit, so each case states only the fields it needs. Log output is
 * captured per case wherever a helper is expected to report errors.
 */
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "convert/format.hpp"
#include "convert/limits.hpp"
#include "lang/lookup.hpp"
#include "support/capture_sink.hpp"

namespace tvk310_exporter {
namespace {

using models::autos::Auto;
using models::autos::Limit;
using models::autos::Measurement;
using models::autos::Step;

// The setup runs once before the first test of the suite. Every case below relies on the texts it
// installs, such as Not specified and Not measured yet.
class Format : public ::testing::Test {
  protected:
    // setenv alone does not change the zone the C library uses; tzset makes it reread TZ before
    // any test formats a date.
    static void SetUpTestSuite() {
        // A far-off zone with daylight saving: UTC output must not move with it.
        ::setenv("TZ", "America/St_Johns", 1);
        ::tzset();
        // Texts are given in markup form, as X_Y shows: limit_text returns translated & key for
        // it, so the stored entity is turned back into plain text when a limit is shown.
        lang::set_translations_for_testing({
            {"NOT_SPECIFIED", "Not specified"},
            {"NOT_MEASURED_YET", "Not measured yet"},
            {"LIMIT_LENGTH", "Length"},
            {"LIMIT_MATERIAL", "Material"},
            {"LIMIT_SECTION", "Section"},
            {"LIMIT_TOLERANCE", "Tolerance"},
            {"TYPE", "Type"},
            {"MAINS_SYSTEM", "Mains system"},
            {"I_NOM", "I nom"},
            {"MATERIAL_CU", "Copper"},
            {"TYPE_B", "Type B"},
            {"TN_S", "TN-S"},
            {"X_Y", "translated &amp; key"},  // stored in markup form
        });
    }
};

// Builds a measurement at the given time with one result per (state, is_overall) pair, kept in the
// given order. With no pairs the measurement has no results.
Measurement measured(std::int64_t when, std::vector<std::pair<std::string, bool>> results = {}) {
    Measurement m;
    m.date_time = when;
    for (auto& [state, overall] : results) {
        models::autos::ResultHolder r;
        r.result.state = state;
        r.result.is_overall = overall;
        m.result.push_back(r);
    }
    return m;
}

// Wraps each measurement in its holder, keeping their order. The function is always RPE.
Step step_with(std::vector<Measurement> measurements) {
    Step s;
    s.function = "RPE";
    for (auto& m : measurements) s.measurement.push_back({std::move(m)});
    return s;
}

Auto auto_with(std::vector<Step> steps) {
    Auto a;
    for (auto& s : steps) a.step_holder.push_back({std::move(s)});
    return a;
}

// Both formatters are checked for each time, given in seconds since the epoch. The table pins the
// edge cases: negative times and years up to 9999 are formatted, 1240428288 gives Not specified in
// both while one second earlier is formatted, and -1 has a date-time text but Not specified as a
// date.
TEST_F(Format, DatesAreUtcWhateverTheLocalZone) {
    struct Case {
        std::int64_t t;
        const char* date_time;
        const char* date;
    };
    const Case cases[] = {
        {0, "01.01.1970 00:00:00", "01.01.1970"},
        {-1, "31.12.1969 23:59:59", "Not specified"},
        {1240428288, "Not specified", "Not specified"},
        {1240428287, "22.04.2009 19:24:47", "22.04.2009"},
        {1709622249, "05.03.2024 07:04:09", "05.03.2024"},
        {951782400, "29.02.2000 00:00:00", "29.02.2000"},
        {4102444799, "31.12.2099 23:59:59", "31.12.2099"},
        {-86400 * 365, "01.01.1969 00:00:00", "01.01.1969"},
        {253402300799, "31.12.9999 23:59:59", "31.12.9999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convert::format_date_time(c.t), c.date_time) << c.t;
        EXPECT_EQ(convert::format_date(c.t), c.date) << c.t;
    }
}

TEST_F(Format, MeasurementDateRange) {
    using Range = std::pair<std::int64_t, std::int64_t>;
    // Seed from the first measured step, the unset date skipped afterwards, -1 a date.
    auto a = auto_with({step_with({}), step_with({measured(500), measured(1240428288)}),
                        step_with({measured(100), measured(900)})});
    // Trace: the empty step is passed over, 500 seeds the range, 1240428288 is skipped, then 100
    // lowers the start and 900 raises the end.
    EXPECT_EQ(convert::measurement_date_range(a), Range(100, 900));
    // Both ends fall within the first day after the epoch, so both texts read 01.01.1970.
    EXPECT_EQ(convert::measurement_dates_text(a),
              std::pair(std::string("01.01.1970"), std::string("01.01.1970")));

    auto minus_one = auto_with({step_with({measured(-1)}), step_with({measured(1709622249)})});
    // -1 counts as a real time for the range, yet its date text is Not specified, as in the date
    // table.
    EXPECT_EQ(convert::measurement_date_range(minus_one), Range(-1, 1709622249));
    EXPECT_EQ(convert::measurement_dates_text(minus_one),
              std::pair(std::string("Not specified"), std::string("05.03.2024")));

    // None of these three gives a range: an auto with no steps, steps without measurements, and a
    // first measured step whose first measurement is at 1240428288. The last one gives no range
    // even though 1709622249 follows, both in the same step and in the next.
    const Auto not_measured[] = {
        auto_with({}),
        auto_with({step_with({}), step_with({})}),
        auto_with({step_with({measured(1240428288), measured(1709622249)}),
                   step_with({measured(1709622249)})}),
    };
    for (const auto& n : not_measured) {
        auto range = convert::measurement_date_range(n);
        ASSERT_FALSE(range.has_value());
        // The error carries the translated text of NOT_MEASURED_YET, and the text variant passes
        // on the same error.
        EXPECT_EQ(range.error(), "Not measured yet");
        auto text = convert::measurement_dates_text(n);
        ASSERT_FALSE(text.has_value());
        EXPECT_EQ(text.error(), "Not measured yet");
    }
}

TEST_F(Format, ResultCounts) {
    // The expected counts come from tallying each overall result with a known state. The seven
    // that qualify split into OK_RES and OK_YELLOW_RES (2), NOT_JUDGED, NOT_FINISHED and NO_RESULT
    // (3), and the two overall NOT_OK_RES (2). The non-overall NOT_OK_RES of the second step adds
    // nothing, while two overall results in one measurement are both counted.
    auto a = auto_with({
        step_with({}),  // unmeasured
        step_with({measured(0, {{"NOT_OK_RES", false}, {"OK_RES", true}, {"NOT_OK_RES", true}})}),
        step_with({measured(0, {{"NOT_JUDGED", true}}), measured(0, {{"OK_YELLOW_RES", true}}),
                   measured(0, {{"NOT_OK_RES", true}})}),
        step_with({measured(0, {{"NOT_FINISHED", true}}), measured(0, {{"NO_RESULT", true}})}),
        step_with({measured(0, {{"OK_RES", false}})}),         // no overall result: nothing
        step_with({measured(0, {{"SOMETHING_ELSE", true}})}),  // unknown state: nothing
    });
    EXPECT_EQ(convert::count_results(a), (convert::ResultCounts{2, 3, 2}));
    EXPECT_EQ(convert::result_counts_text(a), "2/3/2");
    // An auto without steps still gives a full text, with zeros.
    EXPECT_EQ(convert::result_counts_text(auto_with({})), "0/0/0");
}

// Rules pinned by the table: with an empty colour no span is added, and the escape flag makes no
// difference in these cases, a bare < being escaped either way. With a colour, escape false leaves
// the text as given. Escaping turns ampersands, single quotes and double quotes into entities but
// keeps <small> and <span> tags, so coloured markup can be nested.
TEST_F(Format, ColourMarkup) {
    struct Case {
        const char* text;
        const char* colour;
        bool escape;
        const char* expected;
    };
    const Case cases[] = {
        {"a<b", "", false, "a&lt;b"},
        {"a<b", "", true, "a&lt;b"},
        {"a<b", "#137B03", true, "<span foreground=\"#137B03\">a&lt;b</span>"},
        {"a<b", "#137B03", false, "<span foreground=\"#137B03\">a<b</span>"},
        {"<span foreground=\"#C01C28\">x</span>", "#666666", true,
         "<span foreground=\"#666666\"><span foreground=\"#C01C28\">x</span></span>"},
        {"10 <small>MΩ</small> & 'q' \"d\"", "#666666", true,
         "<span foreground=\"#666666\">10 <small>MΩ</small> &amp; &#x27;q&#x27; "
         "&quot;d&quot;</span>"},
        {"<small>V</small>", "", false, "<small>V</small>"},
        {"", "#FFAE00", true, "<span foreground=\"#FFAE00\"></span>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(convert::colour_markup(c.text, c.colour, c.escape), c.expected) << c.text;
}

// The result is an optional: true for the two passing states, false for NOT_OK_RES, and no value
// for any other state. The match is case-sensitive, so ok_res has no value.
TEST_F(Format, StatePassed) {
    EXPECT_EQ(convert::state_passed("OK_RES"), true);
    EXPECT_EQ(convert::state_passed("OK_YELLOW_RES"), true);
    EXPECT_EQ(convert::state_passed("NOT_OK_RES"), false);
    for (const char* none : {"NOT_JUDGED", "NOT_FINISHED", "NO_RESULT", "", "ok_res"})
        EXPECT_EQ(convert::state_passed(none), std::nullopt) << none;
}

// Strings come back bare, without quotes or escapes. Other values are dumped as compact JSON,
// which keeps the .0 of a whole float; nlohmann's default object type keeps keys sorted, so a is
// written before b.
TEST_F(Format, ValueToString) {
    EXPECT_EQ(convert::value_to_string(nlohmann::json("plain \"text\"")), "plain \"text\"");
    EXPECT_EQ(convert::value_to_string(nlohmann::json(12.5)), "12.5");
    EXPECT_EQ(convert::value_to_string(nlohmann::json(100.0)), "100.0");
    EXPECT_EQ(convert::value_to_string(nlohmann::json(-3)), "-3");
    EXPECT_EQ(convert::value_to_string(nlohmann::json(true)), "true");
    EXPECT_EQ(convert::value_to_string(nlohmann::json(nullptr)), "null");
    EXPECT_EQ(convert::value_to_string(nlohmann::json::parse("[1, 2]")), "[1,2]");
    EXPECT_EQ(convert::value_to_string(nlohmann::json::parse(R"({"b": "x", "a": [true]})")),
              R"({"a":[true],"b":"x"})");
}

// standard false makes limit_text mark the bounds with a leading *, as the cases below show.
Limit limit(std::string low, std::string high, bool standard = true) {
    Limit l;
    l.value_low = std::move(low);
    l.value_high = std::move(high);
    l.standard = standard;
    return l;
}

// Each side is read as a 32-bit float from its start up to the first blank, but shown as written.
// A side equal to 9999999 after rounding to a float, or a low side of -9999999, is dropped, and so
// are infinity and NaN. When no usable side is left, or one side is unreadable while the other is
// not, the text is X. Two equal unreadable sides are shown once: escaped, translated when they are
// a key, and otherwise as the last rows list.
TEST_F(Format, LimitText) {
    struct Case {
        const char* low;
        const char* high;
        bool standard;
        const char* expected;
    };
    const Case cases[] = {
        {"0.2", "9999999", true, "0.2"},
        {"0.2", "9999999", false, "*0.2"},
        {"0.2", "10", true, "0.2...10"},
        {"0.2 Ω", "10 Ω", true, "0.2 Ω...10 Ω"},  // read up to the blank, shown whole
        {"-9999999", "1.5", true, "1.5"},
        {"9999998.4", "0", true, "9999998.4...0"},
        {"9999998.6", "1", true, "1"},  // rounds to 9999999 as a 32-bit float
        {"1e3", "+2.5E-1", true, "1e3...+2.5E-1"},
        {"inf", "5", true, "5"},
        {"NaN", "5", true, "5"},
        {"1e39", "5", true, "5"},           // overflows a 32-bit float: infinite
        {"1e-60", "5", true, "1e-60...5"},  // underflows to zero: usable
        {".5", "5.", true, ".5...5."},
        {"0,5", "1.0", true, "X"},  // one side unreadable: neither counts
        {"abc", "1.0", true, "X"},
        {"9999999", "9999999.0", true, "X"},
        {"", "1", true, "X"},
        {"not a number", "not a number", true, "not a number"},
        {"", "", true, ""},
        {"", "", false, "*"},
        {"a<b", "a<b", false, "*a&lt;b"},
        {"X_Y", "X_Y", true, "translated & key"},
        {"MATERIAL_CU", "MATERIAL_CU", false, "*Copper"},
        {"unknown_key", "unknown_key", true, "UNKNOWN_KEY"},
    };
    for (const auto& c : cases) {
        // A fresh capture per case, so each case sees only its own log messages.
        test::ScopedCapture capture;
        EXPECT_EQ(convert::limit_text(limit(c.low, c.high, c.standard), "Ω"), c.expected)
            << c.low << " / " << c.high;
        auto errors = capture->messages("tvk310_exporter::convert", spdlog::level::err);
        if (std::string(c.expected) == "X") {
            // An X result logs exactly one error; every other result, even an empty text, logs
            // none.
            EXPECT_EQ(errors, std::vector<std::string>{"No limits? O_o#"}) << c.low;
        } else {
            EXPECT_TRUE(errors.empty()) << c.low;
        }
    }
}

// Appends the parameters in the given order and keeps duplicate names, so that which of two equal
// names limit_description uses can be tested.
Limit with_parameters(Limit l, std::vector<std::pair<std::string, nlohmann::json>> params) {
    for (auto& [name, value] : params) {
        models::autos::ParameterHolder p;
        p.parameter.name = name;
        p.parameter.value = value;
        l.calc_parameters.push_back(p);
    }
    return l;
}

TEST_F(Format, LimitDescription) {
    auto rpe = with_parameters(limit("0.1", "0.3", false), {{"LIMIT_LENGTH", "5"},
                                                            {"LIMIT_MATERIAL", "MATERIAL_CU"},
                                                            {"LIMIT_SECTION", "1.5"},
                                                            {"LIMIT_TOLERANCE", "0.1"},
                                                            {"LIMIT_LENGTH", "99"}});
    // RPE: the bounds come first, then the four parameters with the fixed units m, mm² and Ω. The
    // labels and the material value are translated. The second LIMIT_LENGTH (99) is ignored, so
    // the first one found is used.
    EXPECT_EQ(convert::limit_description("RPE", "", rpe),
              "*0.1...0.3; Length:5m, Material:Copper, Section:1.5mm², Tolerance:0.1Ω");

    auto loop = with_parameters(
        limit("0", "2.5"),
        {{"LIMIT_TYPE", "TYPE_B"}, {"MAINS_SYSTEM", "TN_S"}, {"LIMIT_CURRENT_NOM", "16"}});
    // LOOP: label: value pairs, with the type and the mains system translated and the nominal
    // current shown raw.
    EXPECT_EQ(convert::limit_description("LOOP", "", loop),
              "0...2.5; Type: Type B, Mains system: TN-S, I nom: 16");
    auto loop_missing = with_parameters(limit("0", "2.5"), {{"LIMIT_TYPE", "TYPE_B"}});
    // Missing parameters still get their label, with an empty value.
    EXPECT_EQ(convert::limit_description("LOOP", "", loop_missing),
              "0...2.5; Type: Type B, Mains system: , I nom: ");

    auto raw = with_parameters(limit("<1 & 2>", "x", false), {{"A", "b"}});
    // For these two pairs of function and mode the low bound is returned as it is: not escaped,
    // and with no * although standard is false. The high bound and the parameters are left out.
    EXPECT_EQ(convert::limit_description("UP", "VMETERS", raw), "<1 & 2>");
    EXPECT_EQ(convert::limit_description("ILEAK", "ILOAD_CLAMP", raw), "<1 & 2>");

    const std::pair<const char*, const char*> invalid[] = {
        {"UP", "OTHER"}, {"ILEAK", "VMETERS"}, {"UP", ""}, {"RISO", ""}, {"rpe", ""}};
    // Any other pair, including an empty or unknown mode and a lower-case function name, gives the
    // error INVALID LIMIT! instead of a text.
    for (auto [function, mode] : invalid) {
        auto d = convert::limit_description(function, mode, raw);
        ASSERT_FALSE(d.has_value()) << function << " " << mode;
        EXPECT_EQ(d.error(), "INVALID LIMIT!");
    }
}

}  // namespace
}  // namespace tvk310_exporter
