/*
 * Builds the report's header and footer for each page and hands back the area left between them
 * for content. decorate_page first advances the page counter. It then renders page_header into the
 * page inside its margins and page_footer near the sheet's bottom, and shrinks the content area by
 * both. The logo is turned into an element once, in create. If it is missing or fails, it is
 * stored as an error and becomes a text cell on page 1. Header tables are built anew for every
 * page, so each renders from its first row.
 */
#include "export/pdf/page_decorator.hpp"

#include <ctime>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "export/pdf/paragraphs.hpp"
#include "export/pdf/report_text.hpp"
#include "lang/lookup.hpp"
#include "log/log.hpp"

namespace tvk310_exporter::exports::pdf {

using namespace layout;

namespace {
constexpr auto& logger = log::of<log::target::PDF>;
constexpr const char* HEADER_MISMATCH = "Number of header columns doesn't match!";

Style small_regular() { return Style{}.with_font_size(8); }

// Every header cell is a boxed paragraph with 1 mm of padding on all sides.
ElementPtr cell(CustomParagraph paragraph) {
    return padded(boxed(std::move(paragraph)), Margins::all(1));
}

ElementPtr plain_line(std::string text) {
    return cell(CustomParagraph::create(StyledString{std::move(text), small_regular()}));
}
}  // namespace

// fmt::localtime converts in the process's local time zone.
std::string creation_time_text(std::chrono::system_clock::time_point time) {
    return fmt::format("{:%d.%m.%Y %H:%M:%S}",
                       fmt::localtime(std::chrono::system_clock::to_time_t(time)));
}

ReportPageDecorator ReportPageDecorator::create(std::string client_code, std::string client_name,
                                                std::string report_number, std::string order_number,
                                                std::optional<RgbImage> logo,
                                                std::chrono::system_clock::time_point created) {
    ReportPageDecorator d;
    // from_image may itself fail; its error stays in logo_ and is logged when page 1 is built.
    if (logo) {
        d.logo_ = ImageElement::from_image(std::move(*logo));
        if (d.logo_) d.logo_->set_alignment(Alignment::Center);
    } else {
        // A missing logo is stored as an error too, so page_header has a single failure path.
        d.logo_ = std::unexpected(Error("No logo image"));
    }
    d.client_code_ = std::move(client_code);
    d.client_name_ = std::move(client_name);
    d.report_number_ = std::move(report_number);
    d.order_number_ = std::move(order_number);
    d.creation_time_ = creation_time_text(created);
    return d;
}

LinearLayout ReportPageDecorator::page_header() const {
    const bool first = page_ == 1;
    // Page 1 has the info column and the logo column at 6:1; later pages have only the info
    // column.
    TableLayout outer(first ? std::vector<std::size_t>{6, 1} : std::vector<std::size_t>{1});
    outer.set_cell_decorator({.inner = true, .outer = true, .continuation = false});

    LinearLayout info;
    TableLayout number({1});
    // The inner tables draw only continuation lines; the outer table's inner and outer lines frame
    // them.
    number.set_cell_decorator({.continuation = true});
    auto number_text = bold_text_paragraph(tr_pdf("REPORT_NUMBER"));
    number_text.push_styled(report_number_, small_regular());
    push_row_or_throw(number, elements(cell(std::move(number_text))), HEADER_MISMATCH);
    info.push(std::move(number));

    TableLayout client({1, 1, 1});
    client.set_cell_decorator({.continuation = true});
    push_row_or_throw(client,
                      elements(cell(bold_text_paragraph(tr_pdf("T_CLIENT_CODE"))),
                               cell(bold_text_paragraph(tr_pdf("T_CLIENT_NAME"))),
                               cell(bold_text_paragraph(tr_pdf("ORDER_NUMBER")))),
                      HEADER_MISMATCH);
    // The second row puts the values under the labels of the first, in the same column order.
    push_row_or_throw(
        client,
        elements(plain_line(client_code_), plain_line(client_name_), plain_line(order_number_)),
        HEADER_MISMATCH);
    info.push(std::move(client));

    if (!first) {
        push_row_or_throw(outer, elements(std::move(info)), HEADER_MISMATCH);
    } else if (logo_) {
        // The logo element is copied, not moved, because page_header is const.
        push_row_or_throw(outer, elements(std::move(info), *logo_), HEADER_MISMATCH);
    } else {
        // Logged each time page 1's header is built.
        logger()->error("Error loading image: {}", logo_.error().message);
        push_row_or_throw(
            outer, elements(std::move(info), CustomParagraph::create("Logo failed to load!")),
            HEADER_MISMATCH);
    }
    LinearLayout header;
    header.push(std::move(outer));
    return header;
}

ElementPtr ReportPageDecorator::page_footer(double top_padding) const {
    TableLayout table({1, 1});
    auto created = CustomParagraph::create(StyledString{
        lang::tr("REPORT_CREATION_DATE_TIME") + " " + creation_time_, small_regular()});
    auto page = CustomParagraph::create(
                    StyledString{fmt::format("{} {}", lang::tr("PAGE"), page_), small_regular()})
                    .aligned(Alignment::Right);
    push_row_or_throw(table, elements(std::move(created), std::move(page)), HEADER_MISMATCH);
    // The top padding pushes the footer table down within its area.
    return padded(boxed(std::move(table)), Margins::trbl(top_padding, 0, 0, 0));
}

std::expected<Area, Error> ReportPageDecorator::decorate_page(const Context& context, Area page,
                                                              const Style& style) {
    // Incremented before the header and footer are built, so the first page reads 1 and both show
    // the current number.
    ++page_;
    Area footer_area = page;
    auto header = page_header();
    // The header and content keep 10 mm from every edge of the page.
    Area content = page.with_margins(Margins::all(10));
    auto drawn = header.render(context, content, style);
    if (!drawn) return std::unexpected(drawn.error());
    // The content begins 8 mm below the header as rendered.
    content.add_offset({0, drawn->size.height + 8});

    // The footer uses the full page height, inset 10 mm left and right only.
    footer_area.add_margins(Margins::trbl(0, 10, 0, 10));
    const double sheet = footer_area.height();
    auto footer = page_footer(sheet - 8);
    auto footed = footer->render(context, footer_area, style);
    if (!footed) return std::unexpected(footed.error());
    // The padding cancels out: the content loses the footer line's own height plus 7 mm. For a 4
    // mm footer line that is 4 + 8 − 15 + 15 … effectively 11 mm.
    content.set_height(content.height() - (footed->size.height - sheet + 15));
    return content;
}

}  // namespace tvk310_exporter::exports::pdf
