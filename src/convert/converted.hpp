#pragma once
// An auto test converted for the screens and both reports: display texts, flags and lists in the
// order in which they are shown. Plain values; copies are deep.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hash/hasher.hpp"
#include "json/writer.hpp"
#include "models/autos.hpp"

namespace tvk310_exporter::convert {

struct Position {
    std::string main_panel;
    std::string sub_panel;
    std::string control_panel;
    std::string test_point;

    bool operator==(const Position&) const = default;
    void hash_feed(hash::Hasher& hasher) const;
};

// One result value of a measurement.
struct Measure {
    bool is_main = false;
    bool is_overall = false;
    std::int32_t limit_number = 0;
    std::string raw_name;
    std::string name;
    bool string = false;  // no unit: the value is shown as plain text
    std::string result;
    std::string unit;
    std::string outcome;
    std::string outcome_colour;
    std::string state;

    // The stand-in for a measurement without main result: main, limit -1, plain text.
    static Measure empty_main();
    bool operator==(const Measure&) const = default;
    void hash_feed(hash::Hasher& hasher) const;
};

struct Limit {
    std::uint32_t number = 0;
    std::string name;
    std::string value;
    std::string enabled;
    std::string remarks;
    std::string colour;

    bool operator==(const Limit&) const = default;
    void hash_feed(hash::Hasher& hasher) const;
};

// A display row of a step setting or of an environment.
struct Parameter {
    std::string name;
    std::string raw_name;
    std::string value;
    std::string colour;

    bool operator==(const Parameter&) const = default;
    void hash_feed(hash::Hasher& hasher) const;
};

struct Environment {
    std::vector<Parameter> rows;
    // Same rows in the same order.
    bool operator==(const Environment&) const = default;
};

struct MemoryInfo {
    std::string site;
    std::string memory_code;
    std::string memory_name;
    std::uint64_t step_count = 0;
    std::string counts;
    std::string first_measurement_date;
    std::string last_measurement_date;
    std::string created_by;
    std::string created_on;
    std::string from_original;
    std::string standard;
    std::string overall;

    // Empty texts become "-", except `site` and `overall`.
    static MemoryInfo or_dash(MemoryInfo info);
    bool operator==(const MemoryInfo&) const = default;
};

struct MachineInfo {
    std::string machine_code;
    std::string machine_name;
    std::string serial_number;
    std::string inventory_number;
    std::string additional_information;
    std::string construction_date;
    std::string test_interval;
    std::string site_code;
    std::string site_name;
    std::string location;
    std::string manufacturer;

    // Every empty text becomes "-".
    static MachineInfo or_dash(MachineInfo info);
    bool operator==(const MachineInfo&) const = default;
};

// One converted step, or one measurement of a step that holds several.
struct Measurement {
    std::string engineer;
    bool position_changed = false;
    Position position;
    std::string position_text;
    std::string raw_name;
    std::string name;
    std::string number;
    Measure main_result;
    std::vector<Measure> results;
    std::vector<Limit> limits;
    std::vector<Parameter> parameters;
    std::string description;
    std::string remarks;
    std::string outcome;
    std::string outcome_colour;
    bool environment_change = false;
    std::vector<Parameter> environment_changes;
    std::string measurement_timestamp;
    std::string state;
    std::string temperature;
    std::string humidity;
    std::string altitude;
    std::string standard;
    bool limit_off = false;

    bool operator==(const Measurement&) const = default;
    // Field by field in declaration order; a list gives its length, then its elements.
    void hash_feed(hash::Hasher& hasher) const;
};

struct ConvertedAuto {
    bool verbose = false;
    MemoryInfo memory_info;
    std::optional<MachineInfo> machine_info;
    Environment environment;
    std::vector<models::autos::EnvironmentItem> environment_items;
    std::vector<Measurement> measurements;

    static ConvertedAuto create() { return ConvertedAuto{}; }
    void set_verbose(bool value) { verbose = value; }
    bool operator==(const ConvertedAuto&) const = default;
};

void write(json::PrettyWriter& writer, const ConvertedAuto& converted);
void write(json::PrettyWriter& writer, const MemoryInfo& info);
void write(json::PrettyWriter& writer, const MachineInfo& info);
void write(json::PrettyWriter& writer, const Measurement& measurement);
void write(json::PrettyWriter& writer, const Measure& measure);
void write(json::PrettyWriter& writer, const Position& position);
void write(json::PrettyWriter& writer, const Limit& limit);
void write(json::PrettyWriter& writer, const Parameter& parameter);

// The pretty JSON text of the whole record ("data.json").
std::string to_pretty_json(const ConvertedAuto& converted);

}  // namespace tvk310_exporter::convert
