#include "models/autos.hpp"

#include "hash/calculate_hash.hpp"
#include "hash/feed.hpp"
#include "json/writer.hpp"
#include "models/detail/clients_fields.hpp"
#include "models/detail/record.hpp"

namespace tvk310_exporter::models::detail {

using namespace autos;

TVK_RECORD(Parameter, field("name", "name", &R::name), field("value", "value", &R::value));
TVK_RECORD(ParameterHolder, field("Parameter", "parameter", &R::parameter));
TVK_RECORD(Limit, field("valueLow", "value_low", &R::value_low),
           field("valueHigh", "value_high", &R::value_high),
           field("multiplier", "multiplier", &R::multiplier),
           field("standard", "standard", &R::standard), field("enabled", "enabled", &R::enabled),
           field("number", "number", &R::number), field("remarks", "remarks", &R::remarks),
           field("calcParameters", "calc_parameters", &R::calc_parameters));
TVK_RECORD(LimitHolder, field("Limit", "limit", &R::limit));
TVK_RECORD(Result, field("name", "name", &R::name), field("state", "state", &R::state),
           field("result", "result", &R::result), field("unit", "unit", &R::unit),
           field("isMain", "is_main", &R::is_main),
           field("isOverall", "is_overall", &R::is_overall),
           field("limitNr", "limit_number", &R::limit_number));
TVK_RECORD(ResultHolder, field("Result", "result", &R::result));
TVK_RECORD(Measurement, field("limitOff", "limit_off", &R::limit_off),
           field("engineer", "engineer", &R::engineer),
           field("dateTime", "date_time", &R::date_time),
           field("temperature", "temperature", &R::temperature),
           field("humidity", "humidity", &R::humidity),
           field("altitude", "altitude", &R::altitude), field("remarks", "remarks", &R::remarks),
           field("result", "result", &R::result));
TVK_RECORD(MeasurementHolder, field("Measurement", "measurement", &R::measurement));
TVK_RECORD(EnvironmentItem, field("name", "name", &R::name), field("type", "type", &R::type),
           field("value", "value", &R::value));
TVK_RECORD(EnvironmentItemHolder, field("EnvironmentItem", "item", &R::item));
TVK_RECORD(EnvironmentHolder, field("items", "items", &R::items));
TVK_RECORD(Setting, field("name", "name", &R::name), field("type", "type", &R::type),
           field("value", "value", &R::value));
TVK_RECORD(SettingHolder, field("Setting", "setting_holder", &R::setting_holder));
TVK_RECORD(Step, field("isSingle", "is_single", &R::is_single),
           field("standard", "standard", &R::standard),
           field("function", "function", &R::function), field("setting", "setting", &R::setting),
           field("limit", "limit", &R::limit), field("mainPanel", "main_panel", &R::main_panel),
           field("subPanel", "sub_panel", &R::sub_panel),
           field("controlPanel", "control_panel", &R::control_panel),
           field("testPoint", "test_point", &R::test_point),
           field("measurement", "measurement", &R::measurement),
           field("EnvironmentHolder", "environment", &R::environment),
           field("description", "description", &R::description));
TVK_RECORD(StepHolder, field("Step", "step", &R::step));
TVK_RECORD(Auto, field("isDefault", "is_default", &R::is_default),
           field("code", "code", &R::code), field("name", "name", &R::name),
           field("deviceCode", "device_code", &R::device_code),
           field("standard", "standard", &R::standard),
           field("canAddRemoveSteps", "can_add_remove_steps", &R::can_add_remove_steps),
           field("canEditParameters", "can_edit_parameters", &R::can_edit_parameters),
           field("sequenceIsAMust", "sequence_is_a_must", &R::sequence_is_a_must),
           field("canEditPosition", "can_edit_position", &R::can_edit_position),
           field("createdBy", "created_by", &R::created_by),
           field("createdOn", "created_on", &R::created_on),
           field("modifiedBy", "modified_by", &R::modified_by),
           field("modifiedOn", "modified_on", &R::modified_on),
           field("codeOfOriginal", "code_of_original", &R::code_of_original),
           field("nameOfOriginal", "name_of_original", &R::name_of_original),
           field("protectionClass", "protection_class", &R::protection_class),
           field("EnvironmentHolder", "environment", &R::environment),
           field("stepHolder", "step_holder", &R::step_holder));
TVK_RECORD(AutoHolder, field("Auto", "auto", &R::auto_));
TVK_RECORD(AutoWrapper, field("auto", "auto", &R::auto_),
           field("machine", "machine", &R::machine));

}  // namespace tvk310_exporter::models::detail

