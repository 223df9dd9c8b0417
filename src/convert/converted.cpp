#include "convert/converted.hpp"

#include <string_view>

#include "models/fields/autos.hpp"
#include "record/record.hpp"

namespace tvk310_exporter::record {

TVK_RECORD(convert::Position, field("main_panel", "main_panel", &R::main_panel),
           field("sub_panel", "sub_panel", &R::sub_panel),
           field("control_panel", "control_panel", &R::control_panel),
           field("test_point", "test_point", &R::test_point));
TVK_RECORD(convert::Measure, field("is_main", "is_main", &R::is_main),
           field("is_overall", "is_overall", &R::is_overall),
           field("limit_number", "limit_number", &R::limit_number),
           field("raw_name", "raw_name", &R::raw_name), field("name", "name", &R::name),
           field("string", "string", &R::string), field("result", "result", &R::result),
           field("unit", "unit", &R::unit), field("outcome", "outcome", &R::outcome),
           field("outcome_colour", "outcome_colour", &R::outcome_colour),
           field("state", "state", &R::state));
TVK_RECORD(convert::Limit, field("number", "number", &R::number), field("name", "name", &R::name),
           field("value", "value", &R::value), field("enabled", "enabled", &R::enabled),
           field("remarks", "remarks", &R::remarks), field("colour", "colour", &R::colour));
TVK_RECORD(convert::Parameter, field("name", "name", &R::name),
           field("raw_name", "raw_name", &R::raw_name), field("value", "value", &R::value),
           field("colour", "colour", &R::colour));
// Written as its list of rows.
TVK_TRANSPARENT_RECORD(convert::Environment, field("rows", "rows", &R::rows));
TVK_RECORD(convert::MemoryInfo, field("site", "site", &R::site),
           field("memory_code", "memory_code", &R::memory_code),
           field("memory_name", "memory_name", &R::memory_name),
           field("step_count", "step_count", &R::step_count), field("counts", "counts", &R::counts),
           field("first_measurement_date", "first_measurement_date", &R::first_measurement_date),
           field("last_measurement_date", "last_measurement_date", &R::last_measurement_date),
           field("created_by", "created_by", &R::created_by),
           field("created_on", "created_on", &R::created_on),
           field("from_original", "from_original", &R::from_original),
           field("standard", "standard", &R::standard), field("overall", "overall", &R::overall));
TVK_RECORD(convert::MachineInfo, field("machine_code", "machine_code", &R::machine_code),
           field("machine_name", "machine_name", &R::machine_name),
           field("serial_number", "serial_number", &R::serial_number),
           field("inventory_number", "inventory_number", &R::inventory_number),
           field("additional_information", "additional_information", &R::additional_information),
           field("construction_date", "construction_date", &R::construction_date),
           field("test_interval", "test_interval", &R::test_interval),
           field("site_code", "site_code", &R::site_code),
           field("site_name", "site_name", &R::site_name),
           field("location", "location", &R::location),
           field("manufacturer", "manufacturer", &R::manufacturer));
TVK_RECORD(convert::Measurement, field("engineer", "engineer", &R::engineer),
           field("position_changed", "position_changed", &R::position_changed),
           field("position", "position", &R::position),
           field("position_text", "position_text", &R::position_text),
           field("raw_name", "raw_name", &R::raw_name), field("name", "name", &R::name),
           field("number", "number", &R::number),
           field("main_result", "main_result", &R::main_result),
           field("results", "results", &R::results), field("limits", "limits", &R::limits),
           field("parameters", "parameters", &R::parameters),
           field("description", "description", &R::description),
           field("remarks", "remarks", &R::remarks), field("outcome", "outcome", &R::outcome),
           field("outcome_colour", "outcome_colour", &R::outcome_colour),
           field("environment_change", "environment_change", &R::environment_change),
           field("environment_changes", "environment_changes", &R::environment_changes),
           field("measurement_timestamp", "measurement_timestamp", &R::measurement_timestamp),
           field("state", "state", &R::state), field("temperature", "temperature", &R::temperature),
           field("humidity", "humidity", &R::humidity), field("altitude", "altitude", &R::altitude),
           field("standard", "standard", &R::standard),
           field("limit_off", "limit_off", &R::limit_off));
TVK_RECORD(convert::ConvertedAuto, field("verbose", "verbose", &R::verbose),
           field("memory_info", "memory_info", &R::memory_info),
           field("machine_info", "machine_info", &R::machine_info),
           field("environment", "environment", &R::environment),
           field("environment_items", "environment_items", &R::environment_items),
           field("measurements", "measurements", &R::measurements));

}  // namespace tvk310_exporter::record

namespace tvk310_exporter::convert {
namespace {

void dash_if_empty(std::string& text) {
    if (text.empty()) text.push_back('-');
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

void Position::hash_feed(hash::Hasher& h) const { record::hash_fields(h, *this); }
void Measure::hash_feed(hash::Hasher& h) const { record::hash_fields(h, *this); }
void Limit::hash_feed(hash::Hasher& h) const { record::hash_fields(h, *this); }
void Parameter::hash_feed(hash::Hasher& h) const { record::hash_fields(h, *this); }
void Measurement::hash_feed(hash::Hasher& h) const { record::hash_fields(h, *this); }

void write(json::PrettyWriter& w, const ConvertedAuto& c) { record::write_value(w, c); }
void write(json::PrettyWriter& w, const MemoryInfo& i) { record::write_value(w, i); }
void write(json::PrettyWriter& w, const MachineInfo& i) { record::write_value(w, i); }
void write(json::PrettyWriter& w, const Measurement& m) { record::write_value(w, m); }
void write(json::PrettyWriter& w, const Measure& m) { record::write_value(w, m); }
void write(json::PrettyWriter& w, const Position& p) { record::write_value(w, p); }
void write(json::PrettyWriter& w, const Limit& l) { record::write_value(w, l); }
void write(json::PrettyWriter& w, const Parameter& p) { record::write_value(w, p); }

std::string to_pretty_json(const ConvertedAuto& converted) {
    return record::pretty_text(converted);
}

}  // namespace tvk310_exporter::convert
