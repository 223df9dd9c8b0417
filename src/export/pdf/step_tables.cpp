/*
 * Turns one converted measurement into the rows of its step table. step_rows picks the layout. The
 * short report gets one five-cell row from short_step_row, which matches
 * step_column_weights(false) and the header from step_table_header. The verbose report gets a
 * four-cell head row (number, name, outcome, time), then blocks of four-cell rows. Each of those
 * is a title row or a label/value row, with empty first and last cells. colour_style turns the
 * converter's colour texts into styles for outcomes, results and parameters.
 */
#include "export/pdf/step_tables.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

#include "convert/order.hpp"
#include "export/pdf/paragraphs.hpp"
#include "export/pdf/report_text.hpp"
#include "lang/lookup.hpp"
#include "lang/text.hpp"
#include "log/log.hpp"
#include "text/replace.hpp"

namespace tvk310_exporter::exports::pdf {

using namespace layout;
using text::decode_entities;

namespace {
constexpr auto& logger = log::of<log::target::PDF>;

// Steps that carry only their parameters.
constexpr std::array<std::string_view, 6> PARAMETER_ONLY{"HEADER", "SUB_HEADER",    "INSTRUCTION",
                                                         "INFO",   "DOCUMENTATION", "FUNC_TEST"};

// The empty cell fills the number and time columns of every title and value row.
ReportCell empty() { return ReportCell::from(text_paragraph("")); }
// `top` goes to ReportCell::create. Title rows pass 0 for the main result, and parameters_rows
// passes its own padding; all other titles pass 5.
ReportCell title(std::string_view key, std::uint32_t top) {
    return ReportCell::create(bold_text_paragraph(lang::tr(key)), top);
}
ReportCell text(std::string_view x) { return ReportCell::from(text_paragraph(x)); }
// Caps the cell's lines: names get 4, limits 5, parameters 8, position, description and remarks
// 16.
ReportCell limited(CustomParagraph paragraph, std::uint64_t lines) {
    return ReportCell::from(std::move(paragraph).with_max_lines(lines).fill_lines(false));
}

// A string measure shows its result alone. Otherwise result and unit are joined by a space, e.g.
// result "12" and unit "V" give "12 " followed by the markup made from "V".
std::string value_text(const convert::Measure& r) {
    if (r.string) return r.result;
    return r.result + " " + lang::db_text_to_markup(r.unit);
}

// Four cells, so title rows line up with the verbose head row; the title sits in the label column.
ReportRow title_row(std::string_view key, std::uint32_t top) {
    ReportRow row;
    row.push_back(empty());
    row.push_back(title(key, top));
    row.push_back(empty());
    row.push_back(empty());
    return row;
}

ReportRow value_row(ReportCell label, ReportCell value) {
    ReportRow row;
    row.push_back(empty());
    row.push_back(std::move(label));
    row.push_back(std::move(value));
    row.push_back(empty());
    return row;
}

// The value takes the measure's outcome colour; an unknown colour text throws in colour_style.
ReportRow result_row(const convert::Measure& r) {
    return value_row(text(r.name + ":"), ReportCell::from(styled_text_paragraph(
                                             value_text(r), colour_style(r.outcome_colour))));
}

// Returns a reference into `m`, falling back to the main result's text when there is no outcome
// text.
const std::string& outcome_text(const convert::Measurement& m) {
    return m.outcome.empty() ? m.main_result.result : m.outcome;
}

ReportCell number_cell(const convert::Measurement& m) {
    return ReportCell::from(heading_paragraph(m.number));
}
ReportCell name_cell(const convert::Measurement& m) {
    return limited(heading_paragraph(decode_entities(m.name)), 4);
}
ReportCell outcome_cell(const convert::Measurement& m) {
    return ReportCell::from(
        styled_heading_paragraph(outcome_text(m), colour_style(m.outcome_colour)));
}
ReportCell time_cell(const convert::Measurement& m) { return text(m.measurement_timestamp); }

// Only a record made from a tester's measurement has a time stamp (an unset one reads
// NOT_SPECIFIED), results, limits or a named main result.
bool carries_measurements(const convert::Measurement& m) {
    return !m.measurement_timestamp.empty() || !m.main_result.name.empty() || !m.results.empty() ||
           !m.limits.empty();
}

// Steps that show their parameters alone; a functional test that measured something (the stop
// time of an emergency stop) shows its measurement like any measured step.
bool parameters_only(const convert::Measurement& m) {
    // A raw name outside the list is always shown in full. Of the listed names, only FUNC_TEST can
    // still be shown in full, and only when it carries measurements.
    if (std::find(PARAMETER_ONLY.begin(), PARAMETER_ONLY.end(), m.raw_name) == PARAMETER_ONLY.end())
        return false;
    return m.raw_name != "FUNC_TEST" || !carries_measurements(m);
}
}  // namespace

// Verbose gives four weights (number, label, value, time). Short gives five, one for each cell of
// short_step_row and step_header_cells.
std::vector<std::size_t> step_column_weights(bool verbose) {
    if (verbose) return {5, 17, 20, 8};
    return {5, 12, 18, 10, 8};
}

// The header texts do not depend on the step passed.
std::vector<std::string> step_header_cells(const ReportMeasurement&) {
    return {"", lang::tr("FUNCTION_NAME"), lang::tr("POSITION_TITLE"), lang::tr("OUTCOME"),
            lang::tr("T_dateTime")};
}

// Each header text is padded by 1 on its right and left (trbl order). push_row_or_throw throws
// when the cell count differs from the table's columns.
void step_table_header(TableLayout& table, const ReportMeasurement& first) {
    std::vector<ElementPtr> row;
    for (auto& cell : step_header_cells(first))
        row.push_back(padded(boxed(CustomParagraph::create(
                                 StyledString{cell, Style{}.with_font_size(8).with_bold()})),
                             Margins::trbl(0, 1, 0, 1)));
    push_row_or_throw(table, std::move(row));
}

// The match is exact, e.g. "#137B03" gives RGB 19,123,3, while "#137b03" throws.
Style colour_style(const std::string& colour) {
    static constexpr std::array<std::pair<std::string_view, Color>, 4> COLOURS{{
        {"#137B03", {19, 123, 3}},
        {"#C01C28", {192, 28, 40}},
        {"#FFAE00", {255, 174, 0}},
        {"#666666", {102, 102, 102}},
    }};
    if (colour.empty()) return Style{};
    for (const auto& [text, rgb] : COLOURS)
        if (text == colour) return Style{}.with_color(rgb);
    throw std::logic_error("Unrecognised colour! " + colour);
}

// Empty parts leave no separator, e.g. main panel "A", empty sub panel and control panel, and test
// point "T1" give "A, T1".
std::string position_text(const convert::Position& p) {
    std::string out;
    for (const std::string* part : {&p.main_panel, &p.sub_panel, &p.control_panel, &p.test_point}) {
        if (part->empty()) continue;
        if (!out.empty()) out += ", ";
        out += *part;
    }
    return out;
}

std::vector<ReportRow> step_rows(const ReportMeasurement& step) {
    logger()->debug(step.verbose ? "Generating Verbose table!" : "Generating scarce table!");
    if (!step.verbose) return short_step_row(step);

    const auto& m = step.measurement;
    std::vector<ReportRow> rows;
    ReportRow head;
    head.push_back(number_cell(m));
    head.push_back(name_cell(m));
    head.push_back(outcome_cell(m));
    head.push_back(time_cell(m));
    rows.push_back(std::move(head));

    // A parameter-only step shows its head row and the parameters block with title padding 0, and
    // nothing else.
    if (parameters_only(m)) {
        for (auto& row : parameters_rows(step, 0)) rows.push_back(std::move(row));
        return rows;
    }

    // The position block is left out when no part is set.
    if (const std::string position = position_text(m.position); !position.empty()) {
        rows.push_back(title_row("POSITION_TITLE", 5));
        rows.push_back(value_row(empty(), limited(text_paragraph(decode_entities(position)), 16)));
    }

    // The main result title always appears; its value row appears only when the main result is
    // named.
    rows.push_back(title_row("MAIN_RES", 0));
    if (!m.main_result.name.empty()) rows.push_back(result_row(m.main_result));

    rows.push_back(title_row("SUB_RESULTS", 5));
    // Sorted on a copy, so the measurement keeps its order. A step with no order entry keeps the
    // converter's order.
    std::vector<convert::Measure> results = m.results;
    if (auto order = convert::RESULT_ORDER.find(m.raw_name))
        convert::sort_by_order(
            *order, results,
            [](const convert::Measure& r) -> const std::string& { return r.raw_name; });
    for (const auto& r : results) rows.push_back(result_row(r));

    rows.push_back(title_row("LIMITS", 5));
    for (const auto& l : m.limits)
        rows.push_back(value_row(
            text(l.name + ":"),
            limited(text_paragraph(decode_entities(lang::db_text_to_markup(l.value))), 5)));

    for (auto& row : parameters_rows(step, 5)) rows.push_back(std::move(row));

    // Environment changes appear only when the measurement's flag is set, whatever the list holds.
    if (m.environment_change) {
        rows.push_back(title_row("ENVIRONMENTAL_CHANGES", 5));
        for (const auto& p : m.environment_changes)
            rows.push_back(value_row(text(p.name + ":"), text(p.value)));
    }

    rows.push_back(title_row("ENVIRONMENT_CONDITIONS", 5));
    // Temperature, humidity and altitude rows always appear, even with empty values.
    const std::array<std::pair<std::string_view, const std::string*>, 3> conditions{
        {{"TEMPERATURE", &m.temperature}, {"HUMIDITY", &m.humidity}, {"ALTITUDE", &m.altitude}}};
    for (const auto& [key, value] : conditions)
        rows.push_back(value_row(text(lang::tr(key) + ":"), text(*value)));

    // Description and remarks titles always appear; their text rows appear only when non-empty.
    rows.push_back(title_row("DESCRIPTION_TITLE", 5));
    if (!m.description.empty())
        rows.push_back(value_row(empty(), limited(text_paragraph(m.description), 16)));
    rows.push_back(title_row("REMARKS", 5));
    if (!m.remarks.empty())
        rows.push_back(value_row(empty(), limited(text_paragraph(m.remarks), 16)));
    return rows;
}

// Five cells in the order of step_header_cells.
std::vector<ReportRow> short_step_row(const ReportMeasurement& step) {
    const auto& m = step.measurement;
    ReportRow row;
    row.push_back(number_cell(m));
    row.push_back(name_cell(m));
    row.push_back(limited(text_paragraph(decode_entities(position_text(m.position))), 16));
    row.push_back(outcome_cell(m));
    row.push_back(time_cell(m));
    return {std::move(row)};
}

std::vector<ReportRow> parameters_rows(const ReportMeasurement& step, std::uint32_t title_padding) {
    const auto& m = step.measurement;
    std::vector<ReportRow> rows;
    rows.push_back(title_row("TEST_PARAMETERS", title_padding));
    // The order lists hold the tester's keys, so the order is the same in every language.
    std::vector<convert::Parameter> parameters = m.parameters;
    if (auto order = convert::PARAMETER_ORDER.find(m.raw_name))
        convert::sort_by_order(
            *order, parameters,
            [](const convert::Parameter& p) -> const std::string& { return p.raw_name; });
    // Name and value were translated by the conversion; a second lookup would find other keys'
    // texts or upper-case the miss.
    for (const auto& p : parameters) {
        std::string value = p.value;
        // Double quotes are removed from the shown value, e.g. "\"5 s\"" prints as 5 s.
        std::erase(value, '"');
        rows.push_back(value_row(text(decode_entities(p.name) + ": "),
                                 limited(styled_text_paragraph(value, colour_style(p.colour)), 8)));
    }
    return rows;
}

}  // namespace tvk310_exporter::exports::pdf
