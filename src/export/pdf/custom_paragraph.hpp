#pragma once
// The report's text element.
//
// Unlike a plain paragraph it stops after `max_lines` lines and drops the rest; with
// `fill_lines` it takes the height of the lines it did not use (each one line of the document's
// base style, 12 pt), so boxes keep their height; a word wider than the line is cut where it
// overflows; and every line feed ends a line. Lines are broken by `Wrapper`; a line is as high
// as the highest style among its pieces, the empty ones included.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/pdf/layout/element.hpp"
#include "export/pdf/wrapper.hpp"

namespace tvk310_exporter::exports::pdf {

class CustomParagraph final : public layout::Element {
  public:
    // Empty, left-aligned, no line limit, no filling: only the base of `create`.
    CustomParagraph() = default;
    // One run (a plain text in the empty style), one line at most, filled.
    static CustomParagraph create(std::string_view text);
    static CustomParagraph create(StyledString run);

    void push(StyledString run) { text_.push_back(std::move(run)); }
    void push_styled(std::string text, layout::Style style) { push({std::move(text), style}); }

    CustomParagraph&& with_max_lines(std::uint64_t n) && {
        max_lines_ = n;
        return std::move(*this);
    }
    CustomParagraph&& fill_lines(bool fill) && {
        fill_lines_ = fill;
        return std::move(*this);
    }
    CustomParagraph&& unlimited_lines() && {
        max_lines_.reset();
        return std::move(*this);
    }
    CustomParagraph&& aligned(layout::Alignment a) && {
        set_alignment(a);
        return std::move(*this);
    }
    void set_alignment(layout::Alignment a) { alignment_ = a; }

    // Horizontal start of a line `line_width` wide in `available` mm.
    double offset(double line_width, double available) const;
    // Merges the inherited style into every run, under the run's own settings; once.
    void apply_style(const layout::Style& inherited);

    layout::RenderOutcome render(const layout::Context& context, layout::Area area,
                                 const layout::Style& style) override;

    const std::vector<StyledString>& text() const { return text_; }
    const std::deque<StyledString>& words() const { return words_; }
    layout::Alignment alignment() const { return alignment_; }
    std::optional<std::uint64_t> max_lines() const { return max_lines_; }
    bool fills_lines() const { return fill_lines_; }

  private:
    std::vector<StyledString> text_;
    std::deque<StyledString> words_;
    bool style_applied_ = false;
    layout::Alignment alignment_ = layout::Alignment::Left;
    std::optional<std::uint64_t> max_lines_;
    bool fill_lines_ = false;
};

}  // namespace tvk310_exporter::exports::pdf
