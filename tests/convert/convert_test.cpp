/*
 * Tests convert_auto, which turns an AutoWrapper of steps into a ConvertedAuto: numbered and
 * lettered measurements, display names, filtered parameters, environment changes, and the memory
 * and machine summaries. Every fixture pins a small translation set before each test, so every
 * expected text comes from that set and not from shipped data. The helpers step, wrap and passed
 * build the input with fixed defaults, and numbers and position_flags project the output down to
 * what a test compares. Tests that check the log or stdout capture it around the convert_auto
 * call.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/convert.hpp"
#include "convert/convert_support.hpp"
#include "hash/calculate_hash.hpp"
#include "support/capture_sink.hpp"

namespace tvk310_exporter::convert {
namespace {

using hash::calculate_hash;
using models::autos::AutoWrapper;
using models::autos::Step;
using test::item;
using test::measurement;
using test::result;
using test::setting;
using Json = models::autos::JsonValue;

// Pinning in SetUp runs before each test. MemoryInfoConversion derives from this fixture, so its
// tests see the same texts.
class StepConversion : public ::testing::Test {
  protected:
    void SetUp() override { test::pin_translations(); }
};

// Every step gets the standard "EN 60204-1", which MeasurementFields expects back unchanged.
// Without a panel argument the main panel is P1.
Step step(std::string function, std::vector<models::autos::Setting> list = {},
          std::vector<models::autos::Measurement> ms = {}, std::string panel = "P1") {
    Step s;
    s.function = std::move(function);
    s.setting = test::settings(std::move(list));
    for (auto& m : ms) s.measurement.push_back({std::move(m)});
    s.main_panel = std::move(panel);
    s.standard = "EN 60204-1";
    return s;
}

AutoWrapper wrap(std::vector<Step> steps) {
    AutoWrapper w;
    w.auto_.code = "7";
    w.auto_.name = "Line 1";
    for (auto& s : steps) w.auto_.step_holder.push_back({std::move(s)});
    return w;
}

// One main result with limit number 1 and one overall PASS. The date parameter lets two otherwise
// equal steps differ, which the hash test relies on.
models::autos::Measurement passed(std::int64_t date = 1700000000) {
    return measurement({result("R_PE_TOT__Ohm", "OK_RES", "0.1", "Ohm", true, false, 1),
                        result("OVERALL_RES", "OK_RES", "PASS", "", false, true)},
                       date);
}

std::vector<std::string> numbers(const ConvertedAuto& c) {
    std::vector<std::string> out;
    for (const auto& m : c.measurements) out.push_back(m.number);
    return out;
}

std::vector<bool> position_flags(const ConvertedAuto& c) {
    std::vector<bool> out;
    for (const auto& m : c.measurements) out.push_back(m.position_changed);
    return out;
}

// HEADER opens level 2, so the next step is 2.1. SUB_HEADER takes 2.2 and opens a level below it.
// The three measurements of one step share 2.2.1 and are lettered a to c. A step without
// measurements still takes a number (2.2.3). The flags are true where the main panel differs from
// the previous one: the first step, the SUB_HEADER on P2, and the return to P1 at 2.2.2.
TEST_F(StepConversion, NumbersAndPositions) {
    auto c = convert_auto(wrap({
        step("RPE", {}, {passed()}, "P1"),                      // 1
        step("HEADER", {}, {}, "P1"),                           // 2
        step("RPE", {}, {passed()}, "P1"),                      // 2.1
        step("SUB_HEADER", {}, {}, "P2"),                       // 2.2
        step("RPE", {}, {passed(), passed(), passed()}, "P2"),  // 2.2.1.a-c
        step("RPE", {}, {passed()}, "P1"),                      // 2.2.2
        step("RPE", {}, {}, "P1"),                              // 2.2.3
        step("RPE", {}, {passed()}, "P1"),                      // 2.2.4
    }));
    EXPECT_EQ(numbers(c), (std::vector<std::string>{"1", "2", "2.1", "2.2", "2.2.1.a", "2.2.1.b",
                                                    "2.2.1.c", "2.2.2", "2.2.3", "2.2.4"}));
    // First step against 0; the unmeasured step also moves the previous position along.
    EXPECT_EQ(position_flags(c), (std::vector<bool>{true, false, false, true, false, false, false,
                                                    true, false, false}));
}

// 28 measurements on one step. Index 25 is the 26th and gets z, index 26 goes on with aa, and
// index 27 with ab. For these 28 measurements the captured error log holds the same message
// exactly twice.
TEST_F(StepConversion, MoreThanTwentySixMeasurementsGoOnLettering) {
    std::vector<models::autos::Measurement> many(28, passed());
    test::ScopedCapture capture;
    auto c = convert_auto(wrap({step("RPE", {}, many)}));
    ASSERT_EQ(c.measurements.size(), 28u);
    EXPECT_EQ(c.measurements[25].number, "1.z");
    EXPECT_EQ(c.measurements[26].number, "1.aa");
    EXPECT_EQ(c.measurements[27].number, "1.ab");
    EXPECT_EQ(
        capture->messages("tvk310_exporter::convert", spdlog::level::err),
        (std::vector<std::string>(
            2, "There was never supposed to be more than 25 measurements on a single step.")));
}

// Each case starts with the function name and the step's settings, and ends with the display name
// it must get. Pinned keys are translated: "UF" gives its markup and "auto" gives "Automatic". An
// unknown value or a non-string value (3) falls back to the function name alone.
TEST_F(StepConversion, DisplayNames) {
    struct Case {
        std::string function;
        std::vector<models::autos::Setting> list;
        std::string name;
    };
    const Case cases[] = {
        {"RCD", {setting("MEAS", "ENUM", "AUTO")}, "RCD AUTO"},
        {"RCD", {setting("MEAS", "ENUM", "UF")}, "U<small>F</small>"},
        {"RCD", {setting("MEAS", "ENUM", "IMD")}, "IMD"},
        {"RCD", {setting("MEAS", "ENUM", "RCM")}, "RCM"},
        {"RISO", {setting("MEAS", "ENUM", "RAMP")}, "R<small>INS</small> RAMP"},
        {"RISO", {setting("MEAS", "ENUM", "unknown")}, "RISO"},
        {"RPE", {}, "RPE"},
        {"RPE", {setting("CONN", "ENUM", "yes")}, "RPE Yes"},
        {"HV_ADAPT", {setting("MEAS", "ENUM", "auto")}, "HV_ADAPT Automatic"},
        {"UP", {setting("MEAS", "ENUM", 3)}, "UP"},
        {"FUNC_TEST", {}, "FUNC_TEST"},
        {"TIMER", {}, "Timer"},
    };
    for (const auto& c : cases) {
        // Each case is converted as its own one-step auto, so the cases do not affect each other.
        auto converted = convert_auto(wrap({step(c.function, c.list)}));
        EXPECT_EQ(converted.measurements.at(0).name, c.name) << c.function;
    }
}

// Of the four URES settings, LIMIT_T and TIME_MODE are dropped. MODE and LIMIT_U stay, in their
// input order.
TEST_F(StepConversion, UresResidualVoltageCleanUp) {
    // ENUM values are translation keys; "T_RES" as a value of another setting also counts.
    auto c = convert_auto(
        wrap({step("URES",
                   {setting("MODE", "ENUM", "T_RES"), setting("LIMIT_T", "NUMBER", "1"),
                    setting("TIME_MODE", "NUMBER", "2"), setting("LIMIT_U", "NUMBER", "60")},
                   {passed()})}));
    std::vector<std::string> keys;
    for (const auto& p : c.measurements[0].parameters) keys.push_back(p.raw_name);
    EXPECT_EQ(keys, (std::vector<std::string>{"MODE", "LIMIT_U"}));
}

// Sentinel values: a temperature of -999999999 and an altitude of -1 become "Not specified", while
// a humidity of 0 is kept as "0". Date 0 gives the epoch timestamp. Of three results only X stays
// in results, because the main result moves to main_result and OVERALL_RES leaves the list.
TEST_F(StepConversion, MeasurementFields) {
    auto m = measurement({result("R_PE_TOT__Ohm", "OK_RES", "0.1", "Ohm", true, false, 1),
                          result("OVERALL_RES", "NOT_OK_RES", "FAIL", "", false, true),
                          result("X", "OK_RES", "1", "", false, true)},
                         0);
    m.temperature = -999999999;
    m.humidity = 0;
    m.altitude = -1;
    m.limit_off = true;
    m.remarks = "checked";
    auto s = step("RPE", {}, {m});
    s.description = "PE of the cabinet";
    s.sub_panel = "S";
    s.test_point = "T";
    auto c = convert_auto(wrap({s}));
    const Measurement& r = c.measurements.at(0);
    EXPECT_EQ(r.temperature, "Not specified");
    EXPECT_EQ(r.humidity, "0");
    EXPECT_EQ(r.altitude, "Not specified");
    EXPECT_EQ(r.state, "OK_RES");  // the later overall result's state
    EXPECT_EQ(r.outcome, "FAIL");  // the verdict is found although its name is translated
    EXPECT_EQ(r.outcome_colour, "#C01C28");
    EXPECT_EQ(r.measurement_timestamp, "01.01.1970 00:00:00");
    // The empty control panel still keeps its label in the text, followed by an empty value.
    EXPECT_EQ(r.position_text, "Main panel: P1 - Sub panel: S - Control panel:  - Test point: T");
    EXPECT_EQ(r.position, (Position{"P1", "S", "", "T"}));
    EXPECT_TRUE(r.limit_off);
    EXPECT_EQ(r.remarks, "checked");
    EXPECT_EQ(r.description, "PE of the cabinet");
    EXPECT_EQ(r.standard, "EN 60204-1");
    EXPECT_EQ(r.engineer, "Eve");
    EXPECT_EQ(r.raw_name, "RPE");
    EXPECT_EQ(r.main_result.raw_name, "R_PE_TOT__Ohm");
    ASSERT_EQ(r.results.size(), 1u);
    EXPECT_EQ(r.results[0].raw_name, "X");
}

// Without measurements, every field taken from a measurement comes out empty, and the environment
// texts fall back to "Not specified". The main result equals Measure::empty_main().
TEST_F(StepConversion, StepWithoutMeasurements) {
    auto s = step("RPE", {setting("TIMER", "NUMBER", "3"), setting("CONN", "ENUM", "yes")});
    auto c = convert_auto(wrap({s}));
    const Measurement& r = c.measurements.at(0);
    EXPECT_TRUE(r.results.empty());
    EXPECT_TRUE(r.limits.empty());
    EXPECT_EQ(r.main_result, Measure::empty_main());
    EXPECT_EQ(r.engineer, "");
    EXPECT_EQ(r.outcome, "");
    EXPECT_EQ(r.state, "");
    EXPECT_EQ(r.measurement_timestamp, "");
    EXPECT_EQ(r.temperature, "Not specified");
    EXPECT_EQ(r.humidity, "Not specified");
    EXPECT_EQ(r.altitude, "Not specified");
    EXPECT_FALSE(r.environment_change);
    // Settings unordered (PARAMETER_ORDER of RPE would put CONN first).
    ASSERT_EQ(r.parameters.size(), 2u);
    EXPECT_EQ(r.parameters[0].raw_name, "TIMER");
}

// The auto sets TEMPERATURE 20, FREQUENCY 50 and MAX_POWER 7. The measured step changes the first
// two to -1 and -1.0 and keeps MAX_POWER, so it has two changes. The unmeasured step copies those
// values, and the last step repeats the auto's values exactly.
TEST_F(StepConversion, EnvironmentChangesOfSteps) {
    auto w = wrap({});
    w.auto_.environment =
        test::environment({item("TEMPERATURE", "NUMBER", "20"), item("FREQUENCY", "NUMBER", "50"),
                           item("MAX_POWER", "NUMBER", "7")});
    auto measured = step("RPE", {}, {passed()});
    measured.environment =
        test::environment({item("TEMPERATURE", "NUMBER", -1), item("FREQUENCY", "NUMBER", -1.0),
                           item("MAX_POWER", "NUMBER", "7")});
    auto unmeasured = step("RPE");
    unmeasured.environment = measured.environment;
    auto same = step("RPE", {}, {passed()});
    same.environment = w.auto_.environment;
    // This assignment replaces the empty step list that wrap({}) left, so the three steps keep
    // this order.
    w.auto_.step_holder = {{measured}, {unmeasured}, {same}};
    auto c = convert_auto(w);

    const auto& fixed = c.measurements[0];
    EXPECT_TRUE(fixed.environment_change);
    ASSERT_EQ(fixed.environment_changes.size(), 2u);
    // The auto rows are sorted FREQUENCY, MAX_POWER, TEMPERATURE.
    EXPECT_EQ(fixed.environment_changes[0].raw_name, "FREQUENCY");
    // On a measured step the frequency -1.0 becomes "Not specified", yet the temperature -1 stays
    // "-1".
    EXPECT_EQ(fixed.environment_changes[0].value, "Not specified");  // "-1.0"
    EXPECT_EQ(fixed.environment_changes[1].raw_name, "TEMPERATURE");
    EXPECT_EQ(fixed.environment_changes[1].value, "-1");  // an unset temperature is -999999999

    const auto& raw = c.measurements[1];
    EXPECT_TRUE(raw.environment_change);
    ASSERT_EQ(raw.environment_changes.size(), 2u);
    EXPECT_EQ(raw.environment_changes[0].value, "-1.0");  // no value fixes without measurements

    // A step whose items equal the auto's items reports no change at all.
    EXPECT_FALSE(c.measurements[2].environment_change);
    EXPECT_TRUE(c.measurements[2].environment_changes.empty());
}

// TYPE_RCM with value A becomes RCM_A. The conversion prints both sides of that change to stdout,
// which gtest's internal capture collects for comparison.
TEST_F(StepConversion, RcmTypeIsPrefixed) {
    auto s = step("RCD",
                  {setting("MEAS", "ENUM", "RCM"), setting("TYPE_RCM", "ENUM", "A"),
                   setting("TYPE", "ENUM", "B")},
                  {passed()});
    testing::internal::CaptureStdout();
    auto c = convert_auto(wrap({s}));
    const std::string out = testing::internal::GetCapturedStdout();
    const auto& ps = c.measurements[0].parameters;
    const auto rcm = std::find_if(ps.begin(), ps.end(),
                                  [](const Parameter& p) { return p.raw_name == "TYPE_RCM"; });
    ASSERT_NE(rcm, ps.end());
    EXPECT_EQ(rcm->name, "RCM type");
    EXPECT_EQ(rcm->value, "RCM_A");
    EXPECT_EQ(out, "Changing RCM type from A\nChanged RCM type to RCM_A\n");
}

// Converting the same input twice must give equal hashes. Two steps that differ only in the
// measurement date must give different ones.
TEST_F(StepConversion, StepHashIsStableAndTellsStepsApart) {
    auto w = wrap({step("RPE", {}, {passed()}), step("RPE", {}, {passed(1700000001)})});
    auto a = convert_auto(w);
    auto b = convert_auto(w);
    EXPECT_EQ(calculate_hash(a.measurements[0]), calculate_hash(b.measurements[0]));
    EXPECT_NE(calculate_hash(a.measurements[0]), calculate_hash(a.measurements[1]));
}

// What a tester may send that no rule covers still gives a converted auto test, and says so in
// the log instead of losing the verdicts.
TEST_F(StepConversion, OddInputStillConverts) {
    // The environment values are a string, a JSON null and a JSON object. In the output the rows
    // come back as text, in an order that differs from the input.
    auto w = wrap({});
    w.auto_.environment = test::environment({item("CONNECTION", "NUMBER", "L1-PE"),
                                             item("CAT_RATING", "NUMBER", nullptr),
                                             item("PROTECTION_CLASS", "NUMBER", Json{{"a", 1}})});
    // MEAS is a JSON array. DURATION holds a non-number, and the limit carries a calculation
    // parameter LIMIT_X, which the output shows as "X".
    auto s = step("UP", {setting("MEAS", "ENUM", Json::array({1, 2}))},
                  {measurement({result("IMPEDANCE_Z__Ohm", "OK_RES", "0.4", "Ohm", true, false, 1),
                                result("DURATION", "OK_RES", "n/a", "s"),
                                result("OVERALL_RES", "OK_RES", "PASS", "", false, true)})});
    s.limit = test::limits({test::limit(1, "0", "1", true, "EVAL_ENABLED", {{"LIMIT_X", "1"}})});
    w.auto_.step_holder = {{s}};
    test::ScopedCapture capture;
    ConvertedAuto c;
    // The test passes only if conversion finishes without throwing on any of these inputs.
    ASSERT_NO_THROW(c = convert_auto(w));
    ASSERT_EQ(c.environment.rows.size(), 3u);
    EXPECT_EQ(c.environment.rows[0].value, "L1-PE");
    EXPECT_EQ(c.environment.rows[1].value, "{\"a\":1}");
    EXPECT_EQ(c.environment.rows[2].value, "null");
    const auto& r = c.measurements.at(0);
    EXPECT_EQ(r.name, "UP");  // the mode [1,2] is no key
    EXPECT_EQ(r.limits.at(0).value, "X");
    ASSERT_EQ(r.results.size(), 1u);
    EXPECT_EQ(r.results[0].result, "n/a");
    EXPECT_EQ(r.outcome, "PASS");
    // Each expected message must be somewhere among the captured errors. Other errors may be
    // logged as well.
    const auto errors = capture->messages("tvk310_exporter::convert", spdlog::level::err);
    for (const std::string expected : {"Missing units for environment item CONNECTION",
                                       "Failed to parse DURATION into a float... Investigate!",
                                       "The MEAS wasn't String? O_o", "INVALID LIMIT!"})
        EXPECT_NE(std::find(errors.begin(), errors.end(), expected), errors.end()) << expected;
}

// This fixture reuses the pinned translations under its own name, so these tests report as a group
// of their own.
class MemoryInfoConversion : public StepConversion {};

// With no steps, the counts are zero, the overall result is PASS, the text fields are "-", and the
// creation time is the epoch. There is no machine info.
TEST_F(MemoryInfoConversion, WithoutSteps) {
    auto c = convert_auto(wrap({}));
    EXPECT_EQ(c.memory_info.counts, "0/0/0");
    EXPECT_EQ(c.memory_info.step_count, 0u);
    EXPECT_EQ(c.memory_info.overall, "PASS");
    EXPECT_EQ(c.memory_info.first_measurement_date, "-");
    EXPECT_EQ(c.memory_info.last_measurement_date, "-");
    EXPECT_EQ(c.memory_info.site, "-");
    EXPECT_EQ(c.memory_info.from_original, "-");
    EXPECT_EQ(c.memory_info.created_by, "-");
    EXPECT_EQ(c.memory_info.created_on, "01.01.1970 00:00:00");
    EXPECT_FALSE(c.machine_info.has_value());
    EXPECT_FALSE(c.verbose);
}

// Two unmeasured steps and one passed step give "2/1/0" and the overall "/". Three unmeasured
// steps give PASS.
TEST_F(MemoryInfoConversion, OverallComparesWithTheUnmeasuredCount) {
    auto two_unmeasured_one_passed =
        convert_auto(wrap({step("RPE"), step("RPE"), step("RPE", {}, {passed()})}));
    EXPECT_EQ(two_unmeasured_one_passed.memory_info.step_count, 3u);
    EXPECT_EQ(two_unmeasured_one_passed.memory_info.counts, "2/1/0");
    EXPECT_EQ(two_unmeasured_one_passed.memory_info.overall, "/");
    auto three_unmeasured = convert_auto(wrap({step("RPE"), step("RPE"), step("RPE")}));
    EXPECT_EQ(three_unmeasured.memory_info.overall, "PASS");
}

// The second step has the earlier timestamp and still gives the first measurement date, so the
// dates come from the timestamps, not from step order. With only a code of the original set,
// from_original reads "A1 - ".
TEST_F(MemoryInfoConversion, OriginalAndMachine) {
    auto w = wrap({step("RPE", {}, {passed(1700000000)}), step("RPE", {}, {passed(1600000000)})});
    w.auto_.code_of_original = "A1";
    auto c = convert_auto(w);
    EXPECT_EQ(c.memory_info.from_original, "A1 - ");
    EXPECT_EQ(c.memory_info.first_measurement_date, "13.09.2020");
    EXPECT_EQ(c.memory_info.last_measurement_date, "14.11.2023");

    models::clients::Device d;
    d.code = "M-7";
    d.name = "Press";
    d.site = {"S1", "Plant"};
    // A value of -1 marks these as unset: the test interval shows "-" and the construction date
    // "Not specified".
    d.test_interval_value = -1;
    d.construction_year = -1;
    w.machine = d;
    c = convert_auto(w);
    EXPECT_EQ(c.memory_info.site, "Plant");
    ASSERT_TRUE(c.machine_info.has_value());
    EXPECT_EQ(c.machine_info->location, "-");
    EXPECT_EQ(c.machine_info->test_interval, "-");
    EXPECT_EQ(c.machine_info->construction_date, "Not specified");
    EXPECT_EQ(c.machine_info->site_code, "S1");
    EXPECT_EQ(c.machine_info->serial_number, "-");

    w.machine->test_interval_value = 12;
    w.machine->test_interval_unit = "U";
    // A year of 0 is a real value and gives the epoch date. Value 12 with unit U gives "12 U".
    w.machine->construction_year = 0;
    c = convert_auto(w);
    EXPECT_EQ(c.machine_info->test_interval, "12 U");
    EXPECT_EQ(c.machine_info->construction_date, "01.01.1970");
}

}  // namespace
}  // namespace tvk310_exporter::convert
