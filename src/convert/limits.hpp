#pragma once
// The limits of one step as converted limit rows, each paired with the result judged against it.
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "convert/converted.hpp"
#include "convert/step_settings.hpp"
#include "models/autos.hpp"

namespace tvk310_exporter::convert {

using Limits = std::vector<models::autos::LimitHolder>;

// The limit's bounds as display text ("0.2...10", "0.2", "*0.2", a translated key, or "X" when
// neither side is a usable number). The unit is not part of the text.
std::string limit_text(const models::autos::Limit& limit, std::string_view unit);
// The text of a limit that carries calculation parameters, for the functions that have one
// ("RPE", "LOOP", "UP" with "VMETERS", "ILEAK" with "ILOAD_CLAMP"); any other combination fails
// with "INVALID LIMIT!". `mode` is the text of the step's "MEAS" setting, empty without one.
std::expected<std::string, std::string> limit_description(std::string_view function,
                                                          std::string_view mode,
                                                          const models::autos::Limit& limit);

// `measures` are the results after their translation pass, main and overall still among them;
// a measured-reference limit removes the MEAS_LIM_RES measure it uses.
std::vector<Limit> convert_limits(std::string_view function, const Limits& limits,
                                  const StepSettings& settings, std::vector<Measure>& measures,
                                  const std::vector<Parameter>& parameters);

}  // namespace tvk310_exporter::convert
