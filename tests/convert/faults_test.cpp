// Conversion faults met with independently written tester data: free texts and names that were
// translated already must reach the screen as they are.
#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "convert/convert.hpp"
#include "convert/convert_support.hpp"
#include "convert/limits.hpp"
#include "convert/results.hpp"
#include "lang/lookup.hpp"
#include "support/capture_sink.hpp"

namespace tvk310_exporter::convert {
namespace {

using test::item;
using test::limit;
using test::result;
using test::results;
using test::setting;

// Display names of the measures in order, for comparing whole lists at once.
std::vector<std::string> names(const std::vector<Measure>& list) {
    std::vector<std::string> out;
    for (const auto& m : list) out.push_back(m.name);
    return out;
}

// Keys the table knows are translated. Free text, unknown keys and texts already translated, such
// as A &amp; B, pass through with their case and markup unchanged.
TEST(TranslationPass, KeepsTextsNoTableKnowsAndTranslatesKeys) {
    // Pins these translations for the test; REMARK2 and REMARK3 have none, so their names stay as
    // keys.
    test::pin_translations({{"REMARK", "Remark"}, {"OK_RES", "OK"}, {"AMP", "A &amp; B"}});
    auto made = convert_results(
        "DOCUMENTATION",
        results({result("REMARK", "OK_RES", "Manual rev. 3"), result("REMARK2", "OK_RES", "yes"),
                 result("REMARK3", "NOT_JUDGED", "filed"), result("AMP", "OK_RES", "\"x\""),
                 result("Pump_Hz", "OK_RES", "50", "Hz")}));
    // Translation is a separate pass over the measures that convert_results made.
    translate_results(made);
    ASSERT_EQ(made.size(), 5u);
    // Free text of the tester, unknown keys and texts translated already keep their case.
    EXPECT_EQ(made[0].result, "Manual rev. 3");
    EXPECT_EQ(made[2].result, "filed");
    EXPECT_EQ(made[3].result, "\"x\"");
    EXPECT_EQ(names(made),
              (std::vector<std::string>{"Remark", "REMARK2", "REMARK3", "A &amp; B", "Pump_Hz"}));
    // What a table knows is translated as before.
    EXPECT_EQ(made[1].result, "Yes");
    EXPECT_EQ(made[0].outcome, "OK");
    EXPECT_EQ(made[4].result, "50");
}

// Parameterised over languages; TearDown puts English back so later tests do not inherit the
// language set here.
class ShippedTexts : public ::testing::TestWithParam<lang::Language> {
  protected:
    void TearDown() override { lang::set_language(lang::Language::ENG); }
};

TEST_P(ShippedTexts, ResultNamesAreNotUpperCasedOnTheSecondLookup) {
    lang::set_language(GetParam());
    const bool czech = GetParam() == lang::Language::CZE;
    // Stops early with a clear message when the shipped texts for the language are missing,
    // instead of failing on every name.
    ASSERT_EQ(lang::tr("DURATION"), czech ? "Doba trvání" : "Duration") << "texts not loaded";
    // RPE results with units are converted and then translated; each name must come out as the
    // shipped text.
    auto made = convert_results("RPE", results({result("I_MEAS__A", "OK_RES", "10", "A"),
                                                result("COMPENSATION_RES", "OK_RES", "0.02", "Ohm"),
                                                result("DURATION", "OK_RES", "5", "s"),
                                                result("MAIN_RES", "OK_RES", "0.1", "Ohm")}));
    translate_results(made);
    const std::vector<std::string> expected =
        czech ? std::vector<std::string>{"Měřicí proud", "Kompenzace měřicích vodičů",
                                         "Doba trvání", "Hlavní výsledek"}
              : std::vector<std::string>{"Measuring current", "Test lead compensation", "Duration",
                                         "Main result"};
    // Each name must match the shipped text exactly, so a second lookup that upper-cased an
    // already translated name would show up here.
    EXPECT_EQ(names(made), expected);
}

// Test names come from lang::to_string of the language.
INSTANTIATE_TEST_SUITE_P(EnglishAndCzech, ShippedTexts,
                         ::testing::Values(lang::Language::ENG, lang::Language::CZE),
                         [](const auto& info) { return lang::to_string(info.param); });

// The verdicts as the tester writes them ("PASS", "FAIL") come out in the user's language, the
// step's outcome and a main result without a unit alike; the screen, the PDF and the CSV show
// what the conversion made. "FAIL" stayed English beside the translated "Pass".
class ShippedVerdicts : public ShippedTexts {};

TEST_P(ShippedVerdicts, PassAndFailInTheUsersLanguage) {
    lang::set_language(GetParam());
    struct Texts {
        lang::Language language;
        const char* passed;
        const char* failed;
    };
    const Texts all[] = {{lang::Language::ENG, "Pass", "Fail"},
                         {lang::Language::GER, "Bestanden", "Nicht bestanden"},
                         {lang::Language::ITA, "Superato", "Non superato"},
                         {lang::Language::CZE, "Vyhovuje", "Nevyhovuje"}};
    // The found row is dereferenced directly, so each language in the instantiation below needs a
    // row in all.
    const Texts& want = *std::find_if(std::begin(all), std::end(all),
                                      [&](const Texts& t) { return t.language == GetParam(); });
    models::autos::AutoWrapper wrapper;
    // One VISUAL_INSP step per verdict, each with a main result and an OVERALL_RES entry carrying
    // the same verdict and state.
    for (const char* verdict : {"PASS", "FAIL"}) {
        // PASS pairs with OK_RES and FAIL with NOT_OK_RES.
        const char* state = verdict == std::string("PASS") ? "OK_RES" : "NOT_OK_RES";
        models::autos::Step step;
        step.function = "VISUAL_INSP";
        // The fifth argument true marks the main result; the OVERALL_RES entry sets the sixth
        // instead.
        step.measurement.push_back(
            {test::measurement({result("MAIN_RES", state, verdict, "", true),
                                result("OVERALL_RES", state, verdict, "", false, true)})});
        wrapper.auto_.step_holder.push_back({std::move(step)});
    }
    // Each step gives one measurement, in step order, so index 0 is the PASS step and index 1 the
    // FAIL step.
    const ConvertedAuto converted = convert_auto(wrapper);
    ASSERT_EQ(converted.measurements.size(), 2u);
    // Both the outcome and the main result text are translated from the tester's verdict.
    EXPECT_EQ(converted.measurements[0].outcome, want.passed);
    EXPECT_EQ(converted.measurements[1].outcome, want.failed);
    EXPECT_EQ(converted.measurements[0].main_result.result, want.passed);
    EXPECT_EQ(converted.measurements[1].main_result.result, want.failed);
}

// All four languages that have a row in all.
INSTANTIATE_TEST_SUITE_P(EveryLanguage, ShippedVerdicts,
                         ::testing::Values(lang::Language::ENG, lang::Language::GER,
                                           lang::Language::ITA, lang::Language::CZE),
                         [](const auto& info) { return lang::to_string(info.param); });

// Steps without measurements: an unset value equals the auto test's "Not specified" and is no
// change; a real change is still reported.
TEST(UnmeasuredStepEnvironment, UnsetValuesAreNoChange) {
    // The auto-level items hold three unset markers (-1 V, empty and -999999999) and one real
    // value, MAX_POWER 7.
    test::pin_translations();
    const auto auto_items = test::environment(
        {item("U_NOM_PHASE_TO_PHASE_L_L", "NUMBER", "-1 V"), item("CONTACT_VOLTAGE", "NUMBER", ""),
         item("TEMPERATURE", "NUMBER", "-999999999"), item("MAX_POWER", "NUMBER", "7")});
    struct Case {
        const char* function;
        std::vector<models::autos::EnvironmentItem> items;
        std::vector<std::string> changed;  // values of the reported changes
    };
    // Each step repeats an unset marker, in the same or another written form, except the last,
    // which also changes MAX_POWER from 7 to 5.
    const std::vector<Case> cases = {
        {"HEADER", {item("U_NOM_PHASE_TO_PHASE_L_L", "NUMBER", "-1 V")}, {}},
        {"HEADER", {item("U_NOM_PHASE_TO_PHASE_L_L", "NUMBER", "-1.0")}, {}},
        {"ILEAK", {item("CONTACT_VOLTAGE", "NUMBER", "")}, {}},
        {"SUB_HEADER", {item("TEMPERATURE", "NUMBER", "-999999999")}, {}},
        // Out of order and with one real change: only that one is reported.
        {"ILEAK",
         {item("MAX_POWER", "NUMBER", "5"), item("CONTACT_VOLTAGE", "NUMBER", "-1"),
          item("U_NOM_PHASE_TO_PHASE_L_L", "NUMBER", "-1 V")},
         {"5 kW"}},
    };
    // The steps carry environments but no measurements, yet each still yields one record, as the
    // size assertion below requires.
    models::autos::AutoWrapper wrapper;
    wrapper.auto_.environment = auto_items;
    for (const auto& c : cases) {
        models::autos::Step step;
        step.function = c.function;
        step.environment = test::environment(c.items);
        wrapper.auto_.step_holder.push_back({std::move(step)});
    }
    const ConvertedAuto converted = convert_auto(wrapper);
    // Every unset marker at auto level shows as Not specified; only MAX_POWER keeps a real value.
    for (const auto& row : converted.environment.rows) {
        if (row.raw_name == "MAX_POWER") continue;
        EXPECT_EQ(row.value, "Not specified") << row.raw_name;
    }
    // One record per step, in step order, so record i belongs to case i.
    ASSERT_EQ(converted.measurements.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& record = converted.measurements[i];
        std::vector<std::string> changed;
        // Collects the display values of the reported changes; 5 kW shows the unit added to the
        // step's value.
        for (const auto& row : record.environment_changes) changed.push_back(row.value);
        EXPECT_EQ(changed, cases[i].changed);
        // The lists differ (fewer rows, other order), so a list is there, if empty.
        EXPECT_TRUE(record.environment_change);
    }
}

// A HEADER step followed by an ILEAK step with one setting, a main result I_leak, one further
// result and an overall PASS. The auto environment holds MAX_POWER 7, and both lookup-map tests
// convert this.
models::autos::AutoWrapper leak_test() {
    models::autos::Step header;
    header.function = "HEADER";
    models::autos::Step step;
    step.function = "ILEAK";
    step.setting = test::settings({test::setting("MEAS", "ENUM", "I_DIFF")});
    step.measurement.push_back(
        {test::measurement({result("I_leak", "OK_RES", "0.3", "mA", true, false, 1),
                            result("I_MEAS__A", "OK_RES", "1", "A"),
                            result("OVERALL_RES", "OK_RES", "PASS", "", false, true)})});
    models::autos::AutoWrapper wrapper;
    wrapper.auto_.environment = test::environment({item("MAX_POWER", "NUMBER", "7")});
    wrapper.auto_.step_holder.push_back({std::move(header)});
    wrapper.auto_.step_holder.push_back({std::move(step)});
    return wrapper;
}

// The tester's values in a limit description are values, not keys: a miss keeps its text (the
// fuse type "gG" stayed "GG" through the key lookup's upper-casing), a hit is translated.
TEST(LimitDescriptionValues, AMissKeepsTheTestersTextAHitIsTranslated) {
    // TYPE, I_NOM and LIMIT_MATERIAL are pinned as labels, and CU as a value that has a
    // translation.
    test::pin_translations({{"TYPE", "Type"},
                            {"I_NOM", "I<small>n</small>"},
                            {"LIMIT_MATERIAL", "Material"},
                            {"CU", "Copper"}});
    struct Case {
        const char* function;
        std::vector<models::autos::Parameter> calc;
        std::string expected;
    };
    // LOOP joins label and value with a colon and a space and keeps the tester's text, so 16 gets
    // no unit. The mains system is matched regardless of case and translated, so tn_s gives TN-S.
    // RPE joins with a bare colon and appends m, mm² and Ω right after the numbers. Cu-flex misses
    // and stays, while CU hits and becomes Copper; unpinned labels such as LIMIT_LENGTH stay keys.
    const std::vector<Case> cases = {
        {"LOOP",
         {{"LIMIT_TYPE", "gG"}, {"MAINS_SYSTEM", "TN_S"}, {"LIMIT_CURRENT_NOM", "16 A"}},
         "0...2.5; Type: gG, Mains system: TN-S, I<small>n</small>: 16 A"},
        {"LOOP",
         {{"LIMIT_TYPE", "b"}, {"MAINS_SYSTEM", "tn_s"}, {"LIMIT_CURRENT_NOM", "16"}},
         "0...2.5; Type: b, Mains system: TN-S, I<small>n</small>: 16"},
        {"RPE",
         {{"LIMIT_LENGTH", "10"},
          {"LIMIT_MATERIAL", "Cu-flex"},
          {"LIMIT_SECTION", "2.5"},
          {"LIMIT_TOLERANCE", "0.1"}},
         "0...2.5; LIMIT_LENGTH:10m, Material:Cu-flex, LIMIT_SECTION:2.5mm², "
         "LIMIT_TOLERANCE:0.1Ω"},
        {"RPE",
         {{"LIMIT_LENGTH", "10"},
          {"LIMIT_MATERIAL", "CU"},
          {"LIMIT_SECTION", "2.5"},
          {"LIMIT_TOLERANCE", "0.1"}},
         "0...2.5; LIMIT_LENGTH:10m, Material:Copper, LIMIT_SECTION:2.5mm², "
         "LIMIT_TOLERANCE:0.1Ω"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // The 0...2.5 prefix matches the limit's two values 0 and 2.5, given before the
        // calculation parameters.
        const auto described =
            limit_description(c.function, "", limit(1, "0", "2.5", true, "EVAL_ENABLED", c.calc));
        ASSERT_TRUE(described.has_value());
        EXPECT_EQ(*described, c.expected);
    }
}

// Values that were bent: a setting without a unit entry, and a result the tester could not
// measure clearly.
models::autos::AutoWrapper measured_step(std::string function,
                                         std::vector<models::autos::Setting> list,
                                         std::vector<models::autos::Result> measured) {
    // Wraps one step with the given settings and a single measurement of the given results as the
    // only step of an auto test.
    models::autos::Step step;
    step.function = std::move(function);
    step.setting = test::settings(std::move(list));
    step.measurement.push_back({test::measurement(std::move(measured))});
    models::autos::AutoWrapper wrapper;
    wrapper.auto_.step_holder.push_back({std::move(step)});
    return wrapper;
}

// A setting with no unit entry shows its bare value and logs one error naming the quoted key,
// while one with an entry gets its unit after a space. The parameters come back with
// VOLTAGE_TEST_NOM first, although it was given second.
TEST(BentValues, ASettingWithoutAUnitEntryShowsItsValueAndIsLogged) {
    test::pin_translations({{"CURRENT_LIMIT", "Current limit"}});
    test::ScopedCapture capture;
    const auto c = convert_auto(measured_step(
        "HV_ADAPT",
        {setting("CURRENT_LIMIT", "NUMBER", 100), setting("VOLTAGE_TEST_NOM", "NUMBER", "1000")},
        {result("U_TEST__V", "OK_RES", "1000", "V", true)}));
    ASSERT_EQ(c.measurements.size(), 1u);
    const auto& parameters = c.measurements[0].parameters;
    ASSERT_EQ(parameters.size(), 2u);
    EXPECT_EQ(parameters[0].raw_name, "VOLTAGE_TEST_NOM");
    EXPECT_EQ(parameters[0].value, "1000 V");
    EXPECT_EQ(parameters[1].name, "Current limit");
    EXPECT_EQ(parameters[1].value, "100");
    EXPECT_EQ(capture->messages("tvk310_exporter::convert", spdlog::level::err),
              (std::vector<std::string>{"Missing units for \"CURRENT_LIMIT\""}));
}

// A NOT_WELL_DEFINED value is translated, loses its unit and is marked as a string, whether or not
// it is the main result. Other texts such as >299 and >300 keep their units and are not marked.
TEST(BentValues, NotWellDefinedLosesItsUnitOtherTextsKeepTheirs) {
    test::pin_translations({{"NOT_WELL_DEFINED", "Not clearly defined"}});
    const auto c = convert_auto(
        measured_step("RISO", {},
                      {result("RESISTANCE__MOhm", "NOT_JUDGED", "NOT_WELL_DEFINED", "MOhm", true),
                       result("VOLTAGE__V", "OK_RES", "NOT_WELL_DEFINED", "V"),
                       result("RAMP_VOLTAGE__V", "OK_RES", ">299", "MΩ"),
                       result("T_TRIP__ms", "OK_RES", ">300", "ms")}));
    ASSERT_EQ(c.measurements.size(), 1u);
    const auto& m = c.measurements[0];
    EXPECT_EQ(m.main_result.result, "Not clearly defined");
    EXPECT_EQ(m.main_result.unit, "");
    EXPECT_TRUE(m.main_result.string);
    // The main result is not among results, and the other three come back in the order checked
    // below rather than the input order.
    ASSERT_EQ(m.results.size(), 3u);
    EXPECT_EQ(m.results[0].raw_name, "RAMP_VOLTAGE__V");
    EXPECT_EQ(m.results[0].result, ">299");
    EXPECT_EQ(m.results[0].unit, "MΩ");
    EXPECT_FALSE(m.results[0].string);
    EXPECT_EQ(m.results[1].raw_name, "VOLTAGE__V");
    EXPECT_EQ(m.results[1].result, "Not clearly defined");
    EXPECT_EQ(m.results[1].unit, "");
    EXPECT_TRUE(m.results[1].string);
    EXPECT_EQ(m.results[2].raw_name, "T_TRIP__ms");
    EXPECT_EQ(m.results[2].result, ">300");
    EXPECT_EQ(m.results[2].unit, "ms");
}

TEST(LookupMapsForTesting, ConversionWithBothMapsEmpty) {
    // Both the translation map and the alias map are emptied, so every key shows as written.
    lang::set_translations_for_testing({}, std::unordered_map<std::string, std::string>{});
    const ConvertedAuto c = convert_auto(leak_test());
    ASSERT_EQ(c.measurements.size(), 2u);
    // No alias is followed: with the built-in table "MEAS" would come back as "T_MEAS".
    const auto& record = c.measurements[1];
    ASSERT_EQ(record.parameters.size(), 1u);
    EXPECT_EQ(record.parameters[0].name, "MEAS");
    EXPECT_EQ(record.parameters[0].value, "I_DIFF");
    EXPECT_EQ(record.name, "ILEAK");
    EXPECT_EQ(record.main_result.name, "I_leak");
    ASSERT_EQ(record.results.size(), 1u);
    EXPECT_EQ(record.results[0].name, "I_MEAS__A");
    // The verdict stays the tester's PASS, and the header's temperature stays the raw key
    // NOT_SPECIFIED.
    EXPECT_EQ(record.outcome, "PASS");
    EXPECT_EQ(c.measurements[0].temperature, "NOT_SPECIFIED");
    ASSERT_EQ(c.environment.rows.size(), 1u);
    EXPECT_EQ(c.environment.rows[0].name, "MAX_POWER");
    // The kW unit is still appended with no translations at all.
    EXPECT_EQ(c.environment.rows[0].value, "7 kW");
    // tr_or_original gives back the text unchanged, without upper-casing, when nothing matches.
    EXPECT_EQ(lang::tr_or_original("meas"), "meas");
}

TEST(LookupMapsForTesting, APinnedAliasMapIsTheOnlyOneFollowed) {
    // Only the pinned alias from MEAS to T_MEAS is followed, and T_MEAS is translated. I_MEAS__A
    // stays a key because the pinned map replaces the built-in aliases.
    lang::set_translations_for_testing(
        {{"T_MEAS", "Measurement mode"}},
        std::unordered_map<std::string, std::string>{{"MEAS", "T_MEAS"}});
    const ConvertedAuto c = convert_auto(leak_test());
    ASSERT_EQ(c.measurements.size(), 2u);
    const auto& record = c.measurements[1];
    ASSERT_EQ(record.parameters.size(), 1u);
    EXPECT_EQ(record.parameters[0].name, "Measurement mode");
    ASSERT_EQ(record.results.size(), 1u);
    EXPECT_EQ(record.results[0].name, "I_MEAS__A");  // the built-in table has an alias for it

    // Without the second argument the built-in aliases are back.
    lang::set_translations_for_testing({});
    EXPECT_EQ(lang::tr("MEAS"), "T_MEAS");
}

}  // namespace
}  // namespace tvk310_exporter::convert
