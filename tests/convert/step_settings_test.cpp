/*
 * Table-driven checks of collect_unique, which turns the settings of one step into display rows
 * for a function code. It drops or renames keys per function, appends units, translates names and
 * enum values, greys the timer on a long start, and logs keys it has no unit for. Each case gives
 * the function, the settings, an optional start_long flag, the expected rows in order and the
 * exact error messages, and ScopedCapture gathers the messages per case. Two smaller tests check
 * that the missing-mode error is logged on each call and how meas_text picks the measuring mode.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/convert_support.hpp"
#include "convert/step_settings.hpp"
#include "support/capture_sink.hpp"

namespace tvk310_exporter::convert {
namespace {

using test::setting;
using test::settings;
using Json = models::autos::JsonValue;

// An expected row: display name, received key, shown value and colour, compared field by field.
struct Row {
    std::string name, raw_name, value, colour;
};

// what labels the case in failure traces; std::nullopt for start_long means no start state is
// known.
struct Case {
    const char* what;
    std::string function;
    std::vector<models::autos::Setting> list;
    std::optional<bool> start_long;
    std::vector<Row> rows;
    std::vector<std::string> errors;
};

class SettingConversion : public ::testing::Test {
  protected:
    // Pins translations so expected names such as Timer and Mains system are fixed.
    void SetUp() override { test::pin_translations(); }
};

// The opening tag of a greyed name, used to build the markup cases at the end of the table.
const std::string GREY = "<span foreground=\"#666666\">";

// NUMBER values get the key's unit after a space (60 V, 1 s), and a key without one keeps its bare
// value and logs Missing units. ENUM values never get a unit and are translated (YES to Yes, AUTO
// to Automatic, TN_S to TN-S). Non-string values print as text: true, null, and an object with its
// keys sorted and unquoted.
TEST_F(SettingConversion, Cases) {
    // TRUSTED shows only under POWER_CLAMP, and MIN_TIME_REQ is dropped in both cases shown. URES
    // drops LIMIT_T and TIME_MODE when MEAS is T_RES, and LIMIT_U and LIMIT_MODE when it is U_RES.
    // Under RCD, RCD_IMD_R_START becomes RCD_IMD_R_F unless RCD_IMD_MODE is AUTO, and an absent
    // mode is logged. LOOP renames the nominal voltages and drops MAINS_SYSTEM, while UDROP and
    // RCD drop the voltages. HV_ADAPT in BURN mode turns T_ON into T_MIN_TIME and drops both type
    // settings. MEAS RAMP becomes RINS RAMP or RCD RAMP.
    const Case cases[] = {
        {"TRUSTED is shown only under POWER_CLAMP, without a unit rule: value without unit",
         "POWER_CLAMP",
         {setting("TRUSTED", "BOOL", "1"), setting("MIN_TIME_REQ", "NUMBER", "3")},
         std::nullopt,
         {{"TRUSTED", "TRUSTED", "1", ""}},
         {"Missing units for \"TRUSTED\""}},
        {"TRUSTED of type ENUM logs nothing",
         "POWER_CLAMP",
         {setting("TRUSTED", "ENUM", "YES")},
         std::nullopt,
         {{"TRUSTED", "TRUSTED", "Yes", ""}},
         {}},
        {"TRUSTED and MIN_TIME_REQ dropped elsewhere",
         "RPE",
         {setting("TRUSTED", "BOOL", "1"), setting("MIN_TIME_REQ", "ENUM", "X")},
         std::nullopt,
         {},
         {}},
        {"URES with T_RES drops the time limits",
         "URES",
         {setting("MEAS", "ENUM", "T_RES"), setting("LIMIT_T", "NUMBER", "1"),
          setting("TIME_MODE", "NUMBER", "2"), setting("LIMIT_U", "NUMBER", "60"),
          setting("LIMIT_MODE", "ENUM", "MAX")},
         std::nullopt,
         {{"MEAS", "MEAS", "T_RES", ""},
          {"LIMIT_U", "LIMIT_U", "60 V", ""},
          {"LIMIT_MODE", "LIMIT_MODE", "MAX", ""}},
         {}},
        {"URES with U_RES drops the voltage limits",
         "URES",
         {setting("MEAS", "ENUM", "U_RES"), setting("LIMIT_T", "NUMBER", "1"),
          setting("TIME_MODE", "NUMBER", "2"), setting("LIMIT_U", "NUMBER", "60"),
          setting("LIMIT_MODE", "ENUM", "MAX")},
         std::nullopt,
         {{"MEAS", "MEAS", "U_RES", ""},
          {"LIMIT_T", "LIMIT_T", "1 s", ""},
          {"TIME_MODE", "TIME_MODE", "2 s", ""}},
         {}},
        {"URES with a MEAS that is no text keeps all four",
         "URES",
         {setting("MEAS", "NUMBER", 3), setting("LIMIT_T", "NUMBER", "1"),
          setting("TIME_MODE", "NUMBER", "2"), setting("LIMIT_U", "NUMBER", "60"),
          setting("LIMIT_MODE", "ENUM", "MAX")},
         std::nullopt,
         {{"MEAS", "MEAS", "3", ""},
          {"LIMIT_T", "LIMIT_T", "1 s", ""},
          {"TIME_MODE", "TIME_MODE", "2 s", ""},
          {"LIMIT_U", "LIMIT_U", "60 V", ""},
          {"LIMIT_MODE", "LIMIT_MODE", "MAX", ""}},
         {"Missing units for \"MEAS\""}},
        {"RCD_IMD_R_START with AUTO mode keeps its key",
         "RCD",
         {setting("RCD_IMD_R_START", "NUMBER", "100"), setting("RCD_IMD_MODE", "ENUM", "AUTO")},
         std::nullopt,
         {{"RCD_IMD_R_START", "RCD_IMD_R_START", "100", ""},
          {"RCD_IMD_MODE", "RCD_IMD_MODE", "Automatic", ""}},
         {"Missing units for \"RCD_IMD_R_START\""}},
        {"RCD_IMD_R_START with a numeric mode",
         "RCD",
         {setting("RCD_IMD_MODE", "ENUM", 1), setting("RCD_IMD_R_START", "ENUM", "R100")},
         std::nullopt,
         {{"RCD_IMD_MODE", "RCD_IMD_MODE", "1", ""}, {"RCD_IMD_R_F", "RCD_IMD_R_F", "R100", ""}},
         {}},
        {"RCD_IMD_R_START without a mode",
         "RCD",
         {setting("RCD_IMD_R_START", "ENUM", "R100")},
         std::nullopt,
         {{"RCD_IMD_R_F", "RCD_IMD_R_F", "R100", ""}},
         {"RCD_IMD_MODE not found"}},
        {"RCD_IMD_R_START keeps its name under another function",
         "LOOP",
         {setting("RCD_IMD_R_START", "ENUM", "R100")},
         std::nullopt,
         {{"RCD_IMD_R_START", "RCD_IMD_R_START", "R100", ""}},
         {}},
        {"U_NOM_PHASE_TO_EARTH_L_PE renamed, unit of the received name",
         "LOOP",
         {setting("U_NOM_PHASE_TO_EARTH_L_PE", "NUMBER", "230"),
          setting("U_NOM_PHASE_TO_PHASE_L_L", "NUMBER", "400"),
          setting("U_NOM_PHASE_TO_EARTH_AUX", "NUMBER", "24"),
          setting("MAINS_SYSTEM", "ENUM", "TN_S")},
         std::nullopt,
         {{"U<small>nom L-PE</small>", "T_Unom_L_PE", "230 V", ""},
          {"T_Unom_L_L", "T_Unom_L_L", "400 V", ""},
          {"T_Unom_AUX_L_L", "T_Unom_AUX_L_L", "24 V", ""}},
         {}},
        {"nominal voltages dropped under UDROP",
         "UDROP",
         {setting("U_NOM_PHASE_TO_EARTH_L_PE", "NUMBER", "230"),
          setting("U_NOM_PHASE_TO_EARTH_L_L", "NUMBER", "400"),
          setting("U_NOM_PHASE_TO_EARTH_L_N", "NUMBER", "230"),
          setting("MAINS_SYSTEM", "ENUM", "TN_S")},
         std::nullopt,
         {{"Mains system", "MAINS_SYSTEM", "TN-S", ""}},
         {}},
        {"nominal voltage dropped under RCD",
         "RCD",
         {setting("U_NOM_PHASE_TO_EARTH_L_PE", "NUMBER", "230")},
         std::nullopt,
         {},
         {}},
        {"T_ON in burn mode",
         "HV_ADAPT",
         {setting("T_ON", "NUMBER", "5"), setting("MODE", "ENUM", "BURN"),
          setting("HV_ADAPT_VOLTAGE_TYPE", "ENUM", "AC"),
          setting("HV_ADAPT_CIRCUIT_TYPE", "ENUM", "X")},
         std::nullopt,
         {{"T_MIN_TIME", "T_MIN_TIME", "5 s", ""}, {"MODE", "MODE", "BURN", ""}},
         {}},
        {"T_ON in another mode",
         "HV_ADAPT",
         {setting("T_ON", "NUMBER", "5"), setting("MODE", "ENUM", "PULSES")},
         std::nullopt,
         {{"T_ON", "T_ON", "5 s", ""}, {"MODE", "MODE", "PULSES", ""}},
         {}},
        {"T_ON outside HV_ADAPT",
         "RISO",
         {setting("T_ON", "NUMBER", "5"), setting("MODE", "ENUM", "BURN")},
         std::nullopt,
         {{"T_ON", "T_ON", "5 s", ""}, {"MODE", "MODE", "BURN", ""}},
         {}},
        {"DC supply voltage gets a plus-minus sign",
         "UP",
         {setting("VOLTAGE_NOM_DC_SUPPLY", "NUMBER", "24")},
         std::nullopt,
         {{"VOLTAGE_NOM_DC_SUPPLY", "VOLTAGE_NOM_DC_SUPPLY", "\u00B124 V", ""}},
         {}},
        {"ENUM never gets a unit",
         "RPE",
         {setting("TIMER", "ENUM", "YES"), setting("FOO", "ENUM", "NO")},
         std::nullopt,
         {{"Timer", "TIMER", "Yes", ""}, {"FOO", "FOO", "No", ""}},
         {}},
        {"PULS becomes the pulse trip text",
         "RCD",
         {setting("TYPE", "NUMBER", "PULS"), setting("MULT", "ENUM", "PULS")},
         std::nullopt,
         {{"TYPE", "TYPE", "Pulse trip", ""}, {"MULT", "MULT", "PULS", ""}},
         {}},
        {"long start greys the timer",
         "RISO",
         {setting("TIMER", "NUMBER", "3"), setting("VOLTAGE", "NUMBER", "500")},
         true,
         {{"Timer", "TIMER", "3 s", "#666666"}, {"VOLTAGE", "VOLTAGE", "500 V", ""}},
         {}},
        {"normal start leaves the timer",
         "RISO",
         {setting("TIMER", "NUMBER", "3")},
         false,
         {{"Timer", "TIMER", "3 s", ""}},
         {}},
        {"no start state leaves the timer",
         "RISO",
         {setting("TIMER", "NUMBER", "3")},
         std::nullopt,
         {{"Timer", "TIMER", "3 s", ""}},
         {}},
        {"unknown key: its value without a unit, the miss logged",
         "RPE",
         {setting("FOO", "NUMBER", "1")},
         std::nullopt,
         {{"FOO", "FOO", "1", ""}},
         {"Missing units for \"FOO\""}},
        {"same display name twice keeps the first",
         "UDROP",
         {setting("CURRENT", "ENUM", "A10"), setting("CURRENT_NOM", "ENUM", "A16")},
         std::nullopt,
         {{"Current", "CURRENT", "A10", ""}},
         {}},
        {"a boolean value",
         "RPE",
         {setting("TIMER", "NUMBER", true)},
         std::nullopt,
         {{"Timer", "TIMER", "true s", ""}},
         {}},
        {"null and object values",
         "RPE",
         {setting("TIMER", "NUMBER", nullptr),
          setting("T_RISE", "NUMBER", Json{{"b", 1}, {"a", 2}})},
         std::nullopt,
         {{"Timer", "TIMER", "null s", ""}, {"T_RISE", "T_RISE", "{a:2,b:1} s", ""}},
         {}},
        {"ramp modes",
         "RISO",
         {setting("MEAS", "ENUM", "RAMP")},
         std::nullopt,
         {{"MEAS", "MEAS", "RINS RAMP", ""}},
         {}},
        {"RCD ramp",
         "RCD",
         {setting("MEAS", "ENUM", "RAMP")},
         std::nullopt,
         {{"MEAS", "MEAS", "RCD RAMP", ""}},
         {}},
        {"ramp elsewhere",
         "UP",
         {setting("MEAS", "ENUM", "RAMP")},
         std::nullopt,
         {{"MEAS", "MEAS", "RAMP", ""}},
         {}},
        {"grey name with a known inner key",
         "RISO",
         {setting(GREY + "TIMER:</span>", "NUMBER", "3")},
         std::nullopt,
         // The translation lookup drops the double quotes of the markup.
         {{"<span foreground=#666666>TIMER:</span>", GREY + "TIMER:</span>", "3 s", ""}},
         {}},
        {"grey name with an inner key without unit",
         "RISO",
         {setting(GREY + "INSTRUCTION:</span>", "NUMBER", "x")},
         std::nullopt,
         {{"<span foreground=#666666>INSTRUCTION:</span>", GREY + "INSTRUCTION:</span>", "x", ""}},
         {}},
        {"grey name without the colon suffix",
         "RISO",
         {setting(GREY + "TIMER</span>", "NUMBER", "3")},
         std::nullopt,
         {{"<span foreground=#666666>TIMER</span>", GREY + "TIMER</span>", "3", ""}},
         {"Missing units for weirdly escaped setting " + GREY + "TIMER</span>"}},
        {"grey name with an unknown inner key",
         "RISO",
         {setting(GREY + "FOO:</span>", "NUMBER", "3")},
         std::nullopt,
         {{"<span foreground=#666666>FOO:</span>", GREY + "FOO:</span>", "3", ""}},
         {"Missing units for correctly coloured setting " + GREY + "FOO:</span>"}},
        {"an unknown name is shown in its debug form",
         "RPE",
         {setting("A\"B\\C\nD", "NUMBER", "1")},
         std::nullopt,
         {{"AB\\C\nD", "A\"B\\C\nD", "1", ""}},
         {"Missing units for \"A\\\"B\\\\C\\nD\""}},
    };
    // TYPE PULS becomes Pulse trip while MULT PULS stays, and VOLTAGE_NOM_DC_SUPPLY gets a leading
    // plus-minus sign. start_long true greys the TIMER row with #666666; false or absent leaves
    // it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each case, so only that case's messages are compared.
        test::ScopedCapture capture;
        // Rows with the same display name are kept once, with the first winning: CURRENT and
        // CURRENT_NOM both show as Current. A greyed name loses the markup's double quotes. With a
        // colon, the inner key supplies the unit; without one, or with an unknown inner key, the
        // bare value stays and a specific error is logged. An unknown name drops its double quote
        // in the display name but is logged in escaped form.
        const auto rows = collect_unique(c.function, settings(c.list), c.start_long);
        // ASSERT stops the case before indexing past a shorter result.
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows[i].name, c.rows[i].name);
            EXPECT_EQ(rows[i].raw_name, c.rows[i].raw_name);
            EXPECT_EQ(rows[i].value, c.rows[i].value);
            EXPECT_EQ(rows[i].colour, c.rows[i].colour);
        }
        // Exactly the listed error-level messages, in order; an empty list means nothing was
        // logged at that level.
        EXPECT_EQ(capture->messages("tvk310_exporter::convert", spdlog::level::err), c.errors);
    }
}

// Each call reports the missing RCD_IMD_MODE again, so two conversions give two messages.
TEST_F(SettingConversion, MissingModeIsLoggedOncePerConversion) {
    test::ScopedCapture capture;
    const auto list = settings({setting("RCD_IMD_R_START", "ENUM", "R1")});
    collect_unique("RCD", list, std::nullopt);
    collect_unique("RCD", list, std::nullopt);
    EXPECT_EQ(capture->messages("tvk310_exporter::convert", spdlog::level::err).size(), 2u);
}

// Only the first MEAS counts: its text if it is a string, otherwise an empty text, even when a
// later MEAS is a string. With no MEAS the text is empty.
TEST_F(SettingConversion, MeasTextIsTheFirstMeasWhenItIsAString) {
    EXPECT_EQ(meas_text(settings({setting("MEAS", "ENUM", "AUTO"), setting("MEAS", "ENUM", "UF")})),
              "AUTO");
    EXPECT_EQ(meas_text(settings({setting("MEAS", "ENUM", 5), setting("MEAS", "ENUM", "UF")})), "");
    EXPECT_EQ(meas_text(settings({setting("CONN", "ENUM", "X")})), "");
}

}  // namespace
}  // namespace tvk310_exporter::convert
