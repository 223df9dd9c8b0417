/*
 * Binds the converted types to the record helpers. Each TVK_RECORD line lists a type's fields, and
 * the hash_feed and write functions below hand a whole value to record::hash_fields or
 * record::write_value. The file also fills dashes into the two info blocks and builds the empty
 * main measure. A field added to a struct but not to its list is left out of whatever the helpers
 * derive from that list.
 */
#include "convert/converted.hpp"

#include <string_view>

#include "models/fields/autos.hpp"
#include "record/record.hpp"

namespace tvk310_exporter::record {

// Each list repeats its struct's fields in declaration order, which is the order the Measurement
// hash is documented to follow; a new field goes in the same place in both.
TVK_RECORD(convert::Position, TVK_FIELD(main_panel), TVK_FIELD(sub_panel), TVK_FIELD(control_panel),
           TVK_FIELD(test_point));
TVK_RECORD(convert::Measure, TVK_FIELD(is_main), TVK_FIELD(is_overall), TVK_FIELD(limit_number),
           TVK_FIELD(raw_name), TVK_FIELD(name), TVK_FIELD(string), TVK_FIELD(result),
           TVK_FIELD(unit), TVK_FIELD(outcome), TVK_FIELD(outcome_colour), TVK_FIELD(state));
TVK_RECORD(convert::Limit, TVK_FIELD(number), TVK_FIELD(name), TVK_FIELD(value), TVK_FIELD(enabled),
           TVK_FIELD(remarks), TVK_FIELD(colour));
TVK_RECORD(convert::Parameter, TVK_FIELD(name), TVK_FIELD(raw_name), TVK_FIELD(value),
           TVK_FIELD(colour));
// Written as its list of rows.
TVK_TRANSPARENT_RECORD(convert::Environment, TVK_FIELD(rows));
TVK_RECORD(convert::MemoryInfo, TVK_FIELD(site), TVK_FIELD(memory_code), TVK_FIELD(memory_name),
           TVK_FIELD(step_count), TVK_FIELD(counts), TVK_FIELD(first_measurement_date),
           TVK_FIELD(last_measurement_date), TVK_FIELD(created_by), TVK_FIELD(created_on),
           TVK_FIELD(from_original), TVK_FIELD(standard), TVK_FIELD(overall));
TVK_RECORD(convert::MachineInfo, TVK_FIELD(machine_code), TVK_FIELD(machine_name),
           TVK_FIELD(serial_number), TVK_FIELD(inventory_number), TVK_FIELD(additional_information),
           TVK_FIELD(construction_date), TVK_FIELD(test_interval), TVK_FIELD(site_code),
           TVK_FIELD(site_name), TVK_FIELD(location), TVK_FIELD(manufacturer));
TVK_RECORD(convert::Measurement, TVK_FIELD(engineer), TVK_FIELD(position_changed),
           TVK_FIELD(position), TVK_FIELD(position_text), TVK_FIELD(raw_name), TVK_FIELD(name),
           TVK_FIELD(number), TVK_FIELD(main_result), TVK_FIELD(results), TVK_FIELD(limits),
           TVK_FIELD(parameters), TVK_FIELD(description), TVK_FIELD(remarks), TVK_FIELD(outcome),
           TVK_FIELD(outcome_colour), TVK_FIELD(environment_change), TVK_FIELD(environment_changes),
           TVK_FIELD(measurement_timestamp), TVK_FIELD(state), TVK_FIELD(temperature),
           TVK_FIELD(humidity), TVK_FIELD(altitude), TVK_FIELD(standard), TVK_FIELD(limit_off));
// verbose is listed like the content fields, so it is written alongside them.
TVK_RECORD(convert::ConvertedAuto, TVK_FIELD(verbose), TVK_FIELD(memory_info),
           TVK_FIELD(machine_info), TVK_FIELD(environment), TVK_FIELD(environment_items),
           TVK_FIELD(measurements));

}  // namespace tvk310_exporter::record

namespace tvk310_exporter::convert {
namespace {

// Only a zero-length text gets the dash; a text made of spaces is kept as it is.
void dash_if_empty(std::string& text) {
    if (text.empty()) text.push_back('-');
}

}  // namespace

// Only these three flags differ from a default Measure; result, unit, outcome and state stay
// empty. The -1 lies outside the range of Limit::number, which is unsigned.
Measure Measure::empty_main() {
    Measure m;
    m.is_main = true;
    m.limit_number = -1;
    m.string = true;
    return m;
}

// Takes the record by value and returns the filled copy. The pointer list lets one loop reach
// every named member; step_count is numeric and not in the list.
MemoryInfo MemoryInfo::or_dash(MemoryInfo info) {
    for (std::string* text :
         {&info.memory_code, &info.memory_name, &info.counts, &info.first_measurement_date,
          &info.last_measurement_date, &info.created_by, &info.created_on, &info.from_original,
          &info.standard})
        dash_if_empty(*text);
    return info;
}

// Same pattern as MemoryInfo::or_dash, here over all eleven text members.
MachineInfo MachineInfo::or_dash(MachineInfo info) {
    for (std::string* text :
         {&info.machine_code, &info.machine_name, &info.serial_number, &info.inventory_number,
          &info.additional_information, &info.construction_date, &info.test_interval,
          &info.site_code, &info.site_name, &info.location, &info.manufacturer})
        dash_if_empty(*text);
    return info;
}

// Only these five types declare hash_feed; each feeds its fields through its list above.
void Position::hash_feed(hash::Hasher& h) const { record::hash_fields(h, *this); }
void Measure::hash_feed(hash::Hasher& h) const { record::hash_fields(h, *this); }
void Limit::hash_feed(hash::Hasher& h) const { record::hash_fields(h, *this); }
void Parameter::hash_feed(hash::Hasher& h) const { record::hash_fields(h, *this); }
void Measurement::hash_feed(hash::Hasher& h) const { record::hash_fields(h, *this); }

// One overload per type the writer can take; each delegates to record::write_value.
void write(json::PrettyWriter& w, const ConvertedAuto& c) { record::write_value(w, c); }
void write(json::PrettyWriter& w, const MemoryInfo& i) { record::write_value(w, i); }
void write(json::PrettyWriter& w, const MachineInfo& i) { record::write_value(w, i); }
void write(json::PrettyWriter& w, const Measurement& m) { record::write_value(w, m); }
void write(json::PrettyWriter& w, const Measure& m) { record::write_value(w, m); }
void write(json::PrettyWriter& w, const Position& p) { record::write_value(w, p); }
void write(json::PrettyWriter& w, const Limit& l) { record::write_value(w, l); }
void write(json::PrettyWriter& w, const Parameter& p) { record::write_value(w, p); }

// Hands the whole record, nested types included, to record::pretty_text.
std::string to_pretty_json(const ConvertedAuto& converted) {
    return record::pretty_text(converted);
}

}  // namespace tvk310_exporter::convert
