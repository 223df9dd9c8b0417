#pragma once
// The page decorator of the report. Every page: a framed header with the report number, the
// client code and name and the order number (page 1 also the logo, in a column of weight 1
// against 6), and a footer line with the creation time on the left and the page number on the
// right. On A4 the header starts 10 mm below the top, the content 8 mm below the header, the
// footer line at 289 mm; all of it between 10 and 200 mm.
#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "export/pdf/layout/document.hpp"
#include "export/pdf/layout/elements.hpp"

namespace tvk310_exporter::exports::pdf {

// Local date and time, "%d.%m.%Y %H:%M:%S" (07.03.2024 14:05:09).
std::string creation_time_text(std::chrono::system_clock::time_point time);

class ReportPageDecorator final : public layout::PageDecorator {
  public:
    // `logo` is what load_logo gives; without one, page 1 says "Logo failed to load!".
    // `created` is the instant of the export, shown on every page.
    static ReportPageDecorator create(std::string client_code, std::string client_name,
                                      std::string report_number, std::string order_number,
                                      std::optional<layout::RgbImage> logo,
                                      std::chrono::system_clock::time_point created);

    std::expected<layout::Area, layout::Error> decorate_page(const layout::Context& context,
                                                             layout::Area page,
                                                             const layout::Style& style) override;
    // The header of the current page.
    layout::LinearLayout page_header() const;
    // The footer below `top_padding` mm.
    layout::ElementPtr page_footer(double top_padding) const;

    const std::string& creation_time() const { return creation_time_; }
    std::uint64_t page() const { return page_; }

  private:
    ReportPageDecorator() = default;

    std::string client_code_;
    std::string client_name_;
    std::string report_number_;
    std::string order_number_;
    std::string creation_time_;
    std::expected<layout::ImageElement, layout::Error> logo_ = std::unexpected(layout::Error(""));
    std::uint64_t page_ = 0;
};

}  // namespace tvk310_exporter::exports::pdf
