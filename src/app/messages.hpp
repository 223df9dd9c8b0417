#pragma once
// The root component's messages, in their fixed order. Children, the worker, the file-dialog
// handlers and the report settings window send them through the root's sender.
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/worker_msg.hpp"
#include "headers/client_header_msg.hpp"
#include "headers/main_screen_header_msg.hpp"
#include "lang/language.hpp"
#include "menus/client_selection_msg.hpp"
#include "menus/main_screen_msg.hpp"
#include "models/autos.hpp"
#include "models/clients.hpp"
#include "report/preferences.hpp"
#include "state/state.hpp"

namespace tvk310_exporter::app {

// SAVE_TO_PDF of the report settings window: the save dialog for the PDF.
struct ExportPdf {};
// The save dialog for the CSV sheet of the selected auto test.
struct ExportCsv {};
// DOWNLOAD: from the chosen port.
struct DownloadClients {};
// SetAutos, ClientsDownloaded, ScanPorts, PortsFound and DownloadFailed are the worker's
// (worker_msg.hpp).

// CREATE_REPORT of the main screen.
struct RequestExport {
    models::autos::AutoWrapper auto_;
    bool verbose = true;
    bool csv = false;
};
// SAVE_CLIENT: the save dialog for a ".client" file of the selected client.
struct SaveClientDialog {};
// True: the main page with the selected client's auto tests; false: the client page.
struct ShowClient {
    bool show = false;
};
// Passed on to that child unchanged.
struct ToMainScreen {
    menus::MainScreenMsg msg;
};
struct ToClientSelection {
    menus::ClientSelectionMsg msg;
};
struct ToMainScreenHeader {
    headers::MainScreenHeaderMsg msg;
};
struct ToClientHeader {
    headers::ClientHeaderMsg msg;
};
// The auto test selected on the main screen.
struct SetSelectedAuto {
    models::autos::AutoWrapper auto_;
};
// A client key's label and that client's machines.
struct SetClientDevices {
    std::string label;
    std::optional<std::vector<models::clients::Device>> devices;
};
struct SelectClient {
    std::string label;
    std::optional<std::vector<models::clients::Device>> devices;
};
// The tester drop-down changed; none: no tester chosen.
struct SerialPortChanged {
    std::optional<state::QzSerialInfo> serial;
};
// After a language switch.
struct RefreshTitles {
    lang::Language language;
};
// LOAD: the open dialog for a ".client" file.
struct OpenClientDialog {};
// An opened ".client" file, after its SetAutos: its client's label and machines (none when the
// file's machine block did not read) replace the client list and map.
struct ClientFileOpened {
    std::string label;
    std::optional<std::vector<models::clients::Device>> machines;
};
// The path chosen in the ".client" save dialog (".client" not yet appended).
struct SaveClientTo {
    std::filesystem::path path;
};
// EXPORT of the client preferences window.
struct ExportClientPreferences {
    report::ClientPreferences preferences;
};
struct ThemeChanged {
    bool dark = false;
};
// Ends the application: the update step returns false.
struct Quit {};

using AppMsg =
    std::variant<ExportPdf, ExportCsv, DownloadClients, SetAutos, ClientsDownloaded, RequestExport,
                 SaveClientDialog, ShowClient, ToMainScreen, ToClientSelection, ToMainScreenHeader,
                 ToClientHeader, SetSelectedAuto, SetClientDevices, SelectClient, ScanPorts,
                 PortsFound, SerialPortChanged, RefreshTitles, OpenClientDialog, SaveClientTo,
                 ExportClientPreferences, ThemeChanged, Quit, DownloadFailed, ClientFileOpened>;

static_assert(std::variant_size_v<AppMsg> == 26);

}  // namespace tvk310_exporter::app
