/*
 * Checks the converted record types: their pretty JSON text, the or_dash fill-in of empty info
 * fields, equality of environment rows, and the bytes hash::feed writes for hashing.
 * RecordingHasher keeps the exact bytes fed, so the expected vectors spell out the encoding. Each
 * text is its bytes followed by 0xFF, a bool is one byte, and a 32-bit number is four bytes with
 * the least significant first. The last test runs calculate_hash on a Measurement and expects a
 * change to any of its fields to change the result.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/converted.hpp"
#include "hash/calculate_hash.hpp"
#include "hash/feed.hpp"
#include "hash/hasher.hpp"

namespace tvk310_exporter::convert {
namespace {

using hash::calculate_hash;

// A created auto prints every text empty, step_count 0, machine_info null and empty arrays, with
// keys in this fixed order and two-space indenting.
TEST(ConvertedRecords, EmptyAutoAsJson) {
    ConvertedAuto empty = ConvertedAuto::create();
    EXPECT_EQ(to_pretty_json(empty),
              "{\n"
              "  \"verbose\": false,\n"
              "  \"memory_info\": {\n"
              "    \"site\": \"\",\n"
              "    \"memory_code\": \"\",\n"
              "    \"memory_name\": \"\",\n"
              "    \"step_count\": 0,\n"
              "    \"counts\": \"\",\n"
              "    \"first_measurement_date\": \"\",\n"
              "    \"last_measurement_date\": \"\",\n"
              "    \"created_by\": \"\",\n"
              "    \"created_on\": \"\",\n"
              "    \"from_original\": \"\",\n"
              "    \"standard\": \"\",\n"
              "    \"overall\": \"\"\n"
              "  },\n"
              "  \"machine_info\": null,\n"
              "  \"environment\": [],\n"
              "  \"environment_items\": [],\n"
              "  \"measurements\": []\n"
              "}");
    // set_verbose sets the public verbose flag, which the JSON shows first.
    empty.set_verbose(true);
    EXPECT_TRUE(empty.verbose);
}

TEST(ConvertedRecords, MeasureLimitAndItemsAsJson) {
    ConvertedAuto c;
    // Only code and name are filled; the JSON check below looks at the first three keys.
    c.machine_info = MachineInfo{"M1", "Press", "", "", "", "", "", "", "", "", ""};
    c.environment.rows = {{"Frequency", "FREQUENCY", "50", ""}};
    c.environment_items = {{"FREQUENCY", "NUMBER", 50.5}};
    Measurement m;
    m.main_result = Measure::empty_main();
    // 4294967295 is the largest 32-bit unsigned value; the checks below expect it printed as such
    // and never as -1.
    m.limits = {{4294967295u, "L", "1...2", "EVAL_ENABLED", "", "#137B03"}};
    c.measurements = {m};
    const std::string text = to_pretty_json(c);
    EXPECT_NE(text.find("\"machine_info\": {\n    \"machine_code\": \"M1\",\n    \"machine_name\": "
                        "\"Press\",\n    \"serial_number\": \"\","),
              std::string::npos);
    EXPECT_NE(text.find("  \"environment\": [\n    {\n      \"name\": \"Frequency\",\n      "
                        "\"raw_name\": \"FREQUENCY\",\n      \"value\": \"50\",\n      \"colour\": "
                        "\"\"\n    }\n  ],"),
              std::string::npos);
    EXPECT_NE(text.find("  \"environment_items\": [\n    {\n      \"name\": \"FREQUENCY\",\n      "
                        "\"type\": \"NUMBER\",\n      \"value\": 50.5\n    }\n  ],"),
              std::string::npos);
    // empty_main gives is_main true, limit_number -1, empty names and string true.
    EXPECT_NE(
        text.find("\"main_result\": {\n        \"is_main\": true,\n        \"is_overall\": "
                  "false,\n        \"limit_number\": -1,\n        \"raw_name\": \"\",\n        "
                  "\"name\": \"\",\n        \"string\": true,"),
        std::string::npos);
    EXPECT_NE(text.find("\"number\": 4294967295,"), std::string::npos);
    EXPECT_EQ(text.find("\"number\": -1"), std::string::npos);
}

// or_dash turns most empty texts into "-", but site and overall stay empty, a single space counts
// as filled and stays, and step_count is copied.
TEST(ConvertedRecords, OrDash) {
    MemoryInfo info;
    info.created_by = " ";
    info.step_count = 7;
    const MemoryInfo dashed = MemoryInfo::or_dash(info);
    EXPECT_EQ(dashed.site, "");
    EXPECT_EQ(dashed.overall, "");
    EXPECT_EQ(dashed.step_count, 7u);
    EXPECT_EQ(dashed.created_by, " ");
    for (const std::string* text : {&dashed.memory_code, &dashed.memory_name, &dashed.counts,
                                    &dashed.first_measurement_date, &dashed.last_measurement_date,
                                    &dashed.created_on, &dashed.from_original, &dashed.standard})
        EXPECT_EQ(*text, "-");

    MachineInfo machine;
    machine.inventory_number = " ";
    machine.location = "Hall 2";
    const MachineInfo m = MachineInfo::or_dash(machine);
    EXPECT_EQ(m.inventory_number, " ");
    EXPECT_EQ(m.location, "Hall 2");
    EXPECT_EQ(m.serial_number, "-");
    // Dashes are not empty, so a second pass finds nothing to fill.
    EXPECT_EQ(MachineInfo::or_dash(m), m);  // applying it again changes nothing
    for (const std::string* text :
         {&m.machine_code, &m.machine_name, &m.additional_information, &m.construction_date,
          &m.test_interval, &m.site_code, &m.site_name, &m.manufacturer})
        EXPECT_EQ(*text, "-");
}

// Environment compares its rows in order, so swapping or dropping a row makes it unequal. The loop
// changes each of the four Parameter fields in turn and expects each one to count.
TEST(ConvertedRecords, EnvironmentEquality) {
    const Parameter a{"A", "A", "1", ""}, b{"B", "B", "2", ""};
    const Environment ab{{a, b}}, ab2{{a, b}}, ba{{b, a}}, only_a{{a}};
    EXPECT_EQ(ab, ab2);
    EXPECT_NE(ab, ba);
    EXPECT_NE(only_a, ab);
    for (auto change : std::vector<std::function<void(Parameter&)>>{
             [](Parameter& p) { p.name += "x"; }, [](Parameter& p) { p.raw_name += "x"; },
             [](Parameter& p) { p.value += "x"; }, [](Parameter& p) { p.colour += "x"; }}) {
        Parameter c = a;
        change(c);
        EXPECT_NE(c, a);
    }
}

// Feeds value into a RecordingHasher and returns the bytes it received.
std::vector<std::uint8_t> fed(const auto& value) {
    hash::RecordingHasher h;
    hash::feed(h, value);
    return h.bytes();
}

TEST(ConvertedRecords, HashFeedsFieldByField) {
    // Four texts: a, b and c, each followed by 0xFF, then the empty colour as a lone 0xFF.
    EXPECT_EQ(fed(Parameter{"a", "b", "c", ""}),
              (std::vector<std::uint8_t>{'a', 0xFF, 'b', 0xFF, 'c', 0xFF, 0xFF}));
    EXPECT_EQ(fed(Position{"", "x", "", ""}),
              (std::vector<std::uint8_t>{0xFF, 'x', 0xFF, 0xFF, 0xFF}));
    Measure m;
    m.is_main = true;
    m.limit_number = -2;
    m.raw_name = "R";
    // For the Measure: is_main as 1, is_overall as 0, and limit_number -2 as FE FF FF FF. Then
    // raw_name R and the empty name, each ended by 0xFF, string false as 0, and five empty texts
    // as bare 0xFF.
    EXPECT_EQ(fed(m), (std::vector<std::uint8_t>{1, 0, 0xFE, 0xFF, 0xFF, 0xFF, 'R', 0xFF, 0xFF, 0,
                                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    // 0x01020304 comes out as 4, 3, 2, 1, lowest byte first, before the name n and four empty
    // texts.
    EXPECT_EQ(fed(Limit{0x01020304u, "n", "", "", "", ""}),
              (std::vector<std::uint8_t>{4, 3, 2, 1, 'n', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    // A list gives its length first, so moving a row between lists changes the feed.
    Measurement one, other;
    // Both hold two default rows, so only the list lengths and which list each row is in tell them
    // apart.
    one.results = {Measure{}, Measure{}};
    other.results = {Measure{}};
    other.limits = {Limit{}};
    EXPECT_NE(fed(one), fed(other));
}

// Each lambda changes one field of a Measurement; the index in the failure message names which
// one.
TEST(ConvertedRecords, EveryFieldOfAStepEntersItsHash) {
    Measurement base;
    base.main_result = Measure::empty_main();
    const std::uint64_t h = calculate_hash(base);
    // A copy hashes the same, so the hash depends on content only.
    EXPECT_EQ(calculate_hash(Measurement(base)), h);
    const std::vector<std::function<void(Measurement&)>> changes = {
        [](Measurement& m) { m.engineer = "x"; },
        [](Measurement& m) { m.position_changed = true; },
        [](Measurement& m) { m.position.test_point = "x"; },
        [](Measurement& m) { m.position_text = "x"; },
        [](Measurement& m) { m.raw_name = "x"; },
        [](Measurement& m) { m.name = "x"; },
        [](Measurement& m) { m.number = "x"; },
        [](Measurement& m) { m.main_result.outcome_colour = "x"; },
        [](Measurement& m) { m.results.emplace_back(); },
        [](Measurement& m) { m.limits.emplace_back(); },
        [](Measurement& m) { m.parameters.emplace_back(); },
        [](Measurement& m) { m.description = "x"; },
        [](Measurement& m) { m.remarks = "x"; },
        [](Measurement& m) { m.outcome = "x"; },
        [](Measurement& m) { m.outcome_colour = "x"; },
        [](Measurement& m) { m.environment_change = true; },
        [](Measurement& m) { m.environment_changes.emplace_back(); },
        [](Measurement& m) { m.measurement_timestamp = "x"; },
        [](Measurement& m) { m.state = "x"; },
        [](Measurement& m) { m.temperature = "x"; },
        [](Measurement& m) { m.humidity = "x"; },
        [](Measurement& m) { m.altitude = "x"; },
        [](Measurement& m) { m.standard = "x"; },
        [](Measurement& m) { m.limit_off = true; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        Measurement changed = base;
        changes[i](changed);
        EXPECT_NE(calculate_hash(changed), h) << "field " << i;
    }
    // Texts are delimited: moving a character from one field to the next changes the hash.
    Measurement x = base, y = base;
    x.engineer = "ab";
    y.engineer = "a";
    // Without a terminator after each text, ab plus empty and a plus b would feed the same bytes.
    y.position_text = "b";
    EXPECT_NE(calculate_hash(x), calculate_hash(y));
}

}  // namespace
}  // namespace tvk310_exporter::convert
