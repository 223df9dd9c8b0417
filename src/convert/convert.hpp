#pragma once
// The conversion of one auto test into the records that the screens and both reports show.
// A pure function of the tester's records and the loaded translations; it never fails on what a
// tester can send.
#include <string>
#include <string_view>
#include <vector>

#include "convert/converted.hpp"
#include "models/autos.hpp"

namespace tvk310_exporter::convert {

ConvertedAuto convert_auto(const models::autos::AutoWrapper& wrapper);

// The stages of convert_auto, in the order it runs them.
void memory_info(ConvertedAuto& converted, const models::autos::AutoWrapper& wrapper);
void convert_environment(ConvertedAuto& converted, const models::autos::AutoWrapper& wrapper);
// Needs `converted.environment` already filled.
void convert_measurements(ConvertedAuto& converted, const models::autos::AutoWrapper& wrapper);

// The display name of a test from its function code and mode text.
std::string test_display_name(std::string_view function, std::string_view mode);

// A copy of the sorted, normalised environment items of the auto test.
std::vector<models::autos::EnvironmentItem> environment_items(const ConvertedAuto& converted);
// The engineers of all steps, without empty names and repeats, in byte order.
std::vector<std::string> accountable_engineers(const ConvertedAuto& converted);

}  // namespace tvk310_exporter::convert
