#pragma once
// The limits of one step as converted limit rows, each paired with the result judged against it.
#include <string_view>
#include <vector>

#include "models/autos.hpp"
#include "utils/converted.hpp"
#include "utils/settings.hpp"

namespace tvk310_exporter::utils::convert {

using Limits = std::vector<models::autos::LimitHolder>;

// `measures` are the results after their translation pass, main and overall still among them;
// a measured-reference limit removes the MEAS_LIM_RES measure it uses.
std::vector<Limit> convert_limits(std::string_view function, const Limits& limits,
                                  const Settings& settings, std::vector<Measure>& measures,
                                  const std::vector<Parameter>& parameters);

}  // namespace tvk310_exporter::utils::convert
