// Detail rows of a converted auto test and the main-result text.
#include "ui/auto_generator.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/convert_support.hpp"
#include "hash/calculate_hash.hpp"
#include "lang/lookup.hpp"
#include "lang/text.hpp"

namespace tvk310_exporter::ui {
namespace {

// Before each test, pins the translations the row builders look up; keys with no pinned text, such
// as MEMORY_NAME, come out as the key itself, which the expected names rely on.
class DetailRows : public ::testing::Test {
  protected:
    void SetUp() override {
        test::pin_translations({{"MEMORY_CODE", "Memory code"},
                                {"MACHINE_CODE", "Machine code"},
                                {"QTY_OF_TEST_STEPS", "Steps"},
                                {"CODE_OF_ORIGINAL", "Original"},
                                {"ADDITIONAL_INFORMATION", "Additional information"},
                                {"OK_RES", "Passed"}});
    }
};

// A converted auto test whose memory info starts from or_dash of an empty one, then gets code "7"
// and no steps; each test changes fields from here.
convert::ConvertedAuto converted_auto() {
    convert::ConvertedAuto c;
    c.memory_info = convert::MemoryInfo::or_dash(convert::MemoryInfo{});
    c.memory_info.memory_code = "7";
    c.memory_info.step_count = 0;
    return c;
}

TEST_F(DetailRows, ElevenInformationRowsInOrder) {
    auto c = converted_auto();
    c.memory_info.step_count = 12;
    const auto rows = auto_info_pairs(c);
    // auto_info_pairs gives eleven rows, each with a name ending in a colon and a value.
    ASSERT_EQ(rows.size(), 11u);
    std::vector<std::string> names;
    for (const auto& r : rows) names.push_back(r->get_text("name"));
    EXPECT_EQ(names,
              (std::vector<std::string>{"Memory code:", "MEMORY_NAME:", "Steps:", "TODO_PASS_FAIL:",
                                        "DATE_FIRST_MEAS:", "DATE_LAST_MEAS:", "CREATED_BY:",
                                        "CREATED_ON:", "Original:", "Machine code:", "STANDARD:"}));
    EXPECT_EQ(rows[0]->get_text("value"), "7");
    EXPECT_EQ(rows[2]->get_text("value"), "12");
    // Index eight, Original, shows "-", as nothing in the test sets it.
    EXPECT_EQ(rows[8]->get_text("value"), "-");
    // With no machine info, index nine, the machine code, shows "Not specified".
    EXPECT_EQ(rows[9]->get_text("value"), "Not specified");

    // A step count of zero still shows as "0", and the machine code is escaped for markup, its
    // ampersand turning into the entity.
    c.memory_info.step_count = 0;
    c.machine_info = convert::MachineInfo::or_dash({});
    c.machine_info->machine_code = "M & 1";
    const auto with_machine = auto_info_pairs(c);
    EXPECT_EQ(with_machine[2]->get_text("value"), "0");
    EXPECT_EQ(with_machine[9]->get_text("value"), "M &amp; 1");
}

TEST_F(DetailRows, MachineRowsWithSmallPrintInTheAdditionalInformation) {
    convert::MachineInfo m = convert::MachineInfo::or_dash({});
    m.machine_code = "M-1";
    m.additional_information = "Fuse 16\\/A\\/ & <more>";
    m.manufacturer = "\"Acme\"";
    // machine_info_pairs also gives eleven rows, starting with the device code and ending with the
    // manufacturer.
    const auto rows = machine_info_pairs(m);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0]->get_text("name"), "DEVICE_CODE:");
    EXPECT_EQ(rows[0]->get_text("value"), "M-1");
    EXPECT_EQ(rows[4]->get_text("name"), "Additional information:");
    // A backslash-slash pair on each side marks small print, so "A" ends up in small-print tags,
    // while the other markup characters are escaped.
    EXPECT_EQ(rows[4]->get_text("value"), "Fuse 16<small>A</small> &amp; &lt;more&gt;");
    EXPECT_EQ(rows[10]->get_text("name"), "MANUFACTURER:");
    // The double quotes around the manufacturer are not shown.
    EXPECT_EQ(rows[10]->get_text("value"), "Acme");
    EXPECT_EQ(rows[3]->get_text("value"), "-");
}

