/*
 * Checks the multi-line debug text of the tester, machine and auto test records, and the quoting
 * helper that all of them use. Each expected string fixes the layout. It starts with the type name
 * and an opening brace, then has one "name: value," line per field, indented four spaces per
 * nesting level. Texts are quoted with escapes, nested records take the same form one level
 * deeper, and lists are brackets whose elements each end with a comma. Fields appear under their
 * in-memory names, not their JSON keys.
 */
#include <string>

#include <gtest/gtest.h>

#include "models/autos.hpp"
#include "models/clients.hpp"
#include "models/tester_info.hpp"
#include "text/debug_quote.hpp"

using namespace tvk310_exporter::models;
using tvk310_exporter::text::debug_quoted;

TEST(DebugText, TesterInfoQuotesAndEscapes) {
    // Each odd character takes a different escape: a backslash goes before the quote and before
    // the backslash itself, the newline takes its short form, and the byte 0x01 becomes lower-case
    // hex in braces with no leading zeros.
    const tester_info::TesterInfo info{"QZ 4410", "24-\"7\"", "1.0\\b", "line\nfeed\x01"};
    EXPECT_EQ(tester_info::debug_text(info),
              "TesterInfo {\n"
              "    model_name: \"QZ 4410\",\n"
              "    serial_number: \"24-\\\"7\\\"\",\n"
              "    firmware_version: \"1.0\\\\b\",\n"
              "    hardware_version: \"line\\nfeed\\u{1}\",\n"
              "}");
}

TEST(DebugText, ControlCharactersBeyondAsciiAreEscapedOtherLettersStay) {
    struct Case {
        const char* text;
        const char* quoted;
    };
    // Each case pairs raw UTF-8 input with its quoted form. The C1 controls, DEL and escape become
    // braced hex escapes. Other multi-byte characters are copied through byte for byte.
    const Case cases[] = {
        {"a\xc2\x85"
         "b",
         "\"a\\u{85}b\""},                                             // NEL
        {"\xc2\x80\xc2\x9f", "\"\\u{80}\\u{9f}\""},                    // first and last C1 control
        {"\xc2\xa0\xc3\xa9\xc5\xa1", "\"\xc2\xa0\xc3\xa9\xc5\xa1\""},  // no-break space, letters
        {"\x7f\x1b", "\"\\u{7f}\\u{1b}\""},
    };
    for (const auto& c : cases) {
        // The raw input is streamed with a mismatch so the failing case can be told apart.
        EXPECT_EQ(debug_quoted(c.text), c.quoted) << c.text;
    }
    // The record's debug text uses the same quoting, so only its first two lines need comparing.
    const tester_info::TesterInfo info{"QZ\xc2\x85", "", "", ""};
    const std::string head = "TesterInfo {\n    model_name: \"QZ\\u{85}\",\n";
    EXPECT_EQ(tester_info::debug_text(info).substr(0, head.size()), head);
}

