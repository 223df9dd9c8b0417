// The tester identity family: identity packages as the tester sends them (read only) and the
// debug text of `TesterInfo`.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "json/read_error.hpp"
#include "models/package.hpp"

namespace tvk310_exporter::models::tester_info {

struct TesterInfo {
    std::string model_name;
    std::string serial_number;
    std::string firmware_version;
    std::string hardware_version;
};

struct TesterInfoHolder {
    TesterInfo tester_info;  // key "TesterInfo"
};

using Package = BasicPackage<TesterInfoHolder>;
using PackageHolder = BasicPackageHolder<TesterInfoHolder>;

// One identity package text; nothing but whitespace may follow it.
std::expected<PackageHolder, json::ReadError> read_package(std::string_view text);

// "TesterInfo {\n    model_name: \"...\",\n ... }"
std::string debug_text(const TesterInfo& info);

}  // namespace tvk310_exporter::models::tester_info
