#pragma once
// Paragraphs from display text with "<small>" runs, at the report's font sizes.
//
// `rich_paragraph` turns each CR LF, CR or LF into one blank (the report's boxes are filled from
// multi-line fields, and words must not run together), then splits the text at "<small>": the
// first part goes in the normal style, each later part up to its "</small>" in the small style
// and what follows that tag in the normal style; text after a second "</small>" in the same part
// is left out. A "<small>" without its "</small>" sets the rest of its part small. Every part is
// passed through `decode_entities`. The paragraph starts with an empty run in the empty style,
// so its first line is never lower than a line of the inherited style.
//
//   maker                     normal runs                 "<small>" runs
//   text_paragraph            8 pt                        5 pt
//   styled_text_paragraph     8 pt, then `style`          5 pt, then `style`
//   bold_text_paragraph       8 pt bold                   5 pt bold
//   heading_paragraph         10 pt bold                  8 pt bold
//   styled_heading_paragraph  10 pt, then `style`, bold   8 pt, then `style`, bold
// (a font size in `style` wins over the maker's).
#include <string_view>

#include "export/pdf/custom_paragraph.hpp"

namespace tvk310_exporter::exports::pdf {

CustomParagraph rich_paragraph(std::string_view text, const layout::Style& normal,
                               const layout::Style& small);
CustomParagraph text_paragraph(std::string_view text);
CustomParagraph styled_text_paragraph(std::string_view text, const layout::Style& style);
CustomParagraph bold_text_paragraph(std::string_view text);
CustomParagraph heading_paragraph(std::string_view text);
CustomParagraph styled_heading_paragraph(std::string_view text, const layout::Style& style);

}  // namespace tvk310_exporter::exports::pdf
