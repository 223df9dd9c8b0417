#pragma once
// What every part of the PDF report shares: the label and value translations, the framed
// section heading and the frame of its tables and sections.
#include <optional>
#include <string>
#include <string_view>

#include "export/pdf/custom_paragraph.hpp"
#include "export/pdf/layout/table.hpp"

namespace tvk310_exporter::exports::pdf {

// No lines between cells, a frame around the table, closed where it breaks across pages.
inline constexpr layout::FrameCellDecorator FRAME_DECORATOR{
    .inner = false, .outer = true, .continuation = true};
// The frame of a section and of the first page's blocks.
inline constexpr layout::LineStyle SECTION_LINE{layout::Color{0, 0, 0}, 0.4};

// The label form of a key: its translation, entities decoded, followed by ": ".
std::string tr_pdf(std::string_view key);
// The translation of a value, entities decoded; nothing when no table knows the value.
std::optional<std::string> tr_pdf_value(std::string_view value);

// A one-column table holding `paragraph` padded 1 mm on every side, framed.
layout::TableLayout section_heading(CustomParagraph paragraph);

// Pushes `row` or throws `message` (std::logic_error): the rows are built to fit their table.
void push_row_or_throw(layout::TableLayout& table, std::vector<layout::ElementPtr> row,
                       const char* message = "Number of columns doesn't match!");

}  // namespace tvk310_exporter::exports::pdf
