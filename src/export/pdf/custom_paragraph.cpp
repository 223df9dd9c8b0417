/*
 * Renders a paragraph whose styled runs are merged with the inherited style once and split into
 * words on the first render. Wrapper then breaks those words into lines. Each line is measured,
 * placed by the alignment offset and printed into a text section of the area. Words whose bytes
 * were printed are removed from the front of words_, so a later call after a page break resumes
 * where this one stopped. Once the text is done or cut off by the line limit, words_ is emptied
 * and text_ is already empty, so any further render returns an empty result.
 */
#include "export/pdf/custom_paragraph.hpp"

#include <algorithm>

namespace tvk310_exporter::exports::pdf {

using layout::Alignment;
using layout::RenderResult;

CustomParagraph CustomParagraph::create(std::string_view text) {
    return create(StyledString{std::string(text), layout::Style{}});
}

CustomParagraph CustomParagraph::create(StyledString run) {
    CustomParagraph p;
    p.text_.push_back(std::move(run));
    // The single-run form is one line with filling on, so an empty text still takes one line of
    // height.
    p.max_lines_ = 1;
    p.fill_lines_ = true;
    return p;
}

double CustomParagraph::offset(double line_width, double available) const {
    switch (alignment_) {
        case Alignment::Right:
            return available - line_width;
        case Alignment::Center:
            return (available - line_width) / 2;
        case Alignment::Left:
            break;
    }
    return 0;
}

void CustomParagraph::apply_style(const layout::Style& inherited) {
    // The flag makes repeated renders of a continued paragraph merge the style only once.
    if (style_applied_) return;
    for (auto& run : text_) run.style = inherited.merged(run.style);
    style_applied_ = true;
}

layout::RenderOutcome CustomParagraph::render(const layout::Context& context, layout::Area area,
                                              const layout::Style& style) {
    apply_style(style);
    // words_ is empty before the first render and again after the end; text_ is moved out and
    // cleared, so the split into words happens only once.
    if (words_.empty()) {
        if (text_.empty()) return RenderResult{};
        Words words(std::move(text_));
        text_.clear();
        while (auto w = words.next()) words_.push_back(std::move(*w));
    }

    Wrapper wrapper(words_, context, area.width());
    std::size_t printed = 0;
    std::uint64_t lines = 0;
    RenderResult result;
    bool dropped = false;
    while (auto line = wrapper.next()) {
        // A further line exists but the limit is reached: it is dropped, not deferred.
        if (max_lines_ && lines >= *max_lines_) {
            dropped = true;
            break;
        }
        double width = 0;
        layout::LineMetrics metrics;
        for (const auto& piece : *line) {
            width += piece.width();
            const auto m = context.line_metrics(piece.style);
            metrics.height = std::max(metrics.height, m.height);
            metrics.ascent = std::max(metrics.ascent, m.ascent);
        }
        auto section = area.text_section(context, {offset(width, area.width()), 0}, metrics);
        // No room for this line in the area: the paragraph continues on the next one.
        if (!section) {
            result.has_more = true;
            break;
        }
        for (const auto& piece : *line) {
            if (auto s = section->print(piece.text, piece.style); !s)
                return std::unexpected(s.error());
            // Counts bytes printed, which the trimming below takes off the front of words_.
            printed += piece.text.text().size();
        }
        if (auto s = section->finish(); !s) return std::unexpected(s.error());
        result.size.width = std::max(result.size.width, width);
        result.size.height += metrics.height;
        area.add_offset({0, metrics.height});
        ++lines;
    }
    // Filling is for a finished box; a paragraph going on after a page break takes only what
    // it printed, or the filled lines would reach past the page.
    if (max_lines_ && fill_lines_ && !result.has_more && lines < *max_lines_)
        result.size.height +=
            static_cast<double>(*max_lines_ - lines) * context.default_line_metrics().height;

    // Takes the printed bytes off the front: printed 7 over words "abc" and "defgh" pops "abc" (4
    // left) and cuts "defgh" to "h".
    while (printed > 0 && !words_.empty()) {
        auto& first = words_.front().text;
        if (first.size() > printed) {
            first.erase(0, printed);
            break;
        }
        printed -= first.size();
        words_.pop_front();
    }
    // Done, or cut off by the line limit (those lines are never printed): nothing is left.
    if (dropped || !result.has_more) words_.clear();
    return result;
}

}  // namespace tvk310_exporter::exports::pdf
