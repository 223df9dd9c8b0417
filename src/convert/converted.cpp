#include "convert/converted.hpp"

#include <string_view>

#include "hash/feed.hpp"

namespace tvk310_exporter::convert {
namespace {

void dash_if_empty(std::string& text) {
    if (text.empty()) text.push_back('-');
}

void text_member(json::PrettyWriter& w, std::string_view key, std::string_view value) {
    w.key(key);
    w.string(value);
}

void bool_member(json::PrettyWriter& w, std::string_view key, bool value) {
    w.key(key);
    w.boolean(value);
}

template <class T>
void list_member(json::PrettyWriter& w, std::string_view key, const std::vector<T>& list) {
    w.key(key);
    w.begin_array();
    for (const auto& element : list) write(w, element);
    w.end_array();
}

}  // namespace

Measure Measure::empty_main() {
    Measure m;
    m.is_main = true;
    m.limit_number = -1;
    m.string = true;
    return m;
}

MemoryInfo MemoryInfo::or_dash(MemoryInfo info) {
    for (std::string* text :
         {&info.memory_code, &info.memory_name, &info.counts, &info.first_measurement_date,
          &info.last_measurement_date, &info.created_by, &info.created_on, &info.from_original,
          &info.standard})
        dash_if_empty(*text);
    return info;
}

MachineInfo MachineInfo::or_dash(MachineInfo info) {
    for (std::string* text :
         {&info.machine_code, &info.machine_name, &info.serial_number, &info.inventory_number,
          &info.additional_information, &info.construction_date, &info.test_interval,
          &info.site_code, &info.site_name, &info.location, &info.manufacturer})
        dash_if_empty(*text);
    return info;
}

void Position::hash_feed(hash::Hasher& h) const {
    hash::feed(h, main_panel);
    hash::feed(h, sub_panel);
    hash::feed(h, control_panel);
    hash::feed(h, test_point);
}

void Measure::hash_feed(hash::Hasher& h) const {
    hash::feed(h, is_main);
    hash::feed(h, is_overall);
    hash::feed(h, limit_number);
    hash::feed(h, raw_name);
    hash::feed(h, name);
    hash::feed(h, string);
    hash::feed(h, result);
    hash::feed(h, unit);
    hash::feed(h, outcome);
    hash::feed(h, outcome_colour);
    hash::feed(h, state);
}

void Limit::hash_feed(hash::Hasher& h) const {
    hash::feed(h, number);
    hash::feed(h, name);
    hash::feed(h, value);
    hash::feed(h, enabled);
    hash::feed(h, remarks);
    hash::feed(h, colour);
}

void Parameter::hash_feed(hash::Hasher& h) const {
    hash::feed(h, name);
    hash::feed(h, raw_name);
    hash::feed(h, value);
    hash::feed(h, colour);
}

void Measurement::hash_feed(hash::Hasher& h) const {
    hash::feed(h, engineer);
    hash::feed(h, position_changed);
    hash::feed(h, position);
    hash::feed(h, position_text);
    hash::feed(h, raw_name);
    hash::feed(h, name);
    hash::feed(h, number);
    hash::feed(h, main_result);
    hash::feed(h, results);
    hash::feed(h, limits);
    hash::feed(h, parameters);
    hash::feed(h, description);
    hash::feed(h, remarks);
    hash::feed(h, outcome);
    hash::feed(h, outcome_colour);
    hash::feed(h, environment_change);
    hash::feed(h, environment_changes);
    hash::feed(h, measurement_timestamp);
    hash::feed(h, state);
    hash::feed(h, temperature);
    hash::feed(h, humidity);
    hash::feed(h, altitude);
    hash::feed(h, standard);
    hash::feed(h, limit_off);
}

void write(json::PrettyWriter& w, const Position& p) {
    w.begin_object();
    text_member(w, "main_panel", p.main_panel);
    text_member(w, "sub_panel", p.sub_panel);
    text_member(w, "control_panel", p.control_panel);
    text_member(w, "test_point", p.test_point);
    w.end_object();
}

void write(json::PrettyWriter& w, const Measure& m) {
    w.begin_object();
    bool_member(w, "is_main", m.is_main);
    bool_member(w, "is_overall", m.is_overall);
    w.key("limit_number");
    w.integer(m.limit_number);
    text_member(w, "raw_name", m.raw_name);
    text_member(w, "name", m.name);
    bool_member(w, "string", m.string);
    text_member(w, "result", m.result);
    text_member(w, "unit", m.unit);
    text_member(w, "outcome", m.outcome);
    text_member(w, "outcome_colour", m.outcome_colour);
    text_member(w, "state", m.state);
    w.end_object();
}

void write(json::PrettyWriter& w, const Limit& l) {
    w.begin_object();
    w.key("number");
    w.unsigned_integer(l.number);
    text_member(w, "name", l.name);
    text_member(w, "value", l.value);
    text_member(w, "enabled", l.enabled);
    text_member(w, "remarks", l.remarks);
    text_member(w, "colour", l.colour);
    w.end_object();
}

void write(json::PrettyWriter& w, const Parameter& p) {
    w.begin_object();
    text_member(w, "name", p.name);
    text_member(w, "raw_name", p.raw_name);
    text_member(w, "value", p.value);
    text_member(w, "colour", p.colour);
    w.end_object();
}

void write(json::PrettyWriter& w, const MemoryInfo& i) {
    w.begin_object();
    text_member(w, "site", i.site);
    text_member(w, "memory_code", i.memory_code);
    text_member(w, "memory_name", i.memory_name);
    w.key("step_count");
    w.unsigned_integer(i.step_count);
    text_member(w, "counts", i.counts);
    text_member(w, "first_measurement_date", i.first_measurement_date);
    text_member(w, "last_measurement_date", i.last_measurement_date);
    text_member(w, "created_by", i.created_by);
    text_member(w, "created_on", i.created_on);
    text_member(w, "from_original", i.from_original);
    text_member(w, "standard", i.standard);
    text_member(w, "overall", i.overall);
    w.end_object();
}

void write(json::PrettyWriter& w, const MachineInfo& i) {
    w.begin_object();
    text_member(w, "machine_code", i.machine_code);
    text_member(w, "machine_name", i.machine_name);
    text_member(w, "serial_number", i.serial_number);
    text_member(w, "inventory_number", i.inventory_number);
    text_member(w, "additional_information", i.additional_information);
    text_member(w, "construction_date", i.construction_date);
    text_member(w, "test_interval", i.test_interval);
    text_member(w, "site_code", i.site_code);
    text_member(w, "site_name", i.site_name);
    text_member(w, "location", i.location);
    text_member(w, "manufacturer", i.manufacturer);
    w.end_object();
}

void write(json::PrettyWriter& w, const Measurement& m) {
    w.begin_object();
    text_member(w, "engineer", m.engineer);
    bool_member(w, "position_changed", m.position_changed);
    w.key("position");
    write(w, m.position);
    text_member(w, "position_text", m.position_text);
    text_member(w, "raw_name", m.raw_name);
    text_member(w, "name", m.name);
    text_member(w, "number", m.number);
    w.key("main_result");
    write(w, m.main_result);
    list_member(w, "results", m.results);
    list_member(w, "limits", m.limits);
    list_member(w, "parameters", m.parameters);
    text_member(w, "description", m.description);
    text_member(w, "remarks", m.remarks);
    text_member(w, "outcome", m.outcome);
    text_member(w, "outcome_colour", m.outcome_colour);
    bool_member(w, "environment_change", m.environment_change);
    list_member(w, "environment_changes", m.environment_changes);
    text_member(w, "measurement_timestamp", m.measurement_timestamp);
    text_member(w, "state", m.state);
    text_member(w, "temperature", m.temperature);
    text_member(w, "humidity", m.humidity);
    text_member(w, "altitude", m.altitude);
    text_member(w, "standard", m.standard);
    bool_member(w, "limit_off", m.limit_off);
    w.end_object();
}

void write(json::PrettyWriter& w, const ConvertedAuto& c) {
    w.begin_object();
    bool_member(w, "verbose", c.verbose);
    w.key("memory_info");
    write(w, c.memory_info);
    w.key("machine_info");
    if (c.machine_info)
        write(w, *c.machine_info);
    else
        w.null();
    list_member(w, "environment", c.environment.rows);
    w.key("environment_items");
    w.begin_array();
    for (const auto& item : c.environment_items) models::autos::write(w, item);
    w.end_array();
    list_member(w, "measurements", c.measurements);
    w.end_object();
}

std::string to_pretty_json(const ConvertedAuto& converted) {
    json::PrettyWriter w;
    write(w, converted);
    return w.take();
}

}  // namespace tvk310_exporter::convert
