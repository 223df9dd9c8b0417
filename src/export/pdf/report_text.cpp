/*
 * Builds what every report part shares: translated labels and values with entities decoded, and
 * the framed one-column heading table, whose row is checked by push_row_or_throw.
 */
#include "export/pdf/report_text.hpp"

#include <stdexcept>

#include "export/pdf/layout/elements.hpp"
#include "lang/lookup.hpp"
#include "text/replace.hpp"

namespace tvk310_exporter::exports::pdf {

using text::decode_entities;

// The label form of a key, e.g. a translation "Name" becomes "Name: ".
std::string tr_pdf(std::string_view key) { return decode_entities(lang::tr(key)) + ": "; }

std::optional<std::string> tr_pdf_value(std::string_view value) {
    auto text = lang::try_tr(value);
    if (!text) return std::nullopt;
    return decode_entities(*text);
}

layout::TableLayout section_heading(CustomParagraph paragraph) {
    layout::TableLayout table({1});
    table.set_cell_decorator(FRAME_DECORATOR);
    push_row_or_throw(table, layout::elements(layout::padded(layout::boxed(std::move(paragraph)),
                                                             layout::Margins::all(1))));
    return table;
}

void push_row_or_throw(layout::TableLayout& table, std::vector<layout::ElementPtr> row,
                       const char* message) {
    // push_row gives false for a row it rejects; callers build rows for their table's column
    // count, so a rejection is thrown as a logic_error carrying `message`.
    if (!table.push_row(std::move(row))) throw std::logic_error(message);
}

}  // namespace tvk310_exporter::exports::pdf
