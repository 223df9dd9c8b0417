// The auto-test family: auto tests with their steps, settings, limits, parameters, measurements,
// results and environment items; `AutoWrapper` (an auto test with its optional machine).
// Reading of auto-test packages and saved wrappers, pretty writing, equality (value items by
// hash, everything else field by field), hash feeds, `Step::position_hash`, debug texts.
// Copies are plain C++ copies and always deep; a value-initialised `Auto`, `EnvironmentHolder`
// or `AutoWrapper` is the empty one.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "hash/hasher.hpp"
#include "json/read_error.hpp"
#include "json/writer.hpp"
#include "models/clients.hpp"
#include "models/package.hpp"

namespace tvk310_exporter::models::autos {

// A JSON value as held: integers that fit 64 bits as integers, other numbers as doubles,
// object members in name order.
using JsonValue = nlohmann::json;

struct Parameter {
    std::string name;
    JsonValue value;
    // Feeds name and the compact text of value, each followed by 0xFF.
    void hash_feed(hash::Hasher& hasher) const;
};
// Equal when the hashes of their feeds agree.
bool operator==(const Parameter& a, const Parameter& b);

struct ParameterHolder {
    Parameter parameter;  // key "Parameter"
    bool operator==(const ParameterHolder&) const = default;
};

struct Limit {
    std::string value_low;
    std::string value_high;
    std::int32_t multiplier = 0;
    bool standard = false;
    std::string enabled;
    std::uint32_t number = 0;
    std::string remarks;
    std::vector<ParameterHolder> calc_parameters;
    bool operator==(const Limit&) const = default;
};

struct LimitHolder {
    Limit limit;  // key "Limit"
    bool operator==(const LimitHolder&) const = default;
};

struct Result {
    std::string name;
    std::string state;
    std::string result;
    std::string unit;
    bool is_main = false;
    bool is_overall = false;
    std::int32_t limit_number = 0;  // key "limitNr"
    bool operator==(const Result&) const = default;
};

struct ResultHolder {
    Result result;  // key "Result"
    bool operator==(const ResultHolder&) const = default;
};

struct Measurement {
    bool limit_off = false;
    std::string engineer;
    std::int64_t date_time = 0;
    std::int64_t temperature = 0;
    std::int64_t humidity = 0;
    std::int64_t altitude = 0;
    std::string remarks;
    std::vector<ResultHolder> result;
    bool operator==(const Measurement&) const = default;
};

struct MeasurementHolder {
    Measurement measurement;  // key "Measurement"
    bool operator==(const MeasurementHolder&) const = default;
};

struct EnvironmentItem {
    std::string name;
    std::string type;
    JsonValue value;
    // Feeds name, type and the compact text of value, each followed by 0xFF.
    void hash_feed(hash::Hasher& hasher) const;
};
bool operator==(const EnvironmentItem& a, const EnvironmentItem& b);

struct EnvironmentItemHolder {
    EnvironmentItem item;  // key "EnvironmentItem"
    bool operator==(const EnvironmentItemHolder&) const = default;
};

struct EnvironmentHolder {
    std::vector<EnvironmentItemHolder> items;
    bool operator==(const EnvironmentHolder&) const = default;
};

struct Setting {
    std::string name;
    std::string type;
    JsonValue value;
    // Feeds name, type and the compact text of value, each followed by 0xFF.
    void hash_feed(hash::Hasher& hasher) const;
};
bool operator==(const Setting& a, const Setting& b);

struct SettingHolder {
    Setting setting_holder;  // key "Setting"
    bool operator==(const SettingHolder&) const = default;
};

struct Step {
    bool is_single = false;
    std::string standard;
    std::string function;
    std::vector<SettingHolder> setting;
    std::vector<LimitHolder> limit;
    std::string main_panel;
    std::string sub_panel;
    std::string control_panel;
    std::string test_point;
    std::vector<MeasurementHolder> measurement;
    EnvironmentHolder environment;  // key "EnvironmentHolder"
    std::string description;

    // SipHash-1-3 (zero key) of the four position texts, each followed by 0xFF.
    std::uint64_t position_hash() const;
    bool operator==(const Step&) const = default;
};

struct StepHolder {
    Step step;  // key "Step"
    bool operator==(const StepHolder&) const = default;
};

struct Auto {
    bool is_default = false;
    std::string code;
    std::string name;
    std::string device_code;
    std::string standard;
    bool can_add_remove_steps = false;
    bool can_edit_parameters = false;
    bool sequence_is_a_must = false;
    bool can_edit_position = false;
    std::string created_by;
    std::int64_t created_on = 0;
    std::string modified_by;
    std::uint64_t modified_on = 0;
    std::string code_of_original;
    std::string name_of_original;
    std::string protection_class;
    EnvironmentHolder environment;  // key "EnvironmentHolder"
    std::vector<StepHolder> step_holder;
    bool operator==(const Auto&) const = default;
};

struct AutoHolder {
    Auto auto_;  // key "Auto"
};

// The unit that screens, exports and saved client files pass around.
struct AutoWrapper {
    Auto auto_;                              // key "auto"
    std::optional<clients::Device> machine;  // key "machine"; null when none
    bool operator==(const AutoWrapper&) const = default;
};

using Package = BasicPackage<AutoHolder>;
using PackageHolder = BasicPackageHolder<AutoHolder>;

// One auto-test package text; nothing but whitespace may follow it.
std::expected<PackageHolder, json::ReadError> read_package(std::string_view text);
// One wrapper, and a JSON array of wrappers (the auto tests of a saved client file).
std::expected<AutoWrapper, json::ReadError> read_auto_wrapper(std::string_view text);
std::expected<std::vector<AutoWrapper>, json::ReadError> read_auto_wrapper_list(
    std::string_view text);

// Writing: every key in declaration order, "machine" null when there is none.
void write(json::PrettyWriter& writer, const AutoWrapper& wrapper);
void write(json::PrettyWriter& writer, const Auto& test);
void write(json::PrettyWriter& writer, const Step& step);
void write(json::PrettyWriter& writer, const Setting& setting);
void write(json::PrettyWriter& writer, const EnvironmentHolder& environment);
// A bare item {"name", "type", "value"} without its holder.
void write(json::PrettyWriter& writer, const EnvironmentItem& item);
void write(json::PrettyWriter& writer, const Limit& limit);
void write(json::PrettyWriter& writer, const Parameter& parameter);
void write(json::PrettyWriter& writer, const Measurement& measurement);
void write(json::PrettyWriter& writer, const Result& result);

std::string to_pretty_json(const AutoWrapper& wrapper);
std::string to_pretty_json(const std::vector<AutoWrapper>& wrappers);

// Multi-line debug texts, fields under their in-memory names.
std::string debug_text(const PackageHolder& value);
std::string debug_text(const Package& value);
std::string debug_text(const AutoHolder& value);
std::string debug_text(const Auto& value);
std::string debug_text(const EnvironmentHolder& value);
std::string debug_text(const EnvironmentItemHolder& value);
std::string debug_text(const EnvironmentItem& value);
std::string debug_text(const StepHolder& value);
std::string debug_text(const Step& value);
std::string debug_text(const SettingHolder& value);
std::string debug_text(const Setting& value);
std::string debug_text(const LimitHolder& value);
std::string debug_text(const Limit& value);
std::string debug_text(const ParameterHolder& value);
std::string debug_text(const Parameter& value);
std::string debug_text(const MeasurementHolder& value);
std::string debug_text(const Measurement& value);
std::string debug_text(const ResultHolder& value);
std::string debug_text(const Result& value);

}  // namespace tvk310_exporter::models::autos
