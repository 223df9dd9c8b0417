/*
 * Builds the report's framed two-column tables: info tables pair the translated labels of the rows
 * flagged for the report with cells holding those rows' values, and the environment table sets a
 * bold header row above a name and value row per item. labels and values walk the same row list
 * with the same filter, so the i-th label meets the i-th value.
 */
#include "export/pdf/info_tables.hpp"

#include <span>
#include <string_view>

#include "convert/format.hpp"
#include "convert/info_rows.hpp"
#include "convert/units.hpp"
#include "export/pdf/paragraphs.hpp"
#include "export/pdf/report_text.hpp"
#include "lang/lookup.hpp"

namespace tvk310_exporter::exports::pdf {

using namespace layout;

namespace {
// The labels and values of the rows the report shows.
template <class Info>
std::vector<std::string> labels(std::span<const convert::InfoRow<Info>> rows) {
    std::vector<std::string> out;
    for (const auto& row : rows)
        if (row.report) out.push_back(tr_pdf(row.key));
    return out;
}

// Returns a single ReportRow with one cell per reported row, in row order; info_table reads it as
// the value column.
template <class Info>
std::vector<ReportRow> values(std::span<const convert::InfoRow<Info>> rows, const Info& info) {
    ReportRow row;
    for (const auto& r : rows)
        if (r.report) row.push_back(ReportCell::from(text_paragraph(r.value(info))));
    return {std::move(row)};
}

// One row, one cell per text, in order.
std::vector<ReportRow> value_row(std::initializer_list<std::string_view> values) {
    ReportRow row;
    for (auto v : values) row.push_back(ReportCell::from(text_paragraph(v)));
    return {std::move(row)};
}

// Boxes the paragraph, then pads it 1 on the left and right, `top` above and nothing below.
ElementPtr side_padded(CustomParagraph paragraph, double top) {
    return padded(boxed(std::move(paragraph)), Margins::trbl(top, 1, 0, 1));
}

TableLayout framed_table(std::vector<std::size_t> weights) {
    TableLayout table(std::move(weights));
    table.set_cell_decorator(FRAME_DECORATOR);
    return table;
}

// Only the first row is read: label i goes beside cell i while i is below both counts, so surplus
// labels or cells are dropped, and no rows gives an empty framed table. The value keeps its cell's
// top padding; the label gets none.
TableLayout info_table(std::vector<std::string> names, std::vector<ReportRow> rows) {
    TableLayout table = framed_table({1, 2});
    if (rows.empty()) return table;
    auto& cells = rows.front();
    for (std::size_t i = 0; i < names.size() && i < cells.size(); ++i)
        push_row_or_throw(
            table, elements(side_padded(bold_text_paragraph(names[i]), 0),
                            side_padded(std::move(cells[i].paragraph), cells[i].top_padding)));
    return table;
}
}  // namespace

std::vector<std::string> memory_labels(const convert::MemoryInfo&) {
    return labels(convert::MEMORY_INFO_ROWS);
}
std::vector<std::string> machine_labels(const convert::MachineInfo&) {
    return labels(convert::MACHINE_INFO_ROWS);
}

std::vector<ReportRow> memory_rows(const convert::MemoryInfo& m) {
    return values(convert::MEMORY_INFO_ROWS, m);
}

std::vector<ReportRow> machine_rows(const convert::MachineInfo& m) {
    return values(convert::MACHINE_INFO_ROWS, m);
}

TableLayout details_table(convert::MemoryInfo info) {
    return info_table(memory_labels(info), memory_rows(info));
}
TableLayout machine_table(convert::MachineInfo info) {
    return info_table(machine_labels(info), machine_rows(info));
}

std::array<std::string, 2> environment_header(const models::autos::EnvironmentItem*) {
    return {lang::tr("T_NAME"), lang::tr("T_VALUE")};
}

// The item vector only decides whether environment_header gets a pointer to the first item or
// null; both header cells are 8 pt bold.
void environment_header_row(const std::vector<models::autos::EnvironmentItem>& items,
                            TableLayout& table) {
    std::vector<ElementPtr> row;
    for (auto& text : environment_header(items.empty() ? nullptr : &items.front()))
        row.push_back(side_padded(
            CustomParagraph::create(StyledString{text, Style{}.with_font_size(8).with_bold()}), 0));
    push_row_or_throw(table, std::move(row));
}

// An entry without a unit falls through to the bare value, as does a name with no entry. The
// result is one row of two cells, name first.
std::vector<ReportRow> name_value_row(const models::autos::EnvironmentItem& item) {
    const std::string value = convert::value_to_string(item.value);
    std::string shown;
    if (auto translated = tr_pdf_value(value)) {
        shown = std::move(*translated);
    } else if (const auto* entry = convert::ENVIRONMENT_UNITS.find(item.name);
               entry && entry->unit) {
        shown = value + " " + std::string(*entry->unit);
    } else {
        shown = value;
    }
    ReportRow row;
    row.push_back(ReportCell::from(text_paragraph(tr_pdf(item.name))));
    row.push_back(ReportCell::from(text_paragraph(shown)));
    return {std::move(row)};
}

TableLayout environment_table(std::vector<models::autos::EnvironmentItem> items) {
    TableLayout table = framed_table(environment_weights());
    environment_header_row(items, table);
    add_table_rows(items, table, name_value_row);
    return table;
}

std::vector<ReportRow> engineer_rows(const std::string& name) { return value_row({name}); }

}  // namespace tvk310_exporter::exports::pdf
