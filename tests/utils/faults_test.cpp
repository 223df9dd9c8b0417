// Conversion faults met with independently written tester data: free texts and names that were
// translated already must reach the screen as they are.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lang/database.hpp"
#include "utils/convert_support.hpp"
#include "utils/results.hpp"

namespace tvk310_exporter::utils::convert {
namespace {

using test::result;
using test::results;

// Measure names in list order, for comparing a whole result list at once.
std::vector<std::string> names(const std::vector<Measure>& list) {
    std::vector<std::string> out;
    for (const auto& m : list) out.push_back(m.name);
    return out;
}

TEST(TranslationPass, KeepsTextsNoTableKnowsAndTranslatesKeys) {
    // Only these three keys have texts, and the text for AMP already holds an escaped ampersand.
    test::pin_translations({{"REMARK", "Remark"}, {"OK_RES", "OK"}, {"AMP", "A &amp; B"}});
    auto made = convert_results(
        "DOCUMENTATION",
        results({result("REMARK", "OK_RES", "Manual rev. 3"), result("REMARK2", "OK_RES", "yes"),
                 result("REMARK3", "NOT_JUDGED", "filed"), result("AMP", "OK_RES", "\"x\""),
                 result("Pump_Hz", "OK_RES", "50", "Hz")}));
    // Translates the converted results in place.
    translate_results(made);
    ASSERT_EQ(made.size(), 5u);
    // Free text of the tester, unknown keys and texts translated already keep their case.
    EXPECT_EQ(made[0].result, "Manual rev. 3");
    EXPECT_EQ(made[2].result, "filed");
    EXPECT_EQ(made[3].result, "\"x\"");
    // Keys with a pinned text become that text, "A &amp; B" staying as given with no second
    // escaping, and keys without one stay as written.
    EXPECT_EQ(names(made),
              (std::vector<std::string>{"Remark", "REMARK2", "REMARK3", "A &amp; B", "Pump_Hz"}));
    // What a table knows is translated as before.
    EXPECT_EQ(made[1].result, "Yes");
    EXPECT_EQ(made[0].outcome, "OK");
    // A number with its unit is left as it is.
    EXPECT_EQ(made[4].result, "50");
}

class ShippedTexts : public ::testing::TestWithParam<lang::Language> {
protected:
    // Resets the language to English so that a Czech run leaves no trace on later tests in the
    // process.
    void TearDown() override { lang::set_language(lang::Language::ENG); }
};

TEST_P(ShippedTexts, ResultNamesAreNotUpperCasedOnTheSecondLookup) {
    lang::set_language(GetParam());
    const bool czech = GetParam() == lang::Language::CZE;
    // Stops the case when the shipped texts are missing, before the name comparison could fail for
    // that reason.
    ASSERT_EQ(lang::tr("DURATION"), czech ? "Doba trvání" : "Duration") << "texts not loaded";
    auto made = convert_results(
        "RPE", results({result("I_MEAS__A", "OK_RES", "10", "A"),
                        result("COMPENSATION_RES", "OK_RES", "0.02", "Ohm"),
                        result("DURATION", "OK_RES", "5", "s"),
                        result("MAIN_RES", "OK_RES", "0.1", "Ohm")}));
    translate_results(made);
    const std::vector<std::string> expected =
        czech ? std::vector<std::string>{"Měřicí proud", "Kompenzace měřicích vodičů",
                                       "Doba trvání", "Hlavní výsledek"}
            : std::vector<std::string>{"Measuring current", "Test lead compensation",
                                       "Duration", "Main result"};
    EXPECT_EQ(names(made), expected);
}

// Runs each case once in English and once in Czech.
INSTANTIATE_TEST_SUITE_P(EnglishAndCzech, ShippedTexts,
                         ::testing::Values(lang::Language::ENG, lang::Language::CZE));

}  // namespace
}  // namespace tvk310_exporter::utils::convert
