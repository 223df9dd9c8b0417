/*
 * Merges another style into this one field by field.
 */
#include "export/pdf/layout/style.hpp"

namespace tvk310_exporter::exports::pdf::layout {

void Style::merge(const Style& other) {
    if (other.font_family) font_family = other.font_family;
    if (other.font_size) font_size = other.font_size;
    if (other.line_spacing) line_spacing = other.line_spacing;
    if (other.color) color = other.color;
    // Bold and italic only add: a merge never clears them.
    bold = bold || other.bold;
    italic = italic || other.italic;
}

}  // namespace tvk310_exporter::exports::pdf::layout
