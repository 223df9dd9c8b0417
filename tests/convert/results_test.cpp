/*
 * Checks how the tester results of one auto-test step become Measure rows. convert_results drops,
 * renames or deduplicates keys depending on the function code, and fills in outcome, colour and
 * unit. The later passes are tested one at a time: duration_text, order_results,
 * apply_start_state, translate_results, overall_colour, then take_main_result and
 * take_overall_result, which remove rows from the list. test::result takes key, state, value and
 * unit, then optional main and overall flags and a limit number, as the FieldsOfAMeasure
 * expectations show.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/convert_support.hpp"
#include "convert/results.hpp"
#include "support/capture_sink.hpp"

namespace tvk310_exporter::convert {
namespace {

using test::result;
using test::results;

class ResultConversion : public ::testing::Test {
  protected:
    // Pins the translation set before each test, so display texts such as Overall result are the
    // same in every run.
    void SetUp() override { test::pin_translations(); }
};

// The raw keys of the rows in order, used to compare which rows survived and where.
std::vector<std::string> raw_names(const std::vector<Measure>& list) {
    std::vector<std::string> out;
    for (const auto& m : list) out.push_back(m.raw_name);
    return out;
}

TEST_F(ResultConversion, SkipsAndRenames) {
    struct Case {
        const char* function;
        std::vector<models::autos::Result> in;
        std::vector<std::string> names;
    };
    // Under RCD, START_STATE and DURATION are dropped and a repeated key keeps only its first row;
    // RPE keeps both repeats. URES renames VOLTAGE__V to START_PERC and drops DURATION. UP renames
    // I__A to I1__A, keeps DURATION, drops TRUSTED and MIN_TIME_REQ, and keeps one CHAR.
    const Case cases[] = {
        {"RCD",
         {result("X_1_SIN_POS__ms", "OK_RES", "10", "ms"), result("START_STATE", "OK_RES", "X"),
          result("DURATION", "OK_RES", "40.9", "s"),
          result("X_1_SIN_POS__ms", "OK_RES", "12", "ms")},
         {"X_1_SIN_POS__ms"}},
        // The repeat is told by the key even though the first one's display name differs.
        {"RCD",
         {result("OVERALL_RES", "OK_RES", "PASS"), result("OVERALL_RES", "NOT_OK_RES", "FAIL")},
         {"OVERALL_RES"}},
        {"RPE",
         {result("R_PE_TOT__Ohm", "OK_RES", "0.1", "Ohm"),
          result("R_PE_TOT__Ohm", "OK_RES", "0.2", "Ohm")},
         {"R_PE_TOT__Ohm", "R_PE_TOT__Ohm"}},
        {"URES",
         {result("VOLTAGE__V", "OK_RES", "12", "V"), result("DURATION", "OK_RES", "1", "s")},
         {"START_PERC"}},
        {"UP",
         {result("I__A", "OK_RES", "2", "A"), result("DURATION", "OK_RES", "1", "s")},
         {"I1__A", "DURATION"}},
        {"UP",
         {result("TRUSTED", "OK_RES", "1"), result("MIN_TIME_REQ", "OK_RES", "1"),
          result("CHAR", "OK_RES", "YES"), result("CHAR", "OK_RES", "NO")},
         {"CHAR"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        const auto made = convert_results(c.function, results(c.in));
        EXPECT_EQ(raw_names(made), c.names);
        if (std::string(c.function) == "RCD") {
            // The surviving RCD row is the first of its key: 10 rather than 12, and PASS rather
            // than FAIL.
            EXPECT_EQ(made[0].result, made[0].raw_name == "OVERALL_RES" ? "PASS" : "10");
        }
    }
}

TEST_F(ResultConversion, FieldsOfAMeasure) {
    const auto made = convert_results(
        "LOOP", results({result("IMPEDANCE_Z__Ohm", "NOT_OK_RES", "0.8", "Ohm", true, false, 2),
                         result("OVERALL_RES", "NOT_JUDGED", "PASS", "", false, true),
                         result("U_L_PE__V", "OK_YELLOW_RES", "229", "V"),
                         result("I_PSC__A", "NO_RESULT", "", "A"),
                         result("COMPENSATION_RES", "NO_RESULT", "0.01", "Ohm"),
                         result("COMPENSATION_RES", "OK_RES", "0.01", "Ohm"),
                         result("T_RES", "OK_RES", "NOT_WELL_DEFINED", "s"),
                         result("DURATION", "OK_RES", "5.5", "s")}));
    // All eight rows survive under LOOP, the repeated COMPENSATION_RES included.
    ASSERT_EQ(made.size(), 8u);
    const Measure& main = made[0];
    EXPECT_TRUE(main.is_main);
    EXPECT_FALSE(main.is_overall);
    EXPECT_EQ(main.limit_number, 2);
    // The main row's name is still its raw key at this stage, while its outcome and state both
    // hold NOT_OK_RES, coloured #C01C28.
    EXPECT_EQ(main.name, "IMPEDANCE_Z__Ohm");
    EXPECT_FALSE(main.string);
    EXPECT_EQ(main.result, "0.8");
    EXPECT_EQ(main.unit, "Ohm");
    EXPECT_EQ(main.outcome, "NOT_OK_RES");
    EXPECT_EQ(main.outcome_colour, "#C01C28");
    EXPECT_EQ(main.state, "NOT_OK_RES");
    // Not judged: no outcome, no colour; the name is looked up once here.
    EXPECT_EQ(made[1].name, "Overall result");
    EXPECT_EQ(made[1].outcome, "");
    EXPECT_EQ(made[1].outcome_colour, "");
    EXPECT_TRUE(made[1].string);
    // OK_YELLOW_RES is coloured #FFAE00.
    EXPECT_EQ(made[2].outcome_colour, "#FFAE00");
    // NO_RESULT with an empty value shows the placeholder . . . . and keeps its unit.
    // COMPENSATION_RES with NO_RESULT shows X without a unit, while its OK_RES twin keeps 0.01.
    EXPECT_EQ(made[3].result, ". . . .");
    EXPECT_EQ(made[3].unit, "A");
    EXPECT_EQ(made[4].result, "X");
    EXPECT_EQ(made[4].unit, "");
    EXPECT_TRUE(made[4].string);
    EXPECT_EQ(made[5].result, "0.01");
    // NOT_WELL_DEFINED is a text: no unit and `string` set, translated once by the pass below.
    EXPECT_EQ(made[6].result, "NOT_WELL_DEFINED");
    EXPECT_EQ(made[6].unit, "");
    EXPECT_TRUE(made[6].string);
    // DURATION 5.5 under LOOP is rounded down to whole seconds.
    EXPECT_EQ(made[7].result, "5");
    auto translated = made;
    translate_results(translated);
    EXPECT_EQ(translated[6].result, "Not well defined");
    EXPECT_EQ(translated[6].unit, "");
}

// duration_text reads the text as a float, rounds down, and prints as many decimals as
// DURATION_PRECISION gives the code, or none if it has no entry. Under RCD, 40.9 gives 40.00 and
// -0.5 gives -1.00; under RPE, 3.2 gives 3. 1e39 exceeds the float range and reads as inf.
// 16777217.5 reads as 16777218 because floats above 2^24 are two apart. 1e-46 and -1e-46 underflow
// to 0 and -0.
TEST_F(ResultConversion, DurationText) {
    struct Case {
        const char* function;
        std::string in, out;
    };
    const Case cases[] = {
        {"RCD", "40.9", "40.00"},
        {"RPE", "3.2", "3"},
        {"LOOP", "5.5", "5"},
        {"RCD", "-0.5", "-1.00"},
        {"UP", "1e3", "1000"},
        {"UP", "+7.99", "7"},
        {"RPE", "12", "12"},
        {"RISO", "0.999", "0"},
        {"RCD", "1e39", "inf"},
        {"RPE", "-inf", "-inf"},
        {"RPE", "nan", "NaN"},
        {"RPE", "16777217.5", "16777218"},
        {"RPE", "1e-46", "0"},
        {"RPE", "-1e-46", "-0"},
        // Just below the midpoint 1 - 2^-25 between the floats 1 - 2^-24 and 1: the float read
        // is 0.99999994, so 0; a read through a double lands on the midpoint and rounds to 1.
        {"RPE", "0.99999997019767761230468749", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(duration_text(c.function, c.in), c.out) << c.in;

    // A text that is no number is kept, logged, and the auto test is not lost.
    for (const std::string bad : {"abc", "", "1,5", " 5", "5 s"}) {
        test::ScopedCapture capture;
        EXPECT_EQ(duration_text("RPE", bad), bad);
        EXPECT_EQ(
            capture->messages("tvk310_exporter::convert", spdlog::level::err),
            std::vector<std::string>{"Failed to parse DURATION into a float... Investigate!"});
    }
}

// RPE's result list puts START_STATE, OVERALL_RES and R_PE_TOT__Ohm first, while the unlisted
// EXTRA_B and EXTRA_A keep tester order. FUNC_TEST has no result list, so its rows stay as they
// are.
TEST_F(ResultConversion, OrderListedFirstThenTesterOrder) {
    auto made = convert_results(
        "RPE",
        results({result("EXTRA_B", "OK_RES", "1"), result("R_PE_TOT__Ohm", "OK_RES", "1", "Ohm"),
                 result("EXTRA_A", "OK_RES", "1"), result("START_STATE", "OK_RES", "START_NORMAL"),
                 result("OVERALL_RES", "OK_RES", "PASS")}));
    order_results("RPE", made);
    EXPECT_EQ(raw_names(made), (std::vector<std::string>{"START_STATE", "OVERALL_RES",
                                                         "R_PE_TOT__Ohm", "EXTRA_B", "EXTRA_A"}));
    auto unordered = convert_results(
        "FUNC_TEST", results({result("B", "OK_RES", "1"), result("A", "OK_RES", "1")}));
    order_results("FUNC_TEST", unordered);
    EXPECT_EQ(raw_names(unordered), (std::vector<std::string>{"B", "A"}));
}

// overall_colour follows the state of the first OVERALL_RES row, so the OK_RES row behind it never
// decides. NOT_JUDGED and NOT_FINISHED give no colour, and a list without OVERALL_RES gives an
// empty text.
TEST_F(ResultConversion, OverallColour) {
    struct Case {
        std::string state;
        std::string colour;
    };
    for (const auto& c :
         {Case{"NOT_OK_RES", "#C01C28"}, Case{"OK_RES", "#137B03"},
          Case{"OK_YELLOW_RES", "#FFAE00"}, Case{"NOT_JUDGED", ""}, Case{"NOT_FINISHED", ""}}) {
        auto made = convert_results("RPE", results({result("OVERALL_RES", c.state, "x"),
                                                    result("OVERALL_RES", "OK_RES", "y")}));
        EXPECT_EQ(overall_colour(made), c.colour) << c.state;
    }
    EXPECT_EQ(overall_colour(convert_results("RPE", results({result("X", "OK_RES", "1")}))), "");
}

TEST_F(ResultConversion, StartState) {
    // Builds fresh parameters for each case, since apply_start_state changes their colours in
    // place.
    auto params = [] {
        return std::vector<Parameter>{{"Mode", "MODE", "A", ""},
                                      {"Timer", "TIMER", "3 s", ""},
                                      {"Timer", "TIMER", "4 s", ""}};
    };
    struct Case {
        std::string start_result, start_state;
        std::vector<std::string> left;
        std::string timer_colour;
    };
    // START_NORMAL removes the START_STATE row and the first DURATION. A judged START_LONG keeps
    // both DURATION rows and greys the first TIMER parameter with #666666; when judged NO_RESULT
    // it ends like a normal start. An unknown start value only removes the START_STATE row.
    const Case cases[] = {
        {"START_NORMAL", "OK_RES", {"A", "DURATION"}, ""},
        {"START_LONG", "OK_RES", {"A", "DURATION", "DURATION"}, "#666666"},
        {"START_LONG", "NO_RESULT", {"A", "DURATION"}, ""},
        {"OTHER", "OK_RES", {"A", "DURATION", "DURATION"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start_result + " " + c.start_state);
        auto made = convert_results(
            "RISO", results({result("A", "OK_RES", "1"), result("DURATION", "OK_RES", "2"),
                             result("START_STATE", c.start_state, c.start_result),
                             result("DURATION", "OK_RES", "3")}));
        auto ps = params();
        apply_start_state(made, ps);
        EXPECT_EQ(raw_names(made), c.left);
        EXPECT_EQ(ps[1].colour, c.timer_colour);
        EXPECT_EQ(ps[2].colour, "");  // only the first TIMER
        if (c.left.size() == 2) {
            EXPECT_EQ(made[1].result, "3");  // the first DURATION went
        }
    }
    // Without a START_STATE row, the DURATION row stays.
    auto without = convert_results("RISO", results({result("DURATION", "OK_RES", "2")}));
    auto ps = params();
    apply_start_state(without, ps);
    EXPECT_EQ(raw_names(without), std::vector<std::string>{"DURATION"});
}

TEST_F(ResultConversion, TranslationPass) {
    auto made = convert_results(
        "RPE", results({result("CHAR", "OK_RES", "YES_NO"), result("A", "OK_RES", "YES"),
                        result("B", "OK_RES", "12", "V"), result("C", "OK_RES", "", "V"),
                        result("OVERALL_RES", "NOT_OK_RES", "yes"), result("", "NOT_JUDGED", "")}));
    // YES becomes Yes, and so does lower-case yes, while YES_NO is kept. A number keeps its unit
    // but an empty value loses it. Outcomes are left alone, and the empty NOT_JUDGED row stays
    // empty.
    translate_results(made);
    // Names are looked up a second time: one that the set knows gives its text again.
    EXPECT_EQ(made[0].name, "CHAR");
    EXPECT_EQ(made[0].result, "YES_NO");
    EXPECT_EQ(made[1].result, "Yes");
    EXPECT_EQ(made[2].result, "12");
    EXPECT_EQ(made[2].unit, "V");
    EXPECT_EQ(made[3].unit, "");
    EXPECT_EQ(made[4].name, "Overall result");  // not looked up again
    EXPECT_EQ(made[4].result, "Yes");
    EXPECT_EQ(made[4].outcome, "NOT_OK_RES");
    EXPECT_EQ(made[5].name, "");
    EXPECT_EQ(made[5].outcome, "");
}

TEST_F(ResultConversion, MainAndOverallAreTakenOut) {
    auto made = convert_results(
        "RPE", results({result("R_PE_TOT__Ohm", "OK_RES", "0.1", "Ohm", true, false, 1),
                        result("OVERALL_RES", "OK_RES", "PASS", "", false, true),
                        result("I_MEAS__A", "OK_RES", "10", "A", true)}));
    translate_results(made);
    test::ScopedCapture capture;
    // Of the two rows flagged main, the first, R_PE_TOT__Ohm, is taken out; I_MEAS__A stays in the
    // list.
    const Measure main = take_main_result(made);
    EXPECT_EQ(main.raw_name, "R_PE_TOT__Ohm");
    // The overall result is found by its key although the set translates its name.
    EXPECT_EQ(take_overall_result(made), "PASS");
    EXPECT_EQ(raw_names(made), std::vector<std::string>{"I_MEAS__A"});
    // Neither call logged while its row was present.
    EXPECT_TRUE(capture->events().empty());

    // On an empty list, the main result falls back to empty_main with one error logged, and the
    // overall result falls back to Not specified without any error-level message.
    std::vector<Measure> none;
    EXPECT_EQ(take_main_result(none), Measure::empty_main());
    EXPECT_EQ(take_overall_result(none), "Not specified");
    EXPECT_EQ(capture->messages("tvk310_exporter::convert", spdlog::level::err),
              std::vector<std::string>{"No main result? O_o"});
}

}  // namespace
}  // namespace tvk310_exporter::convert