namespace tvk310_exporter::models::autos {

namespace {

void feed_value_text(hash::Hasher& hasher, const JsonValue& value) {
  std::string text;
  json::append_compact(text, value);
  hash::feed_text(hasher, text);
}

// Setting and EnvironmentItem are distinct records with the same three fields and feed.
template <class Item>
void feed_named_value(hash::Hasher& hasher, const Item& item) {
  hash::feed_text(hasher, item.name);
  hash::feed_text(hasher, item.type);
  feed_value_text(hasher, item.value);
}

}  // namespace

void EnvironmentItem::hash_feed(hash::Hasher& hasher) const { feed_named_value(hasher, *this); }
void Setting::hash_feed(hash::Hasher& hasher) const { feed_named_value(hasher, *this); }

void Parameter::hash_feed(hash::Hasher& hasher) const {
  hash::feed_text(hasher, name);
  feed_value_text(hasher, value);
}

bool operator==(const Parameter& a, const Parameter& b) {
  return hash::calculate_hash(a) == hash::calculate_hash(b);
}
bool operator==(const EnvironmentItem& a, const EnvironmentItem& b) {
  return hash::calculate_hash(a) == hash::calculate_hash(b);
}
bool operator==(const Setting& a, const Setting& b) {
  return hash::calculate_hash(a) == hash::calculate_hash(b);
}

std::uint64_t Step::position_hash() const {
  hash::SipHasher13 hasher;
  hash::feed_text(hasher, main_panel);
  hash::feed_text(hasher, sub_panel);
  hash::feed_text(hasher, control_panel);
  hash::feed_text(hasher, test_point);
  return hasher.finish();
}

std::expected<PackageHolder, json::ReadError> read_package(std::string_view text) {
  return detail::read_text<PackageHolder>(text);
}

std::expected<AutoWrapper, json::ReadError> read_auto_wrapper(std::string_view text) {
  return detail::read_text<AutoWrapper>(text);
}

std::expected<std::vector<AutoWrapper>, json::ReadError> read_auto_wrapper_list(
    std::string_view text) {
  return detail::read_text<std::vector<AutoWrapper>>(text);
}

void write(json::PrettyWriter& writer, const AutoWrapper& v) { detail::write_value(writer, v); }
void write(json::PrettyWriter& writer, const Auto& v) { detail::write_value(writer, v); }
void write(json::PrettyWriter& writer, const Step& v) { detail::write_value(writer, v); }
void write(json::PrettyWriter& writer, const Setting& v) { detail::write_value(writer, v); }
void write(json::PrettyWriter& writer, const EnvironmentHolder& v) {
  detail::write_value(writer, v);
}
void write(json::PrettyWriter& writer, const EnvironmentItem& v) {
  detail::write_value(writer, v);
}
void write(json::PrettyWriter& writer, const Limit& v) { detail::write_value(writer, v); }
void write(json::PrettyWriter& writer, const Parameter& v) { detail::write_value(writer, v); }
void write(json::PrettyWriter& writer, const Measurement& v) { detail::write_value(writer, v); }
void write(json::PrettyWriter& writer, const Result& v) { detail::write_value(writer, v); }

std::string to_pretty_json(const AutoWrapper& wrapper) { return detail::pretty_text(wrapper); }
std::string to_pretty_json(const std::vector<AutoWrapper>& wrappers) {
  return detail::pretty_text(wrappers);
}

std::string debug_text(const PackageHolder& v) { return detail::debug_string(v); }
std::string debug_text(const Package& v) { return detail::debug_string(v); }
std::string debug_text(const AutoHolder& v) { return detail::debug_string(v); }
std::string debug_text(const Auto& v) { return detail::debug_string(v); }
std::string debug_text(const EnvironmentHolder& v) { return detail::debug_string(v); }
std::string debug_text(const EnvironmentItemHolder& v) { return detail::debug_string(v); }
std::string debug_text(const EnvironmentItem& v) { return detail::debug_string(v); }
std::string debug_text(const StepHolder& v) { return detail::debug_string(v); }
std::string debug_text(const Step& v) { return detail::debug_string(v); }
std::string debug_text(const SettingHolder& v) { return detail::debug_string(v); }
std::string debug_text(const Setting& v) { return detail::debug_string(v); }
std::string debug_text(const LimitHolder& v) { return detail::debug_string(v); }
std::string debug_text(const Limit& v) { return detail::debug_string(v); }
std::string debug_text(const ParameterHolder& v) { return detail::debug_string(v); }
std::string debug_text(const Parameter& v) { return detail::debug_string(v); }
std::string debug_text(const MeasurementHolder& v) { return detail::debug_string(v); }
std::string debug_text(const Measurement& v) { return detail::debug_string(v); }
std::string debug_text(const ResultHolder& v) { return detail::debug_string(v); }
std::string debug_text(const Result& v) { return detail::debug_string(v); }

}  // namespace tvk310_exporter::models::autos
