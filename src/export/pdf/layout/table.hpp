#pragma once
// Tables with integer column weights.
//
// A column is (its weight / the sum of the weights) of the table's width: [6, 1] on 190 mm gives
// 162.86 and 27.14 mm. Every row holds exactly one element per column. A row is as high as its
// tallest cell. Rows go on the next page whole when none of their cells can print anything in
// the space left; a row taller than that space is continued inside its cells, each cell going
// on where it stopped and a finished cell printing nothing more.
//
// The frame cell decorator draws, in its line style (black, 0.2 mm unless given):
// - inner: lines between the columns and between the rows;
// - outer: a frame around the table (its top above the first row, its bottom under the last);
// - continuation: a line under the table where it breaks at a page end and above it where it
//   goes on at the top of the next page.
#include <cstddef>
#include <expected>
#include <vector>

#include "export/pdf/layout/element.hpp"

namespace tvk310_exporter::exports::pdf::layout {

struct FrameCellDecorator {
    bool inner = false;
    bool outer = false;
    bool continuation = false;
    LineStyle line = DEFAULT_LINE_STYLE;
};

class TableLayout final : public Element {
  public:
    // Weights must not all be 0.
    explicit TableLayout(std::vector<std::size_t> column_weights);
    TableLayout& set_cell_decorator(FrameCellDecorator decorator) {
        decorator_ = decorator;
        return *this;
    }
    // Fails, keeping the table as it was, when the row does not hold one element per column.
    std::expected<void, Error> push_row(std::vector<ElementPtr> row);
    std::size_t columns() const { return weights_.size(); }
    std::size_t rows() const { return rows_.size(); }
    // The column widths on `width` mm.
    std::vector<double> column_widths(double width) const;

    RenderOutcome render(const Context& context, Area area, const Style& style) override;

  private:
    void decorate(const Area& area, const std::vector<double>& widths, double top, double height,
                  bool top_line, bool bottom_line) const;

    std::vector<std::size_t> weights_;
    FrameCellDecorator decorator_;
    std::vector<std::vector<ElementPtr>> rows_;
    std::size_t next_row_ = 0;
    std::vector<bool> cell_done_;  // of the row in progress
    bool row_started_ = false;     // the row in progress printed part of itself already
};

}  // namespace tvk310_exporter::exports::pdf::layout
