#pragma once
// The report settings window before every PDF export: every field of the report form under the
// headings GENERAL_INFORMATION, INSPECTION_AND_TEST_RESULTS and SIGNATURE. It starts from the
// form last used for the same auto test, else from a new one (open_report_form), and keeps every
// edit in REPORT_FORM however it is closed; only SAVE_TO_PDF asks for the export.
#include <expected>
#include <functional>
#include <optional>
#include <string_view>

#include "component/component.hpp"
#include "models/autos.hpp"
#include "models/clients.hpp"
#include "platform/clock.hpp"

namespace Gtk {
class Window;
}

namespace tvk310_exporter::dialogs {

// Sends the root's ExportPdf. It cannot fail while the root exists: a failure is fatal
// (component::ReceiverDropped, "Receiver was dropped!").
using SendExportPdf = std::function<std::expected<void, component::SendError>()>;

// A self-owning window (dialogs/dialogs.hpp). `verbose` is the root's report-detail flag, which
// the window does not use; a new form is dated by `clock`, read before this returns.
Gtk::Window& report_settings_dialog(const models::autos::AutoWrapper& test,
                                    const models::clients::Client& client, bool verbose,
                                    platform::Clock& clock, SendExportPdf send_export_pdf);

// A calendar date, month 1 to 12.
struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// The date that "day.month.year" names, for moving the calendar: three 32-bit decimal numbers
// joined by "." (with `exact` false, further parts may follow), a real date within the
// calendar's range (years 1 to 9999). Anything else leaves the calendar where it is.
std::optional<CalendarDate> calendar_date(std::string_view text, bool exact);

}  // namespace tvk310_exporter::dialogs