TEST_F(DetailRows, EnvironmentRowsInDisplayOrder) {
    const std::vector<convert::Parameter> params = {{"Pressure", "PRESSURE", "1 bar", ""},
                                                    {"X", "X", "x", ""},
                                                    {"Mains", "MAINS_SYSTEM", "TN-S", ""},
                                                    {"Y", "Y", "y & z", ""}};
    // Mains comes first and Pressure second, whatever their place in the input; values are escaped
    // for markup.
    const auto rows = environment_rows(params);
    std::vector<std::string> names;
    for (const auto& r : rows) names.push_back(r->get_text("name"));
    EXPECT_EQ(names, (std::vector<std::string>{"Mains:", "Pressure:", "X:", "Y:"}));
    EXPECT_EQ(rows[3]->get_text("value"), "y &amp; z");
}

TEST_F(DetailRows, StepRowsCarryPositionAndHash) {
    convert::ConvertedAuto c = converted_auto();
    for (int i = 0; i < 3; ++i) {
        convert::Measurement m;
        m.number = std::to_string(i + 1);
        m.name = "RPE";
        // The second step's state is NOT_OK_RES while its outcome text is "Passed", so its status
        // shows which of the two sets the colour.
        m.state = i == 1 ? "NOT_OK_RES" : "OK_RES";
        m.outcome = "Passed";  // the converted outcome, translated already
        m.measurement_timestamp = "t" + std::to_string(i);
        c.measurements.push_back(m);
    }
    const auto rows = auto_step_rows(c);
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i]->get_uint64("index"), i);
        EXPECT_EQ(rows[i]->get_int64("measurement"), static_cast<std::int64_t>(i));
        // index and measurement both give the step's position, and hash matches calculate_hash of
        // the same measurement.
        EXPECT_EQ(rows[i]->get_uint64("hash"), hash::calculate_hash(c.measurements[i]));
        EXPECT_EQ(rows[i]->get_text("id"), std::to_string(i + 1));
        EXPECT_EQ(rows[i]->get_text("measurementTimestamp"), "t" + std::to_string(i));
    }
    EXPECT_NE(rows[0]->get_uint64("hash"), rows[2]->get_uint64("hash"));
    // The red comes from the state, the text from the outcome.
    EXPECT_EQ(rows[1]->get_text("status"), "<span foreground=\"#C01C28\">Passed</span>");
}

TEST_F(DetailRows, MainResultText) {
    convert::Measure m;
    m.result = "230";
    m.unit = "V/AC";
    m.outcome_colour = "#137B03";
    // A unit with a slash is split: the part after it follows the first part in small print.
    EXPECT_EQ(main_result_text(m), "<span foreground=\"#137B03\">230 V<small>AC</small></span>");
    // A unitless result was translated by the conversion: shown as it is, not looked up again
    // (a second lookup upper-cased the texts no table knows, "JA" for German "Ja").
    m.unit = "";
    m.result = "Ja";
    EXPECT_EQ(main_result_text(m), "<span foreground=\"#137B03\">Ja</span>");
    m.result = "OK_RES";
    EXPECT_EQ(main_result_text(m), "<span foreground=\"#137B03\">OK_RES</span>");
    m.result = "";
    EXPECT_EQ(main_result_text(m), "<span foreground=\"#137B03\"></span>");
    m.unit = "V";
    // An empty result with a unit shows as "Not specified", with no colour span.
    EXPECT_EQ(main_result_text(m), "Not specified");
    m.result = "<5 & 6";
    m.outcome_colour = "";
    // Without a colour there is no span; the result is escaped and the unit follows after a space.
    EXPECT_EQ(main_result_text(m), "&lt;5 &amp; 6 V");
}

}  // namespace
}  // namespace tvk310_exporter::ui
