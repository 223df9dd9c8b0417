#pragma once
// The client header's report preferences window: the contractor address, the contractor contact
// details and the report logo. It edits a private copy of REPORT_PREFERENCES; OK copies a newly
// chosen logo to "logo.jpg" in the data folder and hands the copy on to be stored. CANCEL and the
// title bar discard everything.
//
// The copy goes through the effects' files. The logo is decoded from the disk directly (the
// previews, the check before the copy), and what was decoded is kept for the stored file.
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "component/component.hpp"
#include "component/effects.hpp"
#include "export/pdf/report_logo.hpp"
#include "report/preferences.hpp"
#include "state/state.hpp"

namespace Gtk {
class Box;
class Image;
class Label;
class Window;
}  // namespace Gtk

namespace tvk310_exporter::dialogs {

// The client header's SaveReportPreferences, with why the new logo could not be stored when it
// could not (the header says so in the box of the same OK). It cannot fail while the header
// exists: a failure is fatal ("Failed to send new preferences to the main!").
using SendReportPreferences = std::function<std::expected<void, component::SendError>(
    report::ReportPreferences, std::optional<std::string> logo_not_stored)>;

using SharedReportPreferences = std::shared_ptr<state::Guarded<report::ReportPreferences>>;

// A self-owning window (dialogs/dialogs.hpp); the open dialog, the warning box and the logo's copy
// go through `effects`, which must outlive the window; the thread that stores the logo holds on
// to the files it writes through.
Gtk::Window& report_preferences_dialog(SendReportPreferences send, component::Effects effects);

// Why a logo is refused, in the user's language, its figures rounded up to one decimal so that a
// file just over a limit never reads as within it (67108865 bytes: "64.1" MiB).
std::string logo_refusal_text(const exports::pdf::LogoRefusal& refusal);

// A label and a text view bound to `field` ("contractor_address" or
// "contractor_contact_details") of the copy; at most 3 lines, later ones joined to the third.
Gtk::Box* report_preference_row(const SharedReportPreferences& copy, int line_height,
                                const std::string& label, const std::string& value,
                                const std::string& field);

}  // namespace tvk310_exporter::dialogs
