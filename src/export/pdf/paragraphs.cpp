/*
 * Builds paragraphs from display text in which "<small>" runs are set in a smaller style.
 * rich_paragraph flattens line breaks, splits the text at the tags and pushes each decoded piece
 * with the normal or small style. The other functions only choose the pair of styles for the
 * report's text and heading sizes.
 */
#include "export/pdf/paragraphs.hpp"

#include <string>
#include <vector>

#include "text/replace.hpp"

namespace tvk310_exporter::exports::pdf {

using layout::Style;
using text::decode_entities;
using text::split;

namespace {
constexpr std::string_view OPEN = "<small>";
constexpr std::string_view CLOSE = "</small>";

std::string line_breaks_to_blanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            // A CR LF pair counts as one break: skipping the LF keeps it from adding a second
            // blank.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += ' ';
        } else if (text[i] == '\n') {
            out += ' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

Style sized(double points) { return Style{}.with_font_size(points); }
}  // namespace

CustomParagraph rich_paragraph(std::string_view text, const Style& normal, const Style& small) {
    const std::string flat = line_breaks_to_blanks(text);
    CustomParagraph paragraph = CustomParagraph::create("");
    const auto pieces = split(flat, OPEN);
    // The text before the first tag is pushed in the normal style, even when it is empty.
    paragraph.push_styled(decode_entities(pieces[0]), normal);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const auto parts = split(pieces[i], CLOSE);
        paragraph.push_styled(decode_entities(parts[0]), small);
        // Only the first two pieces are used. For "a<small>b</small>c", the runs are "a" normal,
        // "b" small and "c" normal.
        if (parts.size() > 1) paragraph.push_styled(decode_entities(parts[1]), normal);
    }
    return paragraph;
}

CustomParagraph text_paragraph(std::string_view text) {
    return rich_paragraph(text, sized(8), sized(5));
}

CustomParagraph styled_text_paragraph(std::string_view text, const Style& style) {
    return rich_paragraph(text, sized(8).merged(style), sized(5).merged(style));
}

CustomParagraph bold_text_paragraph(std::string_view text) {
    return rich_paragraph(text, sized(8).with_bold(), sized(5).with_bold());
}

CustomParagraph heading_paragraph(std::string_view text) {
    return rich_paragraph(text, sized(10).with_bold(), sized(8).with_bold());
}

CustomParagraph styled_heading_paragraph(std::string_view text, const Style& style) {
    // with_bold is applied after merged, so `style` cannot make the heading non-bold.
    return rich_paragraph(text, sized(10).merged(style).with_bold(),
                          sized(8).merged(style).with_bold());
}

}  // namespace tvk310_exporter::exports::pdf
