// Real-looking auto tests of every test function, converted and compared byte for byte with
// their expected form, which was worked out by hand (tests/fixtures/convert/make_fixtures.py).
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "convert/convert.hpp"
#include "convert/convert_support.hpp"
#include "lang/key_tables.hpp"
#include "lang/text.hpp"

namespace tvk310_exporter::convert {
namespace {

// Declared ahead so that fixture_texts, defined first, can copy the map that named_texts returns.
const std::unordered_map<std::string, std::string>& named_texts();

// The texts the fixtures were worked out with, besides the shared pinned set.
const std::unordered_map<std::string, std::string>& fixture_texts() {
    // Names of the alias table that the fixtures show as they are.
    static const char* const as_is[] = {
        "250 V",
        "500 V",
        "CURRENT_TEST_LOAD",
        "LOOP",
        "MEAS_LIM_RES",
        "POL",
        "RISO",
        "SAFETY_FACTOR",
        "U_L_PE__V",
        "ILEAK",
        "MULT",
        "RCD_IMD_R_F",
        "RCD",
        "30 mA",
        "VOLTAGE_NOM_DC_SUPPLY",
        "MODE_DC_SUPPLY",
        "UP",
        "I__A",
        "TIME_MODE",
        "URES",
        "CURRENT_TEST",
        "U_NOM_PHASE_TO_PHASE_L_L",
        "1000 V",
        "BURN",
        "U_NOM_PHASE_TO_EARTH_L_PE",
        "VOLTAGE__V",
    };
    // Built once, on the first call, from a copy of the named texts. Each name of as_is is added
    // under its to_upper_ascii form and maps to itself, so the pinned text of such a name is the
    // name as written. emplace leaves an existing key untouched, so where a name is in both sets
    // the named text wins.
    static const auto texts = [] {
        std::unordered_map<std::string, std::string> t = named_texts();
        for (const char* name : as_is) t.emplace(lang::to_upper_ascii(name), name);
        return t;
    }();
    return texts;
}

// Keys are the upper-case names that lookups use. The values, many with <small> markup, are the
// texts the expected files were worked out with, so changing one changes the expected output of
// every fixture that shows it.
const std::unordered_map<std::string, std::string>& named_texts() {
    static const std::unordered_map<std::string, std::string> texts = {
        {"HEADER", "Section"},
        {"SUB_HEADER", "Subsection"},
        {"PASS", "Passed"},
        {"FAIL", "Failed"},
        {"NOT_JUDGED", "Not judged"},
        {"OK_RES", "OK"},
        {"NOT_OK_RES", "Not OK"},
        {"OK_YELLOW_RES", "OK (tolerance)"},
        {"DURATION", "Duration"},
        {"COMPENSATION_RES", "Compensation"},
        // RPE
        {"RPE", "R<small>PE</small>"},
        {"CONN", "Connection"},
        {"CONNECTION", "Connection"},
        {"L_PE", "L-PE"},
        {"I_10A", "10 A"},
        {"I_25A", "25 A"},
        {"MODE", "Mode"},
        {"CONT", "Continuous"},
        {"R_PE_TOT__OHM", "R<small>PE total</small>"},
        {"I_MEAS__A", "I<small>meas</small>"},
        {"LIMIT_LENGTH", "Length"},
        {"LIMIT_MATERIAL", "Material"},
        {"LIMIT_SECTION", "Section area"},
        {"LIMIT_TOLERANCE", "Tolerance"},
        {"CU", "Copper"},
        // RISO
        {"MEAS", "Measurement mode"},
        {"RINS RAMP", "R<small>INS</small> ramp"},
        {"T_U_START", "U<small>start</small>"},
        {"T_U_STOP", "U<small>stop</small>"},
        {"RESISTANCE__MOHM", "R<small>iso</small>"},
        {"RAMP_VOLTAGE__V", "U<small>ramp</small>"},
        {"RINS", "R<small>INS</small>"},
        {"VOLTAGE", "Test voltage"},
        // LOOP
        {"Z_LINE", "Z<small>line</small>"},
        {"IMPEDANCE_Z__OHM", "Z<small>S</small>"},
        {"I_PSC__A", "I<small>PSC</small>"},
        {"TYPE", "Type"},
        {"I_NOM", "I<small>n</small>"},
        // ILEAK
        {"ILOAD_CLAMP", "I<small>load</small> clamp"},
        {"I_LEAK", "I<small>leak</small>"},
        {"F__HZ", "f"},
        {"THD_I__%", "THD<small>I</small>"},
        {"I_LOAD", "I<small>load</small>"},
        // RCD
        {"U_F__V", "U<small>contact</small>"},
        {"IDELTA1", "I<small>Δn</small>"},
        {"IDELTA5", "5 I<small>Δn</small>"},
        {"I_30MA", "30 mA"},
        // UP
        {"VMETERS", "Voltmeters"},
        {"L1_L2_L3_N", "L<small>1</small>/L<small>2</small>/L<small>3</small>/N"},
        {"U_L1_N__V", "U<small>L1-N</small>"},
        {"THD_U_L1_N__%", "THD<small>U L1-N</small>"},
        {"VOLTAGE_RIPPLE__V", "U<small>ripple</small>"},
        {"I1__A", "I<small>1</small>"},
        {"THD_U__%", "THD<small>U</small>"},
        // URES
        {"LIMIT_U", "U<small>limit</small>"},
        {"LIMIT_MODE", "Limit mode"},
        {"START_PERC", "Start"},
        {"LIMIT_T", "t<small>limit</small>"},
        {"T_RES", "t<small>res</small>"},
        {"T_RES__S", "t<small>discharge</small>"},
        {"U_RES__V", "U<small>res</small>"},
        {"RES_COUNTER", "Discharges"},
        // UDROP
        {"UDROP", "U<small>drop</small>"},
        {"I_16A", "16 A"},
        {"SMALL_DELTA_Z", "ΔZ"},
        {"SMALL_U_REF", "U<small>ref</small>"},
        {"SMALL_U_DROP", "ΔU"},
        // HV_ADAPT
        {"HV_ADAPT", "High voltage test"},
        {"VOLTAGE_TEST_NOM", "U<small>test</small>"},
        {"I_TEST_MAX__MA", "I<small>test</small>"},
        {"U_TEST__V", "U<small>out</small>"},
        {"TRIPOUTS", "Trip-outs"},
        {"HV_PULS_PERCENT_SMALL_RES", "Pulses"},
        {"T_MIN_TIME", "t<small>min</small>"},
        // FUNC_TEST, VISUAL_INSP, DOCUMENTATION
        {"FUNC_TEST", "Function test"},
        {"INSTRUCTION_NAME", "Instruction"},
        {"INSTRUCTION", "Step"},
        {"E_STOP", "Emergency stop button"},
        {"VISUAL_INSP", "Visual inspection"},
        {"CABLES", "Cables and wiring"},
        {"DOCUMENTATION", "Documentation"},
    };
    return texts;
}

// Opened in binary mode so that the bytes reach the comparison unchanged, line endings included. A
// missing or unreadable file gives an empty string rather than an error, which the first test
// turns into a failure that names the path.
std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Walks the whole JSON tree depth first and gathers every string value into out. Iterating an
// object visits its values only, so object keys are never collected. Numbers, booleans and null
// add nothing.
void collect_strings(const nlohmann::json& value, std::set<std::string>& out) {
    if (value.is_string()) out.insert(value.get<std::string>());
    if (value.is_structured())
        for (const auto& element : value) collect_strings(element, out);
}

// One entry per test function. Each entry is the file stem of a name.json input and a
// name.expected.json result, and it is also the suffix of the test names, so it must stay a valid
// test name made of letters, digits and underscores.
const std::vector<std::string> FIXTURES = {"rpe",      "riso",      "loop",        "ileak",
                                           "rcd",      "up",        "ures",        "udrop",
                                           "hv_adapt", "func_test", "visual_insp", "documentation"};

class ConversionFixtures : public ::testing::TestWithParam<std::string> {
  protected:
    // Pins the fixture texts before every test, so each translation lookup made during conversion
    // sees the texts the expected files were worked out with.
    void SetUp() override { test::pin_translations(fixture_texts()); }
    // Example: for the parameter rpe and the suffix .json this gives TVK_FIXTURES_DIR followed by
    // /convert/rpe.json.
    std::string path(const std::string& suffix) const {
        return std::string(TVK_FIXTURES_DIR) + "/convert/" + GetParam() + suffix;
    }
};

TEST_P(ConversionFixtures, ConvertsToTheHandWorkedForm) {
    const std::string input = read_text(path(".json"));
    // An empty input means the file was missing or empty. Failing here with the path keeps the
    // parse below from reporting a less telling error.
    ASSERT_FALSE(input.empty()) << path(".json");
    auto wrapper = models::autos::read_auto_wrapper(input);
    // Stops the test before the dereference below when the input is not a readable auto wrapper.
    ASSERT_TRUE(wrapper.has_value());
    const std::string expected = read_text(path(".expected.json"));
    // Compares whole pretty-printed strings, so any difference in key order, spacing or escaping
    // fails, not only a difference in values.
    EXPECT_EQ(to_pretty_json(convert_auto(*wrapper)), expected);
}

// The expected files must not depend on the built-in alias table: every name of that table that
// a fixture holds is pinned above (to itself where it is shown as it is), so that no lookup of
// the fixtures reaches an alias.
TEST_P(ConversionFixtures, UsesNoUnpinnedAliasName) {
    // Strings of the input and of the expected output are gathered together, and the set checks
    // each text only once.
    std::set<std::string> strings;
    collect_strings(nlohmann::json::parse(read_text(path(".json"))), strings);
    collect_strings(nlohmann::json::parse(read_text(path(".expected.json"))), strings);
    // The built-in alias table, whose keys are looked up below in their upper-case form.
    const auto aliases = lang::parse_internal_mapping();
    for (const auto& text : strings) {
        const std::string upper = lang::to_upper_ascii(text);
        // Only texts that are alias names are checked. Example: a string spelt Loop is upper-cased
        // to LOOP and passes, because fixture_texts holds LOOP from as_is.
        if (!aliases.contains(upper)) continue;
        EXPECT_TRUE(fixture_texts().contains(upper) ||
                    test::pinned_translation_texts().contains(upper))
            << text << " is an alias name: pin its translation for the fixtures";
    }
}

// The name generator returns the parameter itself, so an instance reads as
// EveryTestFunction/ConversionFixtures.ConvertsToTheHandWorkedForm/rpe and a failure names its
// fixture file directly.
INSTANTIATE_TEST_SUITE_P(EveryTestFunction, ConversionFixtures, ::testing::ValuesIn(FIXTURES),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace tvk310_exporter::convert
