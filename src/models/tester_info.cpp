/*
 * Reads tester identity packages and prints the debug text of TesterInfo, keeping the family's
 * field tables in this file rather than in a shared fields header.
 */
#include "models/tester_info.hpp"

#include "models/fields/package.hpp"
#include "record/record.hpp"

namespace tvk310_exporter::record {

// These specialisations must come before read_package below, which instantiates the record
// templates with them.
TVK_RECORD(models::tester_info::TesterInfo, field("modelName", "model_name", &R::model_name),
           field("serialNumber", "serial_number", &R::serial_number),
           field("firmwareVersion", "firmware_version", &R::firmware_version),
           field("hardwareVersion", "hardware_version", &R::hardware_version));
TVK_RECORD(models::tester_info::TesterInfoHolder,
           field("TesterInfo", "tester_info", &R::tester_info));

}  // namespace tvk310_exporter::record

namespace tvk310_exporter::models::tester_info {

std::expected<PackageHolder, json::ReadError> read_package(std::string_view text) {
    return record::read_text<PackageHolder>(text);
}

std::string debug_text(const TesterInfo& info) { return record::debug_string(info); }

}  // namespace tvk310_exporter::models::tester_info
