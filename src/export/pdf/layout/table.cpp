/*
 * Lays out a table whose column widths come from integer weights, and renders it across pages one
 * row at a time. push_row stores rows of exactly one element per column. render walks the rows
 * from next_row_ and renders each unfinished cell in an area offset by the widths of the columns
 * before it. It keeps next_row_, cell_done_ and row_started_ between calls, so the next call (the
 * next page) resumes where the last one stopped. decorate draws a row's frame lines once that
 * row's height is known.
 */
#include "export/pdf/layout/table.hpp"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include <fmt/format.h>

namespace tvk310_exporter::exports::pdf::layout {

TableLayout::TableLayout(std::vector<std::size_t> column_weights)
    : weights_(std::move(column_weights)) {
    // A total of 0 would make column_widths divide by zero; an empty weight list also sums to 0
    // and is refused.
    if (std::accumulate(weights_.begin(), weights_.end(), std::size_t{0}) == 0)
        throw std::invalid_argument("table column weights add up to 0");
}

std::expected<void, Error> TableLayout::push_row(std::vector<ElementPtr> row) {
    // Checked before anything is moved, so a refused row leaves rows_ unchanged.
    if (row.size() != weights_.size())
        return std::unexpected(Error(fmt::format("Row has {} elements, the table has {} columns",
                                                 row.size(), weights_.size())));
    rows_.push_back(std::move(row));
    return {};
}

std::vector<double> TableLayout::column_widths(double width) const {
    const double total =
        static_cast<double>(std::accumulate(weights_.begin(), weights_.end(), std::size_t{0}));
    std::vector<double> widths;
    widths.reserve(weights_.size());
    // Each width is width × weight / total; for example, [1, 1, 1] on 180 gives 60 each.
    for (auto w : weights_) widths.push_back(width * static_cast<double>(w) / total);
    return widths;
}

void TableLayout::decorate(const Area& area, const std::vector<double>& widths, double top,
                           double height, bool top_line, bool bottom_line) const {
    const auto& d = decorator_;
    const double width = area.width();
    const double bottom = top + height;
    if (top_line) area.draw_line({{0, top}, {width, top}}, d.line);
    if (bottom_line) area.draw_line({{0, bottom}, {width, bottom}}, d.line);
    if (d.outer) {
        area.draw_line({{0, top}, {0, bottom}}, d.line);
        area.draw_line({{width, top}, {width, bottom}}, d.line);
    }
    if (d.inner) {
        double x = 0;
        // The c + 1 bound skips the right edge, which the outer frame draws; a one-column table
        // gets no inner vertical line.
        for (std::size_t c = 0; c + 1 < widths.size(); ++c) {
            x += widths[c];
            area.draw_line({{x, top}, {x, bottom}}, d.line);
        }
    }
}

RenderOutcome TableLayout::render(const Context& context, Area area, const Style& style) {
    const auto widths = column_widths(area.width());
    const auto& d = decorator_;
    double y = 0;
    RenderResult result;
    result.size.width = area.width();
    while (next_row_ < rows_.size()) {
        auto& row = rows_[next_row_];
        // A fresh row (cell_done_ is cleared when a row ends) gets one false flag per cell. A row
        // resumed on a new page keeps its flags, so finished cells are skipped.
        if (cell_done_.size() != row.size()) cell_done_.assign(row.size(), false);
        double row_height = 0;
        bool more = false;
        double x = 0;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (!cell_done_[c]) {
                Area cell = area.with_offset({x, y});
                cell.set_width(widths[c]);
                auto r = row[c]->render(context, cell, style);
                // A cell's error ends the whole render at once.
                if (!r) return std::unexpected(r.error());
                row_height = std::max(row_height, r->size.height);
                if (r->has_more)
                    more = true;
                else
                    cell_done_[c] = true;
            }
            x += widths[c];
        }
        // Taken before y grows: only the first row part placed by this call sits at the page top.
        const bool at_page_top = y == 0;
        if (more && row_height <= 0) {
            // Nothing of this row fits: it starts the next page.
            if (y > 0 && d.continuation) area.draw_line({{0, y}, {area.width(), y}}, d.line);
            // row_started_ is left as it was, so the next page treats the row as it would have
            // here.
            result.size.height = y;
            result.has_more = true;
            return result;
        }
        const bool first_part = !row_started_;
        bool top_line = false;
        // The first matching case wins. The table's first row gets the outer frame line, a part at
        // a page top gets the continuation line, and a row starting below another gets the inner
        // separator.
        if (first_part && next_row_ == 0)
            top_line = d.outer;
        else if (at_page_top)
            top_line = d.continuation;
        else if (first_part)
            top_line = d.inner;
        // Only the final row, finished in this call, counts as last; a row that breaks gets the
        // continuation line under it instead.
        const bool last = !more && next_row_ + 1 == rows_.size();
        const bool bottom_line = (last && d.outer) || (more && d.continuation);
        decorate(area, widths, y, row_height, top_line, bottom_line);
        y += row_height;
        // next_row_ is kept, so the next call resumes this same row.
        if (more) {
            row_started_ = true;
            result.size.height = y;
            result.has_more = true;
            return result;
        }
        row_started_ = false;
        cell_done_.clear();
        ++next_row_;
    }
    // All rows are done: the height is the sum of the row heights on this page, and has_more stays
    // false.
    result.size.height = y;
    return result;
}

}  // namespace tvk310_exporter::exports::pdf::layout
