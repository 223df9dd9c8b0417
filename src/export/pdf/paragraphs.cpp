#include "export/pdf/paragraphs.hpp"

#include <string>
#include <vector>

#include "export/pdf/decode_entities.hpp"

namespace tvk310_exporter::exports::pdf {

using layout::Style;

namespace {
constexpr std::string_view OPEN = "<small>";
constexpr std::string_view CLOSE = "</small>";

std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos;
         start = at + separator.size())
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

std::string line_breaks_to_blanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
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
    paragraph.push_styled(decode_entities(pieces[0]), normal);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const auto parts = split(pieces[i], CLOSE);
        paragraph.push_styled(decode_entities(parts[0]), small);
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
    return rich_paragraph(text, sized(10).merged(style).with_bold(),
                          sized(8).merged(style).with_bold());
}

}  // namespace tvk310_exporter::exports::pdf
