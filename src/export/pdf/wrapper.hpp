#pragma once
// Words and lines of the report's paragraph.
//
// A word is a run cut after its first blank (U+0020); other white space does not split words.
// The wrapper fills lines up to the available width. A word that does not fit on the line
// starts the next one; a word wider than a whole line is cut at the cluster where it overflows,
// and the rest is cut again on the following lines. Every line feed ends a line; a line feed has
// no width and stays, undrawn, in the piece before it, so the pieces of all lines together hold
// every byte of the words that were wrapped. A line holds at least one character, so a glyph
// wider than the line cannot stall the wrapper.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "export/pdf/layout/area.hpp"

namespace tvk310_exporter::exports::pdf {

struct StyledString {
    std::string text;
    layout::Style style;
    friend bool operator==(const StyledString&, const StyledString&) = default;
};

class Words {
  public:
    explicit Words(std::vector<StyledString> runs) : runs_(std::move(runs)) {}
    std::optional<StyledString> next();

  private:
    std::vector<StyledString> runs_;
    std::size_t next_run_ = 0;
    std::optional<StyledString> current_;
    std::size_t offset_ = 0;  // into current_
};

// A shaped part of a word, in its style.
struct Piece {
    layout::ShapedText text;
    layout::Style style;
    double width() const { return text.width(); }
};

class Wrapper {
  public:
    // `words` must outlive the wrapper.
    Wrapper(const std::deque<StyledString>& words, const layout::Context& context, double width)
        : words_(&words), context_(&context), width_(width) {}
    std::optional<std::vector<Piece>> next();

  private:
    std::optional<Piece> take();

    const std::deque<StyledString>* words_;
    const layout::Context* context_;
    double width_;
    std::size_t next_word_ = 0;
    double x_ = 0;
    std::vector<Piece> line_;
    std::optional<Piece> carried_;  // the rest of a word, to be placed on the next line
};

}  // namespace tvk310_exporter::exports::pdf
