#pragma once
// The step tables: one framed table per step. The short report has one row a step (number,
// name, position, outcome, time) under a header table; the verbose report has four columns
// (number, label, value, time) and a block of rows a step: position, main result, sub-results,
// limits, test parameters, environment, description and remarks.
#include <cstddef>
#include <string>
#include <vector>

#include "convert/converted.hpp"
#include "export/pdf/layout/style.hpp"
#include "export/pdf/layout/table.hpp"
#include "export/pdf/report_cell.hpp"

namespace tvk310_exporter::exports::pdf {

struct ReportMeasurement {
    convert::Measurement measurement;
    bool verbose = false;
};

// Verbose 5, 17, 20, 8; short 5, 12, 18, 10, 8.
std::vector<std::size_t> step_column_weights(bool verbose);
// The empty text over the number column, then FUNCTION_NAME, POSITION_TITLE, OUTCOME, T_dateTime.
std::vector<std::string> step_header_cells(const ReportMeasurement& step);
// The header row of the short report, bold 8 pt, one line each.
void step_table_header(layout::TableLayout& table, const ReportMeasurement& first);

// The style of a colour text of the converter; an empty text sets none. Any other text is a
// programming error (std::logic_error "Unrecognised colour! <text>").
layout::Style colour_style(const std::string& colour);
// The set ones of main panel, sub panel, control panel and test point, joined with ", ".
std::string position_text(const convert::Position& position);

std::vector<ReportRow> step_rows(const ReportMeasurement& step);
std::vector<ReportRow> short_step_row(const ReportMeasurement& step);
std::vector<ReportRow> parameters_rows(const ReportMeasurement& step, std::uint32_t title_padding);

}  // namespace tvk310_exporter::exports::pdf
