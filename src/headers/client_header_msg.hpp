#pragma once
// The input messages of the client header, in a header of their own so that the root and the
// preference windows can send them without including the header bar.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "lang/language.hpp"
#include "report/preferences.hpp"
#include "state/state.hpp"

namespace tvk310_exporter::headers::client_header {

// DOWNLOAD.
struct Download {};
// True when a download starts, false when its auto tests have arrived.
struct SetBusy {
    bool busy = false;
};
// The language drop-down.
struct SwitchLanguage {
    lang::Language language;
};
// The tester drop-down's port name; none when nothing is chosen.
struct SelectSerial {
    std::optional<std::string> port;
};
// SEARCH_INSTRUMENT.
struct SearchInstrument {};
// The testers of a completed port scan (possibly none).
struct SetSerialPorts {
    std::vector<state::QzSerialInfo> ports;
};
// Passes the current busy flag through its setter again.
struct RefreshBusy {};
// After a language switch.
struct Activate {
    lang::Language language;
};
// The view step has refilled the tester drop-down.
struct ResetChanges {};
// The downloaded clients have arrived.
struct SetDownloadState {
    bool success = false;
    bool single_memory = false;  // the download holds the single-memory auto test
};
struct SetDarkMode {
    bool dark = false;
};
// The header's own theme button; dark is the new state.
struct ThemeToggled {
    bool dark = false;
};
// OK of the report preferences window.
struct SaveReportPreferences {
    report::ReportPreferences preferences;
};
// OK of the client preferences window.
struct SaveClientPreferences {
    report::ClientPreferences preferences;
};
// EXPORT of the client preferences window.
struct ExportClientPreferences {
    report::ClientPreferences preferences;
};

}  // namespace tvk310_exporter::headers::client_header

namespace tvk310_exporter::headers {

using ClientHeaderMsg =
    std::variant<client_header::Download, client_header::SetBusy, client_header::SwitchLanguage,
                 client_header::SelectSerial, client_header::SearchInstrument,
                 client_header::SetSerialPorts, client_header::RefreshBusy, client_header::Activate,
                 client_header::ResetChanges, client_header::SetDownloadState,
                 client_header::SetDarkMode, client_header::ThemeToggled,
                 client_header::SaveReportPreferences, client_header::SaveClientPreferences,
                 client_header::ExportClientPreferences>;

}  // namespace tvk310_exporter::headers
