#pragma once
// The results of one measurement as the Measure rows of a converted step. The step conversion
// runs these in order: convert_results, order_results, overall_colour, apply_start_state,
// translate_results, (the limits), take_main_result, take_overall_result.
#include <string>
#include <string_view>
#include <vector>

#include "convert/converted.hpp"
#include "models/autos.hpp"

namespace tvk310_exporter::convert {

using Results = std::vector<models::autos::ResultHolder>;

// The colour of a result state, empty for states without one.
std::string_view state_colour(std::string_view state);

// A DURATION value rounded down, with DURATION_PRECISION decimals of the function; a text that
// is no number is logged and kept as it is.
std::string duration_text(std::string_view function, const std::string& result);

// The shown results with renames, value texts, outcomes and colours.
std::vector<Measure> convert_results(std::string_view function, const Results& results);
// By RESULT_ORDER of the function; unlisted results after the listed ones.
void order_results(std::string_view function, std::vector<Measure>& measures);
// The colour of the first OVERALL_RES measure's outcome, or empty.
std::string overall_colour(const std::vector<Measure>& measures);
// Removes the start-state measure; a normal start also drops DURATION, a long one greys TIMER.
void apply_start_state(std::vector<Measure>& measures, std::vector<Parameter>& parameters);
// Names, value texts without unit and outcomes translated.
void translate_results(std::vector<Measure>& measures);
// Removes and returns the first main result, or logs and gives Measure::empty_main.
Measure take_main_result(std::vector<Measure>& measures);
// Removes the overall result and returns its value text, or tr("NOT_SPECIFIED").
std::string take_overall_result(std::vector<Measure>& measures);

}  // namespace tvk310_exporter::convert
