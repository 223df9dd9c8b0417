#pragma once
// The input messages of the client header and what it tells its parent.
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
struct SetBusy {
    bool busy = false;
};
// The language drop-down.
struct SwitchLanguage {
    lang::Language language;
};
// The tester chosen: its port name, or none.
struct SelectSerial {
    std::optional<std::string> path;
};
// SEARCH_INSTRUMENT.
struct SearchInstrument {};
// The testers of a completed port scan (maybe none), and the ports whose tester was still
// sending an earlier reply.
struct SetSerialPorts {
    std::vector<state::QzSerialInfo> ports;
    std::vector<std::string> busy = {};
};
// Only the view pass that follows.
struct RefreshBusy {};
// The language has been switched.
struct Activate {
    lang::Language language;
};
// The view step has refilled the tester drop-down.
struct ResetChanges {};
// The downloaded clients have arrived.
struct SetDownloadState {
    bool success = false;
    bool single_memory = false;
};
struct SetDarkMode {
    bool dark = false;
};
// The theme button: the appearance is now dark (or light).
struct ThemeToggled {
    bool dark = false;
};
// Confirmed by the report preferences window; with why the new logo of the same OK could not
// be stored, when it could not.
struct SaveReportPreferences {
    report::ReportPreferences preferences;
    std::optional<std::string> logo_not_stored;
};
// Confirmed by the client preferences window.
struct SaveClientPreferences {
    report::ClientPreferences preferences;
};
// EXPORT of the client preferences window.
struct ExportClientPreferences {
    report::ClientPreferences preferences;
};
// The view step: the download is over and nobody moved the focus that waited on the testers
// meanwhile.
struct FocusAfterDownload {};

}  // namespace tvk310_exporter::headers::client_header

namespace tvk310_exporter::headers::client_header::out {

struct DownloadClients {};
struct ScanPorts {};
// The tester chosen for the next download, or none.
struct SerialPortChanged {
    std::optional<state::QzSerialInfo> port;
};
// The language is now `language`.
struct RefreshTitles {
    lang::Language language;
};
// The client selection screen is to show its texts in the new language.
struct RetranslateClientSelection {};
struct ThemeChanged {
    bool dark = false;
};
// Ask where to write these client preferences.
struct ExportClientPreferences {
    report::ClientPreferences preferences;
};
// The focus that waited during the download is back on DOWNLOAD: the first client listed is to
// take it.
struct FocusClients {};

}  // namespace tvk310_exporter::headers::client_header::out

namespace tvk310_exporter::headers {

using ClientHeaderMsg =
    std::variant<client_header::Download, client_header::SetBusy, client_header::SwitchLanguage,
                 client_header::SelectSerial, client_header::SearchInstrument,
                 client_header::SetSerialPorts, client_header::RefreshBusy, client_header::Activate,
                 client_header::ResetChanges, client_header::SetDownloadState,
                 client_header::SetDarkMode, client_header::ThemeToggled,
                 client_header::SaveReportPreferences, client_header::SaveClientPreferences,
                 client_header::ExportClientPreferences, client_header::FocusAfterDownload>;

using ClientHeaderOutput =
    std::variant<client_header::out::DownloadClients, client_header::out::ScanPorts,
                 client_header::out::SerialPortChanged, client_header::out::RefreshTitles,
                 client_header::out::RetranslateClientSelection, client_header::out::ThemeChanged,
                 client_header::out::ExportClientPreferences, client_header::out::FocusClients>;

}  // namespace tvk310_exporter::headers