TEST(DebugText, MachineWithNestedBlocksAndInAList) {
    // The brace order is code, name, serial number, inventory number, additional information,
    // construction year, interval value, interval unit, auto test code, finished, then the site,
    // location and manufacturer records.
    const clients::Device device{"M\"1", "Press",       "",      "",      "", -1, 12, "MONTH", 0,
                                 true,   {"S", "Hall"}, {"Bay"}, {"Acme"}};
    const std::string alone =
        "Device {\n"
        "    code: \"M\\\"1\",\n"
        "    name: \"Press\",\n"
        "    serial_number: \"\",\n"
        "    inventory_number: \"\",\n"
        "    additional_information: \"\",\n"
        "    construction_year: -1,\n"
        "    test_interval_value: 12,\n"
        "    test_interval_unit: \"MONTH\",\n"
        "    auto_test_code: 0,\n"
        "    finished: true,\n"
        "    site: Site {\n"
        "        code: \"S\",\n"
        "        name: \"Hall\",\n"
        "    },\n"
        "    location: Location {\n"
        "        name: \"Bay\",\n"
        "    },\n"
        "    manufacturer: Manufacturer {\n"
        "        name: \"Acme\",\n"
        "    },\n"
        "}";
    EXPECT_EQ(clients::debug_text(device), alone);
    // Printed on its own, a nested record starts at column zero instead of one level in.
    EXPECT_EQ(clients::debug_text(device.site), "Site {\n    code: \"S\",\n    name: \"Hall\",\n}");
    // In a list every line of the machine is indented once more.
    std::string indented;
    std::size_t start = 0;
    // Builds the list form by putting four spaces before every line of the standalone text. The
    // last line "}" has no newline, so find returns npos, substr with npos as length takes the
    // rest, and the loop stops.
    while (start < alone.size()) {
        const auto end = alone.find('\n', start);
        indented += "    " + alone.substr(start, end == std::string::npos ? end : end - start + 1);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // One element gives "[\n", the indented machine, then ",\n]". An empty list collapses to "[]"
    // with no line break.
    EXPECT_EQ(clients::debug_text(std::vector<clients::Device>{device}), "[\n" + indented + ",\n]");
    EXPECT_EQ(clients::debug_text(std::vector<clients::Device>{}), "[]");
}

TEST(DebugText, AutoTestRecordsUseTheirInMemoryNames) {
    autos::Package package;
    package.check_sum = 200;  // a number, not a character
    autos::Step step;
    step.function = "RPE";
    step.setting.push_back(
        {{"MEAS", "ENUM", autos::JsonValue::parse(R"({"b": 1.50, "a": null})")}});
    autos::Auto test;
    test.step_holder.push_back({step});
    package.package.push_back({test});
    // Untouched fields still print their defaults: empty texts, false flags, zero times, and empty
    // lists as [].
    EXPECT_EQ(autos::debug_text(package),
              "Package {\n"
              "    check_sum: 200,\n"
              "    package: [\n"
              "        AutoHolder {\n"
              "            auto: Auto {\n"
              "                is_default: false,\n"
              "                code: \"\",\n"
              "                name: \"\",\n"
              "                device_code: \"\",\n"
              "                standard: \"\",\n"
              "                can_add_remove_steps: false,\n"
              "                can_edit_parameters: false,\n"
              "                sequence_is_a_must: false,\n"
              "                can_edit_position: false,\n"
              "                created_by: \"\",\n"
              "                created_on: 0,\n"
              "                modified_by: \"\",\n"
              "                modified_on: 0,\n"
              "                code_of_original: \"\",\n"
              "                name_of_original: \"\",\n"
              "                protection_class: \"\",\n"
              "                environment: EnvironmentHolder {\n"
              "                    items: [],\n"
              "                },\n"
              "                step_holder: [\n"
              "                    StepHolder {\n"
              "                        step: Step {\n"
              "                            is_single: false,\n"
              "                            standard: \"\",\n"
              "                            function: \"RPE\",\n"
              "                            setting: [\n"
              "                                SettingHolder {\n"
              "                                    setting_holder: Setting {\n"
              "                                        name: \"MEAS\",\n"
              "                                        type: \"ENUM\",\n"
              "                                        value: {\"a\":null,\"b\":1.5},\n"
              "                                    },\n"
              "                                },\n"
              "                            ],\n"
              "                            limit: [],\n"
              "                            main_panel: \"\",\n"
              "                            sub_panel: \"\",\n"
              "                            control_panel: \"\",\n"
              "                            test_point: \"\",\n"
              "                            measurement: [],\n"
              "                            environment: EnvironmentHolder {\n"
              "                                items: [],\n"
              "                            },\n"
              "                            description: \"\",\n"
              "                        },\n"
              "                    },\n"
              "                ],\n"
              "            },\n"
              "        },\n"
              "    ],\n"
              "}");
    // The brace order is name, state, result, unit, is_main, is_overall, limit_number.
    EXPECT_EQ(autos::debug_text(autos::Result{"R", "OK_RES", "1", "V", true, false, -1}),
              "Result {\n"
              "    name: \"R\",\n"
              "    state: \"OK_RES\",\n"
              "    result: \"1\",\n"
              "    unit: \"V\",\n"
              "    is_main: true,\n"
              "    is_overall: false,\n"
              "    limit_number: -1,\n"
              "}");
}
