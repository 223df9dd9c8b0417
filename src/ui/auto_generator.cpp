#include "ui/auto_generator.hpp"

#include <string>
#include <utility>

#include "glib/measurement_result.hpp"
#include "lang/lookup.hpp"
#include "lang/text.hpp"

namespace tvk310_exporter::ui {
namespace {

using DetailRows = std::vector<Glib::RefPtr<glib::AutoDetailsRowObject>>;

void push_pair(DetailRows& rows, const std::string& key, const std::string& value,
               bool value_is_markup = false) {
    rows.push_back(glib::AutoDetailsRowObject::create(key, value, value_is_markup));
}

}  // namespace

DetailRows auto_info_pairs(const conv::ConvertedAuto& converted) {
    const conv::MemoryInfo& info = converted.memory_info;
    DetailRows rows;
    rows.reserve(11);
    push_pair(rows, "MEMORY_CODE", info.memory_code);
    push_pair(rows, "MEMORY_NAME", info.memory_name);
    push_pair(rows, "QTY_OF_TEST_STEPS", std::to_string(info.step_count));
    push_pair(rows, "TODO_PASS_FAIL", info.counts);
    push_pair(rows, "DATE_FIRST_MEAS", info.first_measurement_date);
    push_pair(rows, "DATE_LAST_MEAS", info.last_measurement_date);
    push_pair(rows, "CREATED_BY", info.created_by);
    push_pair(rows, "CREATED_ON", info.created_on);
    push_pair(rows, "CODE_OF_ORIGINAL", info.from_original);
    push_pair(
        rows, "MACHINE_CODE",
        converted.machine_info ? converted.machine_info->machine_code : lang::tr("NOT_SPECIFIED"));
    push_pair(rows, "STANDARD", info.standard);
    return rows;
}

DetailRows machine_info_pairs(const conv::MachineInfo& machine) {
    DetailRows rows;
    rows.reserve(11);
    push_pair(rows, "DEVICE_CODE", machine.machine_code);
    push_pair(rows, "MACHINE_NAME", machine.machine_name);
    push_pair(rows, "SERIAL_NUMBER", machine.serial_number);
    push_pair(rows, "INVENTORY_NUMBER", machine.inventory_number);
    push_pair(rows, "ADDITIONAL_INFORMATION",
              lang::db_text_to_markup(machine.additional_information), true);
    push_pair(rows, "CONSTRUCTION_YEAR", machine.construction_date);
    push_pair(rows, "TEST_INTERVAL", machine.test_interval);
    push_pair(rows, "SITE_CODE", machine.site_code);
    push_pair(rows, "SITE_NAME", machine.site_name);
    push_pair(rows, "LOCATION", machine.location);
    push_pair(rows, "MANUFACTURER", machine.manufacturer);
    return rows;
}

std::vector<Glib::RefPtr<glib::EnvironmentRowObject>> environment_rows(
    const std::vector<conv::Parameter>& rows) {
    std::vector<conv::Parameter> sorted = rows;
    glib::sort_by_order(glib::ENVIRONMENT_ORDER, sorted,
                        [](const conv::Parameter& p) -> const std::string& { return p.raw_name; });
    std::vector<Glib::RefPtr<glib::EnvironmentRowObject>> out;
    out.reserve(sorted.size());
    for (const auto& row : sorted)
        out.push_back(glib::EnvironmentRowObject::create(row.name, row.value));
    return out;
}

std::vector<Glib::RefPtr<glib::EnvironmentRowObject>> auto_environment_rows(
    const conv::ConvertedAuto& converted) {
    return environment_rows(converted.environment.rows);
}

std::vector<Glib::RefPtr<glib::StepRowObject>> auto_step_rows(
    const conv::ConvertedAuto& converted) {
    std::vector<Glib::RefPtr<glib::StepRowObject>> out;
    out.reserve(converted.measurements.size());
    for (std::size_t i = 0; i < converted.measurements.size(); ++i) {
        const conv::Measurement& step = converted.measurements[i];
        const glib::StepRowState state{step.measurement_timestamp, static_cast<std::int64_t>(i),
                                       glib::state_passed(step.state)};
        out.push_back(glib::StepRowObject::create(step.number, step.standard, step.name,
                                                  step.outcome, i, state,
                                                  glib::calculate_hash(step)));
    }
    return out;
}

std::string main_result_text(const conv::Measure& main_result) {
    const std::string unit = glib::unit_markup(main_result.unit);
    if (unit.empty())
        return glib::markup_safe(
            glib::colour_markup(main_result.result, main_result.outcome_colour, true));
    if (main_result.result.empty()) return glib::markup_safe(lang::tr("NOT_SPECIFIED"));
    return glib::markup_safe(
        glib::colour_markup(main_result.result + " " + unit, main_result.outcome_colour, true));
}

void main_result_markup(const conv::Measure& main_result, Gtk::Label& label) {
    label.set_markup(main_result_text(main_result));
}

}  // namespace tvk310_exporter::ui
