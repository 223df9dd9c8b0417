#pragma once
// The settings of a step (the tester's, not the report's) as its test-parameter rows.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/converted.hpp"
#include "models/autos.hpp"

namespace tvk310_exporter::convert {

using StepSettings = std::vector<models::autos::SettingHolder>;

// The first setting named `name`, or null.
const models::autos::Setting* find_setting(const StepSettings& settings, std::string_view name);
// The content of the first "MEAS" setting when it is a JSON string, else empty.
std::string meas_text(const StepSettings& settings);

// One row, or nothing for a setting that is never shown. `start_long` is absent when the
// measurement has no start-state result.
std::optional<Parameter> convert_setting(std::string_view function, const StepSettings& settings,
                                         std::string_view meas, std::optional<bool> start_long,
                                         const models::autos::Setting& setting);
// The rows of all settings in order; a row whose display name repeats an earlier one is dropped.
std::vector<Parameter> collect_unique(std::string_view function, const StepSettings& settings,
                                      std::optional<bool> start_long);

}  // namespace tvk310_exporter::convert
