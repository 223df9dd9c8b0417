#pragma once
// The first page: the inspection test report form, a centred title and three framed blocks of
// fixed boxes (general information; inspection and test results; signatures). Boxes keep their
// height however little they hold, and a text longer than its box is cut at the box's last
// line. The page takes 8 pt regular from the style it is pushed in.
#include <expected>
#include <optional>
#include <string_view>

#include "export/pdf/layout/elements.hpp"
#include "export/pdf/layout/table.hpp"
#include "report/form.hpp"

namespace tvk310_exporter::exports::pdf {

// A line of 24 underscores: a blank to fill in by hand.
inline constexpr std::string_view SIGNATURE_LINE = "________________________";
inline constexpr std::string_view TICKED_BOX = "\uF046";
inline constexpr std::string_view EMPTY_BOX = "\uF096";

std::expected<layout::LinearLayout, layout::Error> first_page(report::ReportForm form);

// A ticked or empty square and the label, wrapped to as many lines as it needs.
layout::ElementPtr checkbox_row(std::string_view label, bool checked);
// The model and serial number of an instrument; both labels also without one.
layout::TableLayout device_table(const std::optional<report::Instrument>& entry);
// The heading, two confirmations and the location, date and signature lines. For the client
// ("CLIENT") location and date are always blank lines to fill in by hand.
layout::LinearLayout signature_block(std::string_view heading_key, std::string_view text1,
                                     bool flag1, std::string_view text2, bool flag2,
                                     std::string_view location, std::string_view date);

}  // namespace tvk310_exporter::exports::pdf
