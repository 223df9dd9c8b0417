#pragma once
// The report's information tables: memory information, machine information, environment and
// accountable engineers. Labels are bold 8 pt ending in ": ", values 8 pt, one line each (the
// rest of a longer value is dropped).
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "convert/converted.hpp"
#include "export/pdf/layout/table.hpp"
#include "export/pdf/report_cell.hpp"
#include "models/autos.hpp"

namespace tvk310_exporter::exports::pdf {

std::vector<std::string> memory_labels(const convert::MemoryInfo& info);
std::vector<std::string> machine_labels(const convert::MachineInfo& info);
std::vector<ReportRow> memory_rows(const convert::MemoryInfo& info);
std::vector<ReportRow> machine_rows(const convert::MachineInfo& info);

// Label and value of each field, two columns [1, 2], framed.
layout::TableLayout details_table(convert::MemoryInfo info);
layout::TableLayout machine_table(convert::MachineInfo info);

inline std::vector<std::size_t> environment_weights() { return {1, 2}; }
// The header texts, the bare translations of T_NAME and T_VALUE; the item is not consulted.
std::array<std::string, 2> environment_header(const models::autos::EnvironmentItem* item);
void environment_header_row(const std::vector<models::autos::EnvironmentItem>& items,
                            layout::TableLayout& table);
// The item's label and value: a translated value without unit, else the value with the unit
// ENVIRONMENT_UNITS gives its name, else the value as it is.
std::vector<ReportRow> name_value_row(const models::autos::EnvironmentItem& item);
// The header row, then one row per item; an empty list gives the header row alone.
layout::TableLayout environment_table(std::vector<models::autos::EnvironmentItem> items);

std::vector<ReportRow> engineer_rows(const std::string& name);

}  // namespace tvk310_exporter::exports::pdf
