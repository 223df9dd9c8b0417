/*
 * Checks convert_limits, which pairs the limits of a step with its converted measures by number
 * and turns them into named rows, each with a value text, a colour and an enabled flag. Each test
 * first builds the measures the way the step conversion does, converting and then translating
 * results. It hands them in by reference together with the step settings and the converted
 * parameters. Row names and order depend on the function, its MEAS setting and its connection or
 * mode parameters. convert_limits can remove a measure from the list, so tests that call it more
 * than once build or copy a fresh list for each call.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/convert_support.hpp"
#include "convert/limits.hpp"
#include "convert/results.hpp"
#include "support/capture_sink.hpp"

namespace tvk310_exporter::convert {
namespace {

using models::autos::Parameter;
using test::limit;
using test::limits;
using test::result;
using test::results;
using test::setting;
using test::settings;

class LimitConversion : public ::testing::Test {
  protected:
    // Pins the shared translation set before each test; the names and value texts expected below
    // depend on it.
    void SetUp() override { test::pin_translations(); }
};

// The results as the step conversion hands them over: converted and translated.
std::vector<Measure> measures(const char* function, std::vector<models::autos::Result> list) {
    auto made = convert_results(function, results(std::move(list)));
    translate_results(made);
    return made;
}

std::vector<std::string> names(const std::vector<Limit>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.name);
    return out;
}

// Lists the raw names of the measures still present after convert_limits, to show which one it
// consumed.
std::vector<std::string> raw_names_left(const std::vector<Measure>& list) {
    std::vector<std::string> out;
    for (const auto& m : list) out.push_back(m.raw_name);
    return out;
}

TEST_F(LimitConversion, PairingNameValueAndColour) {
    auto ms = measures("RPE", {result("R_PE_TOT__Ohm", "NOT_OK_RES", "0.5", "Ohm", true, false, 1),
                               result("I_MEAS__A", "OK_RES", "10", "A", false, false, 2)});
    const auto rows = convert_limits(
        "RPE",
        limits({limit(7, "0", "1"), limit(2, "0.2", "9999999", false, "EVAL_ENABLED"),
                limit(1, "0", "0.3")}),
        settings({}), ms, {});
    // Limit 7 has no result numbered 7 and gives no row; limits 2 and 1 pair with results 2 and 1.
    ASSERT_EQ(rows.size(), 2u);
    // RESULT_ORDER of RPE puts R_PE_TOT__Ohm before I_MEAS__A.
    EXPECT_EQ(rows[0].number, 1u);
    EXPECT_EQ(rows[0].name, "R_PE_TOT__Ohm");
    EXPECT_EQ(rows[0].value, "0...0.3");
    // The colour follows the state of the paired result: #C01C28 for NOT_OK_RES and #137B03 for
    // OK_RES.
    EXPECT_EQ(rows[0].colour, "#C01C28");
    EXPECT_EQ(rows[0].enabled, "EVAL_ENABLED");
    EXPECT_EQ(rows[1].number, 2u);
    // The high bound of 9999999 is dropped, and standard false adds the *.
    EXPECT_EQ(rows[1].value, "*0.2");
    EXPECT_EQ(rows[1].colour, "#137B03");
    // Plain pairing leaves the list of measures intact.
    EXPECT_EQ(ms.size(), 2u);
}

TEST_F(LimitConversion, RcdNamesDependOnAutoMode) {
    // A new list for each call, because convert_limits receives the measures by reference and can
    // change them.
    auto ms = [] {
        return measures("RCD", {result("X_1_2_SIN_POS__ms", "OK_RES", "10", "ms", false, false, 1),
                                result("X_1_SIN_POS__ms", "OK_RES", "10", "ms", false, false, 2),
                                result("X_5_SIN_POS__ms", "OK_RES", "10", "ms", false, false, 3),
                                result("X_00_DC6mA_POS__ms", "OK_RES", "10", "ms", false, false, 4),
                                result("t_AC__ms", "OK_RES", "10", "ms", false, false, 5)});
    };
    const auto ls = limits({limit(1, "0", "300"), limit(2, "0", "300"), limit(3, "0", "40"),
                            limit(4, "0", "40"), limit(5, "0", "300")});
    auto auto_ms = ms();
    // Sorted by RESULT_ORDER of RCD (t_AC__ms is listed before the renamed ones), then
    // translated: Idelta1_2 is pinned and kept undecoded.
    EXPECT_EQ(
        names(convert_limits("RCD", ls, settings({setting("MEAS", "ENUM", "AUTO")}), auto_ms, {})),
        (std::vector<std::string>{"t_AC__ms", "I&#916;&#189;", "Idelta1", "Idelta5", "tdelta6ma"}));
    // A MEAS of any other text, a missing MEAS and a number instead of a text all keep the raw
    // result names.
    for (const auto& other : {settings({setting("MEAS", "ENUM", "UF")}), settings({}),
                              settings({setting("MEAS", "ENUM", 1)})}) {
        auto other_ms = ms();
        EXPECT_EQ(names(convert_limits("RCD", ls, other, other_ms, {})),
                  (std::vector<std::string>{"t_AC__ms", "X_1_2_SIN_POS__ms", "X_1_SIN_POS__ms",
                                            "X_5_SIN_POS__ms", "X_00_DC6mA_POS__ms"}));
    }
}

TEST_F(LimitConversion, UpNamesAndOrder) {
    const std::vector<Parameter> none;
    auto ms = [] {
        return measures("UP", {result("U_L1_N__V", "OK_RES", "230", "V", false, false, 1),
                               result("THD_U_L1_N__%", "OK_RES", "2", "%", false, false, 2),
                               result("f__Hz", "OK_RES", "50", "Hz", false, false, 3)});
    };
    const auto ls = limits({limit(1, "207", "253"), limit(2, "0", "8"), limit(3, "49", "51")});
    // With either of the two L1/L2/L3 CONN texts the voltage row is named U, while the single L/N
    // text keeps U_L1_N__V. In every case THD_U_L1_N__% is shown as THD_U__%.
    const std::vector<convert::Parameter> star = {
        {"CONN", "CONN", "L<small>1</small>/L<small>2</small>/L<small>3</small>/N", ""}};
    const std::vector<convert::Parameter> delta = {
        {"CONN", "CONN", "L<small>1</small>/L<small>2</small>/L<small>3</small>", ""}};
    const std::vector<convert::Parameter> single = {{"CONN", "CONN", "L/N", ""}};
    auto a = ms();
    // LIMIT_ORDER of UP: f__Hz, THD_U__%, ...; T_U is not listed and follows.
    EXPECT_EQ(names(convert_limits("UP", ls, settings({}), a, star)),
              (std::vector<std::string>{"f__Hz", "THD_U__%", "U"}));
    auto b = ms();
    EXPECT_EQ(names(convert_limits("UP", ls, settings({}), b, delta)),
              (std::vector<std::string>{"f__Hz", "THD_U__%", "U"}));
    auto c = ms();
    EXPECT_EQ(names(convert_limits("UP", ls, settings({}), c, single)),
              (std::vector<std::string>{"f__Hz", "THD_U__%", "U_L1_N__V"}));
}

TEST_F(LimitConversion, UresNamesFollowTheListedOnes) {
    auto ms = measures("URES", {result("T_RES__s", "OK_RES", "0.5", "s", false, false, 1),
                                result("U_RES__V", "OK_RES", "12", "V", false, false, 2),
                                result("RES_COUNTER", "OK_RES", "1", "", false, false, 3)});
    // RES_COUNTER keeps its name and comes first; the other two results come out after it, as
    // Ts_TRIP_OUT_TIME__ms and U.
    EXPECT_EQ(names(convert_limits(
                  "URES", limits({limit(1, "0", "1"), limit(2, "0", "60"), limit(3, "0", "5")}),
                  settings({}), ms, {})),
              (std::vector<std::string>{"RES_COUNTER", "Ts_TRIP_OUT_TIME__ms", "U"}));
}

TEST_F(LimitConversion, ValueCases) {
    std::vector<Parameter> rpe_calc = {{"LIMIT_LENGTH", "10"},
                                       {"LIMIT_MATERIAL", "CU"},
                                       {"LIMIT_SECTION", "2.5"},
                                       {"LIMIT_TOLERANCE", "0.1"}};
    auto ms = measures("RPE", {result("R_PE_TOT__Ohm", "OK_RES", "0.1", "Ohm", true, false, 1),
                               result("R_PE_TOT_Max__Ohm", "OK_RES", "0.1", "Ohm", false, false, 2),
                               result("I_MEAS__A", "OK_RES", "10", "A", false, false, 3),
                               result("TRIPOUTS", "OK_RES", "1", "", false, false, 4)});
    test::ScopedCapture capture;
    const auto rows = convert_limits("RPE",
                                     limits({limit(1, "0", "0.3", true, "EVAL_DISABLED", rpe_calc),
                                             limit(2, "0", "0.3", true, "EVAL_ENABLED", rpe_calc),
                                             limit(3, "0", "0.3"), limit(4, "0", "1")}),
                                     settings({}), ms, {});
    // Four limits give three rows, and nothing at all is logged, not even for the disabled limit.
    ASSERT_EQ(rows.size(), 3u);
    // The EVAL_DISABLED limit is shown as X whatever its bounds and parameters.
    EXPECT_EQ(rows[0].value, "X");
    // With calculation parameters the RPE description adds them after the bounds, with the units
    // m, mm² and Ω. Under the pinned set their names and the material CU appear untranslated.
    EXPECT_EQ(rows[1].value,
              "0...0.3; LIMIT_LENGTH:10m, LIMIT_MATERIAL:CU, LIMIT_SECTION:2.5mm², "
              "LIMIT_TOLERANCE:0.1Ω");
    EXPECT_EQ(rows[2].value, "0...0.3");
    EXPECT_TRUE(capture->events().empty());
}

TEST_F(LimitConversion, VoltageRippleGetsTheNominalSuffix) {
    auto ms = measures("UP", {result("VOLTAGE_RIPPLE__V", "OK_RES", "1", "V", false, false, 1)});
    // Each bound, not only the text as a whole, gets the nominal-voltage suffix, giving 1 of ...
    // and 5 of ....
    const auto rows = convert_limits("UP", limits({limit(1, "1", "5")}), settings({}), ms, {});
    ASSERT_EQ(rows.size(), 1u);
    // The limit text escapes the markup of the translated suffix.
    EXPECT_EQ(rows[0].value,
              "1 of U&lt;small&gt;nom&lt;/small&gt;...5 of U&lt;small&gt;nom&lt;/small&gt;");
}

TEST_F(LimitConversion, MeasuredReferenceConsumesItsMeasureOnce) {
    std::vector<Parameter> calc = {{"LIMIT_VOLTAGE_NOM_METHOD", "MEASURED"},
                                   {"LIMIT_TYPE", "B"},
                                   {"MAINS_SYSTEM", "TN_S"},
                                   {"LIMIT_CURRENT_NOM", "16"}};
    auto ms = measures("LOOP", {result("IMPEDANCE_Z__Ohm", "OK_RES", "0.4", "Ohm", true, false, 1),
                                result("I_PSC__A", "OK_RES", "500", "A", false, false, 2),
                                result("MEAS_LIM_RES", "OK_RES", "80", "A", false, false, 9)});
    const auto rows = convert_limits("LOOP",
                                     limits({limit(1, "0", "2.1", true, "EVAL_ENABLED", calc),
                                             limit(2, "80", "1000", false, "EVAL_ENABLED", calc)}),
                                     settings({setting("MEAS", "ENUM", "Z_LINE")}), ms, {});
    ASSERT_EQ(rows.size(), 2u);
    // With LIMIT_VOLTAGE_NOM_METHOD set to MEASURED, the first limit shows the value and unit of
    // the MEAS_LIM_RES measure, 80 A, in place of its bounds, and removes that measure from the
    // list.
    EXPECT_EQ(rows[0].value, "80 A; TYPE: B, Mains system: TN-S, I_NOM: 16");
    // The second limit no longer finds MEAS_LIM_RES and is described with its own bounds.
    EXPECT_EQ(rows[1].value, "*80...1000; TYPE: B, Mains system: TN-S, I_NOM: 16");
    // Only MEAS_LIM_RES was consumed; the paired measures stay.
    EXPECT_EQ(raw_names_left(ms), (std::vector<std::string>{"IMPEDANCE_Z__Ohm", "I_PSC__A"}));
}

TEST_F(LimitConversion, UndescribableLimitsShowXAndTheConversionGoesOn) {
    std::vector<Parameter> calc = {{"LIMIT_X", "1"}};
    auto ms =
        measures("RISO", {result("RESISTANCE__MOhm", "OK_RES", "100", "MOhm", true, false, 1)});
    test::ScopedCapture capture;
    const auto rows =
        convert_limits("RISO", limits({limit(1, "1", "9999999", true, "EVAL_ENABLED", calc)}),
                       settings({setting("MEAS", "ENUM", "RINS")}), ms, {});
    ASSERT_EQ(rows.size(), 1u);
    // limit_description has no text for RISO here, so the row shows X and one error is logged, yet
    // the row is still returned.
    EXPECT_EQ(rows[0].value, "X");
    EXPECT_EQ(capture->messages("tvk310_exporter::convert", spdlog::level::err),
              std::vector<std::string>{"INVALID LIMIT!"});
}

TEST_F(LimitConversion, MeasThatIsNoTextIsDescribedByItsJsonText) {
    std::vector<Parameter> calc = {{"LIMIT_X", "1"}};
    auto ms = measures("UP", {result("U_AC__V", "OK_RES", "230", "V", true, false, 1)});
    test::ScopedCapture capture;
    const auto rows =
        convert_limits("UP", limits({limit(1, "<200>", "250", true, "EVAL_ENABLED", calc)}),
                       settings({setting("MEAS", "ENUM", 7)}), ms, {});
    ASSERT_EQ(rows.size(), 1u);
    // Mode "7" has no description: shown as X, both events logged.
    EXPECT_EQ(rows[0].value, "X");
    // The numeric MEAS is logged first, then the failed description, in that order.
    EXPECT_EQ(capture->messages("tvk310_exporter::convert", spdlog::level::err),
              (std::vector<std::string>{"The MEAS wasn't String? O_o", "INVALID LIMIT!"}));

    auto vm = measures("UP", {result("U_AC__V", "OK_RES", "230", "V", true, false, 1)});
    const auto meters =
        convert_limits("UP", limits({limit(1, "<200>", "250", true, "EVAL_ENABLED", calc)}),
                       settings({setting("MEAS", "ENUM", "VMETERS")}), vm, {});
    // With the text VMETERS the low bound is shown as it is, its markup unescaped.
    EXPECT_EQ(meters[0].value, "<200>");
}

TEST_F(LimitConversion, TripCurrentOfPulseMode) {
    auto ms = measures("HV_ADAPT", {result("I_TEST_MAX__mA", "OK_RES", "3", "mA", true, false, 1),
                                    result("U_TEST__V", "OK_RES", "1000", "V", false, false, 0)});
    const std::vector<convert::Parameter> pulses = {{"MODE", "MODE", "PULSES", ""}};
    const auto ls = limits({limit(1, "0", "10"), limit(0, "900", "1100", false, "EVAL_ENABLED")});
    // A copy for each call, so every call starts from the same two measures.
    auto a = ms;
    const auto rows = convert_limits("HV_ADAPT", ls, settings({}), a, pulses);
    // RESULT_ORDER of HV_ADAPT: I_TEST_MAX__mA, U_TEST__V; T_I_TRIP is unlisted and last.
    ASSERT_EQ(names(rows), (std::vector<std::string>{"I_TEST_MAX__mA", "U_TEST__V", "T_I_TRIP"}));
    // The extra T_I_TRIP row of PULSES mode takes the number and bounds of limit 0 and has no
    // colour.
    EXPECT_EQ(rows[2].number, 0u);
    EXPECT_EQ(rows[2].value, "*900...1100");
    EXPECT_EQ(rows[2].colour, "");
    auto b = ms;
    // In BURN mode limit 0 gives only its U_TEST__V row.
    EXPECT_EQ(
        convert_limits("HV_ADAPT", ls, settings({}), b, {{"MODE", "MODE", "BURN", ""}}).size(), 2u);
    auto c = ms;
    // Without limit 0, PULSES mode adds no T_I_TRIP row.
    EXPECT_EQ(
        convert_limits("HV_ADAPT", limits({limit(1, "0", "10")}), settings({}), c, pulses).size(),
        1u);
}

TEST_F(LimitConversion, FunctionsWithoutAnyOrderKeepTheirs) {
    auto ms = measures("FUNC_TEST", {result("B", "OK_RES", "1", "", false, false, 1),
                                     result("A", "OK_RES", "1", "", false, false, 2)});
    // With no order lists for FUNC_TEST the rows keep the order of the measures, B before A, and
    // are not sorted by name or number.
    EXPECT_EQ(names(convert_limits("FUNC_TEST", limits({limit(1, "1", "1"), limit(2, "1", "1")}),
                                   settings({}), ms, {})),
              (std::vector<std::string>{"B", "A"}));
}

}  // namespace
}  // namespace tvk310_exporter::convert
