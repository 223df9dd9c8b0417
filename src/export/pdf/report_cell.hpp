#pragma once
// Table cells of the report and the routine that fills a table with rows of them.
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "export/pdf/custom_paragraph.hpp"
#include "export/pdf/layout/elements.hpp"
#include "export/pdf/layout/table.hpp"

namespace tvk310_exporter::exports::pdf {

struct ReportCell {
    CustomParagraph paragraph;
    std::uint32_t top_padding = 0;  // mm

    static ReportCell create(CustomParagraph paragraph, std::uint32_t top_padding) {
        return ReportCell{std::move(paragraph), top_padding};
    }
    static ReportCell from(CustomParagraph paragraph) { return create(std::move(paragraph), 0); }
};

using ReportRow = std::vector<ReportCell>;

// For each item in order, every row that `build_rows(item)` returns (a std::vector<ReportRow>)
// is added to `table`, each cell padded by its top padding at the top, 1 mm right and left and
// 0 at the bottom. A row of the wrong size is a programming error.
template <typename Items, typename Builder>
void add_table_rows(const Items& items, layout::TableLayout& table, Builder&& build_rows) {
    for (const auto& item : items) {
        for (auto& row : build_rows(item)) {
            std::vector<layout::ElementPtr> cells;
            cells.reserve(row.size());
            for (auto& cell : row)
                cells.push_back(layout::padded(
                    layout::boxed(std::move(cell.paragraph)),
                    layout::Margins::trbl(static_cast<double>(cell.top_padding), 1, 0, 1)));
            if (!table.push_row(std::move(cells)))
                throw std::logic_error("Number of columns doesn't match!");
        }
    }
}

}  // namespace tvk310_exporter::exports::pdf
