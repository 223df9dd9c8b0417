// The built-in data set of the simulated tester: two clients with their machines and three auto
// tests that cover several test functions, results of every verdict and a calculated limit.
#include <nlohmann/json.hpp>

#include "tester_sim/simulator.hpp"

namespace tvk310_exporter::tester_sim {
namespace {

using Json = nlohmann::ordered_json;

// Wraps a value in an object with one key, so holder("Limit", {...}) gives {"Limit": {...}}; every
// record in these packages takes its type name as its only key this way.
Json holder(const char* key, Json value) { return Json{{key, std::move(value)}}; }

// Builds the outer envelope of one package; the check sum is whatever the caller passes and is not
// computed from the list, so each data set below gives its own fixed number.
Json package(Json list, int check_sum) {
    return Json{{"Package", {{"checkSum", check_sum}, {"package", std::move(list)}}}};
}

// Builds the name/type/value record shared by environment items and step settings; the caller's
// key decides which one it is.
Json named(const char* key, const std::string& name, const std::string& type, Json value) {
    return holder(key, {{"name", name}, {"type", type}, {"value", std::move(value)}});
}

Json environment(Json items) { return Json{{"items", std::move(items)}}; }

// Called anew for every step and every auto test, so each holder gets its own copy of the same
// three mains items.
Json mains_environment() {
    return environment(
        Json::array({named("EnvironmentItem", "MAINS_SYSTEM", "ENUM", "TN_S"),
                     named("EnvironmentItem", "U_NOM_PHASE_TO_EARTH_L_PE", "DOUBLE", 230),
                     named("EnvironmentItem", "FREQUENCY", "DOUBLE", 50)}));
}

// Value and unit stay text, so "0.12" is sent as a string and an empty value is an empty string;
// isOverall marks the summary result of a measurement, and limitNr is 1 where the result matches
// the step's only limit (numbered 1) and 0 where it has none.
Json result(const std::string& name, const std::string& state, const std::string& value,
            const std::string& unit, bool is_main, bool is_overall, int limit_nr) {
    return holder("Result", {{"name", name},
                             {"state", state},
                             {"result", value},
                             {"unit", unit},
                             {"isMain", is_main},
                             {"isOverall", is_overall},
                             {"limitNr", limit_nr}});
}

// Only the time is taken from the caller; the other measurement fields are the same in every
// measurement of the data set.
Json measurement(std::int64_t when, Json results) {
    return holder("Measurement", {{"limitOff", false},
                                  {"engineer", "J. Novak"},
                                  {"dateTime", when},
                                  {"temperature", 21},
                                  {"humidity", 45},
                                  {"altitude", -1},
                                  {"remarks", ""},
                                  {"result", std::move(results)}});
}

// Bounds are text, not numbers; parameters default to an empty array, and only the RPE step's
// limit passes one, a LIMIT_LENGTH of 20, which makes it the calculated limit.
Json limit(const std::string& low, const std::string& high, unsigned number,
           Json parameters = Json::array()) {
    return holder("Limit", {{"valueLow", low},
                            {"valueHigh", high},
                            {"multiplier", 0},
                            {"standard", true},
                            {"enabled", "EVAL_ENABLED"},
                            {"number", number},
                            {"remarks", ""},
                            {"calcParameters", std::move(parameters)}});
}

// Panel, standard and environment are fixed; the test point may be empty, as in the inspection and
// documentation steps.
Json step(const std::string& function, Json settings, Json limits, Json measurements,
          const std::string& test_point) {
    return holder("Step", {{"isSingle", false},
                           {"standard", "EN 60204-1"},
                           {"function", function},
                           {"setting", std::move(settings)},
                           {"limit", std::move(limits)},
                           {"mainPanel", "MP1"},
                           {"subPanel", "SP1"},
                           {"controlPanel", ""},
                           {"testPoint", test_point},
                           {"measurement", std::move(measurements)},
                           {"EnvironmentHolder", mains_environment()},
                           {"description", ""}});
}

// A setting is a named record under the key "Setting"; steps with no settings pass an empty array
// instead.
Json setting(const std::string& name, const std::string& type, Json value) {
    return named("Setting", name, type, std::move(value));
}

// The device code links the auto test to a Device of the same code in clients(): "M-100", "M-101"
// and "M-200" each appear there once.
Json auto_test(const std::string& code, const std::string& name, const std::string& device,
               const std::string& standard, Json steps) {
    return holder("Auto", {{"isDefault", false},
                           {"code", code},
                           {"name", name},
                           {"deviceCode", device},
                           {"standard", standard},
                           {"canAddRemoveSteps", true},
                           {"canEditParameters", true},
                           {"sequenceIsAMust", false},
                           {"canEditPosition", true},
                           {"createdBy", "J. Novak"},
                           {"createdOn", 1717400000},
                           {"modifiedBy", "J. Novak"},
                           {"modifiedOn", 1717486400},
                           {"codeOfOriginal", ""},
                           {"nameOfOriginal", ""},
                           {"protectionClass", "PC_I"},
                           {"EnvironmentHolder", mains_environment()},
                           {"stepHolder", std::move(steps)}});
}

// The inventory number is built from the code, so "M-100" gives "INV-M-100"; site, location and
// manufacturer are the same for every machine.
Json device(const std::string& code, const std::string& name, const std::string& serial) {
    return holder("Device", {{"code", code},
                             {"name", name},
                             {"serialNumber", serial},
                             {"inventoryNumber", "INV-" + code},
                             {"additionalInformation", ""},
                             {"constructionYear", 1420070400},
                             {"testIntervalValue", 12},
                             {"testIntervalUnit", "MONTHS"},
                             {"autoTestCode", 0},
                             {"finished", true},
                             {"Site", {{"code", "S1"}, {"name", "Hall 1"}}},
                             {"Location", {{"name", "Line A"}}},
                             {"Manufacturer", {{"name", "Maschinenbau GmbH"}}}});
}

Json client(const std::string& code, const std::string& name, Json devices) {
    return holder("Client", {{"code", code}, {"name", name}, {"device", std::move(devices)}});
}

// Three steps whose verdicts are OK_RES and OK_YELLOW_RES; the visual inspection has a single
// result that is both main and overall, with no limit.
std::string press_line() {
    Json steps = Json::array(
        {step("RPE",
              Json::array({setting("MEAS", "ENUM", "RPE_2WIRE"), setting("TIMER", "DOUBLE", 5)}),
              Json::array({limit(
                  "-9999999", "0.3", 1,
                  Json::array({holder("Parameter", {{"name", "LIMIT_LENGTH"}, {"value", 20}})}))}),
              Json::array({measurement(
                  1717490000,
                  Json::array({result("RPE", "OK_RES", "0.12", "Ω", true, false, 1),
                               result("OVERALL_RES", "OK_RES", "", "", false, true, 0)}))}),
              "PE1"),
         step("RISO",
              Json::array({setting("VOLTAGE", "DOUBLE", 500), setting("TIMER", "DOUBLE", 2)}),
              Json::array({limit("1", "9999999", 1)}),
              Json::array({measurement(
                  1717490060,
                  Json::array({result("RISO", "OK_YELLOW_RES", "1.45", "MΩ", true, false, 1),
                               result("OVERALL_RES", "OK_YELLOW_RES", "", "", false, true, 0)}))}),
              "L1-PE"),
         step("VISUAL_INSP", Json::array(), Json::array(),
              Json::array({measurement(1717490120, Json::array({result("OVERALL_RES", "OK_RES", "",
                                                                       "", true, true, 0)}))}),
              "")});
    // One auto test per package, dumped compactly on one line.
    return package(Json::array({auto_test("1", "Press line", "M-100", "EN 60204-1", steps)}), 17)
        .dump();
}

// Holds the failing verdict (NOT_OK_RES), a secondary result marked NOT_JUDGED with limitNr 0, and
// a FUNC_TEST step with no measurement at all.
std::string control_cabinet() {
    Json steps = Json::array(
        {step("LOOP", Json::array({setting("MEAS", "ENUM", "LOOP_L_PE")}),
              Json::array({limit("-9999999", "1.15", 1)}),
              Json::array({measurement(
                  1717491000,
                  Json::array({result("Z_LOOP", "NOT_OK_RES", "1.62", "Ω", true, false, 1),
                               result("IK", "NOT_JUDGED", "142", "A", false, false, 0),
                               result("OVERALL_RES", "NOT_OK_RES", "", "", false, true, 0)}))}),
              "X1"),
         step("RCD",
              Json::array(
                  {setting("RCD_IMD_MODE", "ENUM", "RCD_TYPE_A"), setting("I_DN", "DOUBLE", 30)}),
              Json::array({limit("-9999999", "300", 1)}),
              Json::array({measurement(
                  1717491100,
                  Json::array({result("T_TRIP", "OK_RES", "23.4", "ms", true, false, 1),
                               result("OVERALL_RES", "OK_RES", "", "", false, true, 0)}))}),
              "Q1"),
         step("FUNC_TEST", Json::array(), Json::array(), Json::array(), "")});
    return package(Json::array({auto_test("2", "Control cabinet", "M-101", "EN 61439-1", steps)}),
                   42)
        .dump();
}

// The HV_ADAPT step has a NOT_FINISHED result with an empty value; DOCUMENTATION has no settings,
// limits or measurements.
std::string milling_machine() {
    Json steps = Json::array(
        {step("ILEAK", Json::array({setting("MEAS", "ENUM", "ILEAK_SUBST")}),
              Json::array({limit("-9999999", "3.5", 1)}),
              Json::array({measurement(
                  1717492000,
                  Json::array({result("I_LEAK", "OK_RES", "0.41", "mA", true, false, 1),
                               result("OVERALL_RES", "OK_RES", "", "", false, true, 0)}))}),
              "PE2"),
         step("HV_ADAPT", Json::array({setting("VOLTAGE", "DOUBLE", 1000)}),
              Json::array({limit("-9999999", "10", 1)}),
              Json::array({measurement(
                  1717492100,
                  Json::array({result("I_HV", "NOT_FINISHED", "", "mA", true, false, 1),
                               result("OVERALL_RES", "NOT_FINISHED", "", "", false, true, 0)}))}),
              "L1"),
         step("UDROP", Json::array({setting("I_TEST", "DOUBLE", 10)}),
              Json::array({limit("-9999999", "4", 1)}),
              Json::array({measurement(
                  1717492200,
                  Json::array({result("DU", "OK_RES", "1.8", "%", true, false, 1),
                               result("OVERALL_RES", "OK_RES", "", "", false, true, 0)}))}),
              "X2"),
         step("DOCUMENTATION", Json::array(), Json::array(), Json::array(), "")});
    return package(Json::array({auto_test("3", "Milling machine", "M-200", "EN 60204-1", steps)}),
                   7)
        .dump();
}

// Client 1 owns two machines and client 2 one; the second client's name holds a non-ASCII letter,
// so the clients package carries multi-byte UTF-8.
std::string clients() {
    Json list =
        Json::array({client("1", "Elektro Nord",
                            Json::array({device("M-100", "Press line", "PL-2015-01"),
                                         device("M-101", "Control cabinet", "CC-2016-07")})),
                     client("2", "Werkstatt Süd",
                            Json::array({device("M-200", "Milling machine", "MM-2019-3")}))});
    // All clients travel in one ClientHolder of type CLIENTS inside a single package.
    Json holder2 = holder("ClientHolder", {{"type", "CLIENTS"}, {"clientHolder", std::move(list)}});
    return package(Json::array({std::move(holder2)}), 99).dump();
}

}  // namespace

// One TesterInfo per pair, in the order given; an empty list still yields a package, with an empty
// list; firmware and hardware versions are the same for every entry.
std::string identity_package(const std::vector<std::pair<std::string, std::string>>& testers) {
    Json list = Json::array();
    for (const auto& [model, serial] : testers)
        list.push_back(holder("TesterInfo", {{"modelName", model},
                                             {"serialNumber", serial},
                                             {"firmwareVersion", "2.4.1"},
                                             {"hardwareVersion", "B"}}));
    return package(std::move(list), 3).dump();
}

// The fields are filled in order: one identity package, then three test-result packages in the
// order press line, control cabinet, milling machine, then one clients package.
Packages default_packages(const std::string& model_name, const std::string& serial_number) {
    return Packages{{identity_package({{model_name, serial_number}})},
                    {press_line(), control_cabinet(), milling_machine()},
                    {clients()}};
}

}  // namespace tvk310_exporter::tester_sim
