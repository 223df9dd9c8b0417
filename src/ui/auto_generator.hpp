#pragma once
// Detail rows: a converted auto test and its machine as name and value rows, its environment and
// step lists, and the main-result label of the selected step.
#include <vector>

#include <glibmm/refptr.h>
#include <gtkmm/label.h>

#include "convert/converted.hpp"
#include "glib/auto_details_row.hpp"
#include "glib/environment_row.hpp"
#include "glib/step_row.hpp"

namespace tvk310_exporter::ui {

// The eleven rows of the auto-test information table.
std::vector<Glib::RefPtr<glib::AutoDetailsRowObject>> auto_info_pairs(
    const convert::ConvertedAuto& converted);
// The eleven rows of the machine information table.
std::vector<Glib::RefPtr<glib::AutoDetailsRowObject>> machine_info_pairs(
    const convert::MachineInfo& machine);
// One row per environment row, in ENVIRONMENT_ORDER (unlisted ones after, as they were).
std::vector<Glib::RefPtr<glib::EnvironmentRowObject>> environment_rows(
    const std::vector<convert::Parameter>& rows);
std::vector<Glib::RefPtr<glib::EnvironmentRowObject>> auto_environment_rows(
    const convert::ConvertedAuto& converted);
// One row per converted step; index and measurement are the step's position, hash its
// calculate_hash.
std::vector<Glib::RefPtr<glib::StepRowObject>> auto_step_rows(
    const convert::ConvertedAuto& converted);
// Sets the main-result label: value and unit in the outcome colour.
void main_result_markup(const convert::Measure& main_result, Gtk::Label& label);
// The markup that main_result_markup sets.
std::string main_result_text(const convert::Measure& main_result);

}  // namespace tvk310_exporter::ui
