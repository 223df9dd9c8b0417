/*
 * Tests the conversion of environment items: the fixed display order and unit tables, sorting by
 * that order, and replacing the tester's unset markers. It also covers building display rows with
 * translated names and units, and finding where a step's environment differs from the auto test's.
 * Items pass through normalise_items and items_to_parameters into Parameter rows, which
 * environment_changes then compares by raw name. Error logs are captured with test::ScopedCapture
 * and read from the convert logger target. The fixture runs test::pin_translations() before each
 * test, and the expected display texts rely on it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/convert.hpp"
#include "convert/convert_support.hpp"
#include "convert/environment.hpp"
#include "convert/units.hpp"
#include "support/capture_sink.hpp"

namespace tvk310_exporter::convert {
namespace {

using test::item;
using Json = models::autos::JsonValue;

class EnvironmentConversion : public ::testing::Test {
  protected:
    // Runs before every TEST_F here, so each starts from the same pinned translations.
    void SetUp() override { test::pin_translations(); }
};

std::vector<std::string> names(const EnvironmentItems& items) {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.name);
    return out;
}

// find returns nullptr for a name with no entry, and an entry with an empty unit for a known name
// that has none. Lookups are case-sensitive, so pressure and T_U_START miss.
TEST(EnvironmentTables, OrderAndUnits) {
    ASSERT_EQ(ENVIRONMENT_ORDER.size(), 13u);
    EXPECT_EQ(ENVIRONMENT_ORDER[0], "MAINS_SYSTEM");
    EXPECT_EQ(ENVIRONMENT_ORDER[6], "PROTECTION_CLASS");
    EXPECT_EQ(ENVIRONMENT_ORDER[12], "PRESSURE");
    EXPECT_EQ(ENVIRONMENT_UNITS.entries().size(), 10u);
    EXPECT_EQ(SETTING_UNITS.entries().size(), 31u);
    // "No unit" and "no entry" are different answers.
    ASSERT_NE(ENVIRONMENT_UNITS.find("MAINS_SYSTEM"), nullptr);
    EXPECT_FALSE(ENVIRONMENT_UNITS.find("MAINS_SYSTEM")->unit.has_value());
    EXPECT_EQ(ENVIRONMENT_UNITS.find("TEMPERATURE"), nullptr);
    EXPECT_EQ(ENVIRONMENT_UNITS.find("PRESSURE")->unit, "bar");
    EXPECT_EQ(ENVIRONMENT_UNITS.find("pressure"), nullptr);
    EXPECT_EQ(SETTING_UNITS.find("T_I_TRIP")->unit, "mA");
    EXPECT_EQ(SETTING_UNITS.find("T_U_Start")->unit, "V");
    EXPECT_FALSE(SETTING_UNITS.find("LIMIT_MODE")->unit.has_value());
    EXPECT_EQ(SETTING_UNITS.find("T_U_START"), nullptr);
}

TEST_F(EnvironmentConversion, SortByTheEnvironmentOrder) {
    EnvironmentItems items = {item("CONTACT_VOLTAGE", "NUMBER", "50"),
                              item("MAINS_SYSTEM", "ENUM", "TN_S"),
                              item("FREQUENCY", "NUMBER", "50")};
    test::ScopedCapture capture;
    sort_environment_items(items);
    EXPECT_EQ(names(items),
              (std::vector<std::string>{"MAINS_SYSTEM", "FREQUENCY", "CONTACT_VOLTAGE"}));
    // Names that are all listed in ENVIRONMENT_ORDER are sorted without any log line.
    EXPECT_TRUE(capture->events().empty());

    // Unlisted names are compared as text (and logged): HUMIDITY < PRESSURE by text, PRESSURE
    // after MAX_POWER by index; the insertion sort settles on one permutation.
    EnvironmentItems mixed = {item("PRESSURE", "NUMBER", "1"), item("HUMIDITY", "NUMBER", "40"),
                              item("MAX_POWER", "NUMBER", "7")};
    sort_environment_items(mixed);
    EXPECT_EQ(names(mixed), (std::vector<std::string>{"HUMIDITY", "MAX_POWER", "PRESSURE"}));
    // Each comparison that involves an unlisted name logs one error naming the pair in the order
    // compared.
    EXPECT_EQ(capture->messages("tvk310_exporter::convert", spdlog::level::err),
              (std::vector<std::string>{"Unable to sort HUMIDITY and PRESSURE",
                                        "Unable to sort MAX_POWER and HUMIDITY"}));
}

// For MAX_POWER only the strings -1, -1.5, -1 V and the empty string become the ENUM key
// NOT_SPECIFIED; -10, -0.5, -1V and the number -1 are kept. For TEMPERATURE only the string
// -999999999 is replaced, by the text Not specified, and the type stays NUMBER.
TEST_F(EnvironmentConversion, Normalise) {
    struct Case {
        models::autos::EnvironmentItem in, out;
    };
    const Case cases[] = {
        {item("MAX_POWER", "NUMBER", "-1.5"), item("MAX_POWER", "ENUM", "NOT_SPECIFIED")},
        {item("MAX_POWER", "NUMBER", "-1 V"), item("MAX_POWER", "ENUM", "NOT_SPECIFIED")},
        {item("MAX_POWER", "NUMBER", "-1"), item("MAX_POWER", "ENUM", "NOT_SPECIFIED")},
        {item("MAX_POWER", "NUMBER", ""), item("MAX_POWER", "ENUM", "NOT_SPECIFIED")},
        {item("MAX_POWER", "NUMBER", "-10"), item("MAX_POWER", "NUMBER", "-10")},
        {item("MAX_POWER", "NUMBER", "-0.5"), item("MAX_POWER", "NUMBER", "-0.5")},
        {item("MAX_POWER", "NUMBER", "-1V"), item("MAX_POWER", "NUMBER", "-1V")},
        {item("MAX_POWER", "NUMBER", -1), item("MAX_POWER", "NUMBER", -1)},
        {item("TEMPERATURE", "NUMBER", "-1"), item("TEMPERATURE", "NUMBER", "-1")},
        {item("TEMPERATURE", "NUMBER", ""), item("TEMPERATURE", "NUMBER", "")},
        {item("TEMPERATURE", "NUMBER", "-999999999"),
         item("TEMPERATURE", "NUMBER", "Not specified")},
        {item("TEMPERATURE", "NUMBER", -999999999), item("TEMPERATURE", "NUMBER", -999999999)},
    };
    for (const auto& c : cases) {
        EnvironmentItems items = {c.in};
        normalise_items(items);
        // Both type and JSON value are compared; the dump of the input labels any failure.
        EXPECT_EQ(items[0].type, c.out.type) << c.in.value.dump();
        EXPECT_EQ(items[0].value, c.out.value) << c.in.value.dump();
    }
}

// A unit is appended after a space when the table has one. FREQUENCY has an entry without a unit,
// so nothing is added and nothing is logged. The logged cases show their value unchanged with one
// error each. ENUM values are translated instead, and colour stays empty in every row.
TEST_F(EnvironmentConversion, RowsWithUnits) {
    struct Case {
        models::autos::EnvironmentItem in;
        std::string name, value;
        bool logged = false;
    };
    // Only MAX_POWER turns -1 into Not specified; FREQUENCY shows -1 as given.
    const Case cases[] = {
        {item("MAX_POWER", "NUMBER", "7"), "Max. power", "7 kW"},
        {item("MAX_POWER", "NUMBER", "-1"), "Max. power", "Not specified"},
        {item("MAX_POWER", "NUMBER", 7.5), "Max. power", "7.5 kW"},
        {item("FREQUENCY", "NUMBER", "50"), "Frequency", "50"},
        {item("FREQUENCY", "NUMBER", "-1"), "Frequency", "-1"},
        {item("U_NOM_PHASE_TO_EARTH_L_PE", "NUMBER", "230"), "U_NOM_PHASE_TO_EARTH_L_PE", "230 V"},
        {item("MAINS_SYSTEM", "ENUM", "TN_S"), "Mains system", "TN-S"},
        {item("MAX_POWER", "ENUM", "yes"), "Max. power", "Yes"},
        // No rule covers these: the value is shown as it came, without a unit.
        {item("CONNECTION", "NUMBER", "L1-N"), "CONNECTION", "L1-N", true},
        {item("TEMPERATURE", "NUMBER", "21"), "Temperature", "21", true},
        {item("CAT_RATING", "NUMBER", 3), "CAT_RATING", "3", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.name + " " + c.in.value.dump());
        // A capture per case, so each case's errors are counted on their own.
        test::ScopedCapture capture;
        const auto rows = items_to_parameters({c.in});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].name, c.name);
        EXPECT_EQ(rows[0].raw_name, c.in.name);
        EXPECT_EQ(rows[0].value, c.value);
        EXPECT_EQ(rows[0].colour, "");
        const auto errors = capture->messages("tvk310_exporter::convert", spdlog::level::err);
        EXPECT_EQ(errors.size(), c.logged ? 1u : 0u);
        if (c.logged && !errors.empty()) {
            EXPECT_EQ(errors[0], "Missing units for environment item " + c.in.name);
        }
    }
}

TEST_F(EnvironmentConversion, StepRowsSortedOrNot) {
    const auto env = test::environment(
        {item("MAX_POWER", "NUMBER", "-1"), item("MAINS_SYSTEM", "ENUM", "TN_S")});
    // convert_step_environment sorts by ENVIRONMENT_ORDER, here with an empty auto test, while
    // unsorted_environment_rows keeps the input order; both normalise the values first.
    const auto sorted = convert_step_environment(ConvertedAuto{}, env);
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted[0].raw_name, "MAINS_SYSTEM");
    EXPECT_EQ(sorted[1].value, "Not specified");  // normalised to the ENUM key, then translated
    const auto unsorted = unsorted_environment_rows(env);
    ASSERT_EQ(unsorted.size(), 2u);
    EXPECT_EQ(unsorted[0].raw_name, "MAX_POWER");
    EXPECT_EQ(unsorted[0].value, "Not specified");  // normalised too, in its own place
}

// environment_changes returns no value when the step rows equal the auto rows in content and
// order. Otherwise it returns the step rows whose value differs from the auto row with the same
// raw name.
TEST_F(EnvironmentConversion, Changes) {
    const std::vector<Parameter> auto_rows = {{"Mains system", "MAINS_SYSTEM", "TN-S", ""},
                                              {"Max. power", "MAX_POWER", "7 kW", ""}};
    EXPECT_FALSE(environment_changes(auto_rows, auto_rows).has_value());

    auto changed = auto_rows;
    changed[1].value = "5 kW";
    changed.push_back({"Pressure", "PRESSURE", "2 bar", ""});  // no auto row: never reported
    const auto list = environment_changes(auto_rows, changed);
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 1u);
    // The reported row is the step's own row, carrying the step's value.
    EXPECT_EQ((*list)[0], changed[1]);

    // Only the order differs: a list, but an empty one.
    const auto reordered = environment_changes(auto_rows, {auto_rows[1], auto_rows[0]});
    // has_value alone tells that the lists differ in some way; the list itself holds only value
    // changes.
    ASSERT_TRUE(reordered.has_value());
    EXPECT_TRUE(reordered->empty());

    // The first step row of a name is the one compared.
    const auto twice = environment_changes(
        auto_rows, {auto_rows[0], auto_rows[1], {"Max. power", "MAX_POWER", "9 kW", ""}});
    ASSERT_TRUE(twice.has_value());
    EXPECT_TRUE(twice->empty());
}

TEST_F(EnvironmentConversion, AccountableEngineersAndItemCopies) {
    ConvertedAuto c;
    for (const char* e : {"bob", "", "Alice", "bob"}) {
        Measurement m;
        m.engineer = e;
        c.measurements.push_back(m);
    }
    // Engineers come back sorted, with duplicates and empty names dropped.
    EXPECT_EQ(accountable_engineers(c), (std::vector<std::string>{"Alice", "bob"}));
    c.environment_items = {item("FREQUENCY", "NUMBER", "50")};
    // environment_items returns a copy, so changing it leaves the converted auto untouched.
    auto copy = environment_items(c);
    copy[0].value = "60";
    EXPECT_EQ(c.environment_items[0].value, "50");
}

TEST_F(EnvironmentConversion, NonEmptyTranslation) {
    // An empty text stays empty, a known key is translated, and an unknown text comes back
    // upper-cased.
    EXPECT_EQ(tr_non_empty(""), "");
    EXPECT_EQ(tr_non_empty("yes"), "Yes");
    EXPECT_EQ(tr_non_empty("unknown text"), "UNKNOWN TEXT");
}

}  // namespace
}  // namespace tvk310_exporter::convert
