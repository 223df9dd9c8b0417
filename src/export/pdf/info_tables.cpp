#include "export/pdf/info_tables.hpp"

#include <string_view>

#include "convert/format.hpp"
#include "convert/units.hpp"
#include "export/pdf/paragraphs.hpp"
#include "export/pdf/report_text.hpp"
#include "lang/lookup.hpp"

namespace tvk310_exporter::exports::pdf {

using namespace layout;

namespace {
constexpr std::array<std::string_view, 10> MEMORY_KEYS{
    "MEMORY_CODE",    "MEMORY_NAME", "QTY_OF_TEST_STEPS", "TODO_PASS_FAIL",   "DATE_FIRST_MEAS",
    "DATE_LAST_MEAS", "CREATED_BY",  "CREATED_ON",        "CODE_OF_ORIGINAL", "STANDARD"};
constexpr std::array<std::string_view, 11> MACHINE_KEYS{"DEVICE_CODE",
                                                        "MACHINE_NAME",
                                                        "SERIAL_NUMBER",
                                                        "INVENTORY_NUMBER",
                                                        "ADDITIONAL_INFORMATION",
                                                        "CONSTRUCTION_YEAR",
                                                        "TEST_INTERVAL",
                                                        "SITE_CODE",
                                                        "SITE_NAME",
                                                        "LOCATION",
                                                        "MANUFACTURER"};

template <std::size_t N>
std::vector<std::string> labels(const std::array<std::string_view, N>& keys) {
    std::vector<std::string> out;
    out.reserve(N);
    for (auto key : keys) out.push_back(tr_pdf(key));
    return out;
}

std::vector<ReportRow> value_row(std::initializer_list<std::string_view> values) {
    ReportRow row;
    for (auto v : values) row.push_back(ReportCell::from(text_paragraph(v)));
    return {std::move(row)};
}

ElementPtr side_padded(CustomParagraph paragraph, double top) {
    return padded(boxed(std::move(paragraph)), Margins::trbl(top, 1, 0, 1));
}

TableLayout framed_table(std::vector<std::size_t> weights) {
    TableLayout table(std::move(weights));
    table.set_cell_decorator(FRAME_DECORATOR);
    return table;
}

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

std::vector<std::string> memory_labels(const convert::MemoryInfo&) { return labels(MEMORY_KEYS); }
std::vector<std::string> machine_labels(const convert::MachineInfo&) {
    return labels(MACHINE_KEYS);
}

std::vector<ReportRow> memory_rows(const convert::MemoryInfo& m) {
    const std::string steps = std::to_string(m.step_count);
    return value_row({m.memory_code, m.memory_name, steps, m.counts, m.first_measurement_date,
                      m.last_measurement_date, m.created_by, m.created_on, m.from_original,
                      m.standard});
}

std::vector<ReportRow> machine_rows(const convert::MachineInfo& m) {
    return value_row({m.machine_code, m.machine_name, m.serial_number, m.inventory_number,
                      m.additional_information, m.construction_date, m.test_interval, m.site_code,
                      m.site_name, m.location, m.manufacturer});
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

void environment_header_row(const std::vector<models::autos::EnvironmentItem>& items,
                            TableLayout& table) {
    std::vector<ElementPtr> row;
    for (auto& text : environment_header(items.empty() ? nullptr : &items.front()))
        row.push_back(side_padded(
            CustomParagraph::create(StyledString{text, Style{}.with_font_size(8).with_bold()}), 0));
    push_row_or_throw(table, std::move(row));
}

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
