/*
 * Turns a converted auto test into row objects for the detail tables. Memory and machine
 * information become key and value rows, keeping only the rows whose screen flag is set.
 * Environment parameters are sorted by ENVIRONMENT_ORDER, and each measurement becomes one step
 * row carrying its index, pass state and hash. main_result_text builds the coloured markup for a
 * measure's result and unit, and main_result_markup puts that markup on a label. Each function
 * works on its own and returns newly created row objects.
 */
#include "ui/auto_generator.hpp"

#include <string>
#include <utility>

#include "convert/environment.hpp"
#include "convert/format.hpp"
#include "convert/info_rows.hpp"
#include "convert/order.hpp"
#include "glib/measurement_result.hpp"
#include "hash/calculate_hash.hpp"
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

DetailRows auto_info_pairs(const convert::ConvertedAuto& converted) {
    DetailRows rows;
    rows.reserve(convert::MEMORY_INFO_ROWS.size());
    for (const auto& row : convert::MEMORY_INFO_ROWS) {
        if (!row.screen) continue;
        // A row without a value function stands for the machine code. That code lives in
        // machine_info rather than memory_info, so with no machine info the row shows the
        // translated NOT_SPECIFIED.
        if (row.value)
            push_pair(rows, std::string(row.key), row.value(converted.memory_info));
        else  // MACHINE_CODE
            push_pair(rows, std::string(row.key),
                      converted.machine_info ? converted.machine_info->machine_code
                                             : lang::tr("NOT_SPECIFIED"));
    }
    return rows;
}

DetailRows machine_info_pairs(const convert::MachineInfo& machine) {
    DetailRows rows;
    rows.reserve(convert::MACHINE_INFO_ROWS.size());
    for (const auto& row : convert::MACHINE_INFO_ROWS) {
        if (!row.screen) continue;
        std::string value = row.value(machine);
        // Database text is turned into markup and the row is flagged as markup, so its label
        // parses it. Every other value goes in as plain text.
        if (row.db_text) value = lang::db_text_to_markup(value);
        push_pair(rows, std::string(row.key), value, row.db_text);
    }
    return rows;
}

std::vector<Glib::RefPtr<glib::EnvironmentRowObject>> environment_rows(
    const std::vector<convert::Parameter>& rows) {
    // The input is const and sort_by_order reorders in place, so a copy is sorted. The key is
    // raw_name, not the translated name, so the order does not change with the language.
    std::vector<convert::Parameter> sorted = rows;
    convert::sort_by_order(
        convert::ENVIRONMENT_ORDER, sorted,
        [](const convert::Parameter& p) -> const std::string& { return p.raw_name; });
    std::vector<Glib::RefPtr<glib::EnvironmentRowObject>> out;
    out.reserve(sorted.size());
    for (const auto& row : sorted)
        out.push_back(glib::EnvironmentRowObject::create(row.name, row.value));
    return out;
}

std::vector<Glib::RefPtr<glib::EnvironmentRowObject>> auto_environment_rows(
    const convert::ConvertedAuto& converted) {
    return environment_rows(converted.environment.rows);
}

std::vector<Glib::RefPtr<glib::StepRowObject>> auto_step_rows(
    const convert::ConvertedAuto& converted) {
    std::vector<Glib::RefPtr<glib::StepRowObject>> out;
    out.reserve(converted.measurements.size());
    for (std::size_t i = 0; i < converted.measurements.size(); ++i) {
        const convert::Measurement& step = converted.measurements[i];
        // The loop index i goes into the state as a signed 64-bit value and is also passed to
        // create as the row's index, so both carry the step's position in measurements.
        const glib::StepRowState state{step.measurement_timestamp, static_cast<std::int64_t>(i),
                                       convert::state_passed(step.state)};
        out.push_back(glib::StepRowObject::create(step.number, step.standard, step.name,
                                                  step.outcome, i, state,
                                                  hash::calculate_hash(step)));
    }
    return out;
}

std::string main_result_text(const convert::Measure& main_result) {
    const std::string unit = glib::unit_markup(main_result.unit);
    // With no unit markup the result is shown alone, even when it is empty. Only with a unit does
    // an empty result become NOT_SPECIFIED, so a bare unit is never shown. For example, result
    // "12.3" with unit markup "V" gives "12.3 V" in the outcome colour.
    if (unit.empty())
        return glib::markup_safe(
            convert::colour_markup(main_result.result, main_result.outcome_colour, true));
    if (main_result.result.empty()) return glib::markup_safe(lang::tr("NOT_SPECIFIED"));
    return glib::markup_safe(
        convert::colour_markup(main_result.result + " " + unit, main_result.outcome_colour, true));
}

void main_result_markup(const convert::Measure& main_result, Gtk::Label& label) {
    label.set_markup(main_result_text(main_result));
}

}  // namespace tvk310_exporter::ui
