#pragma once
// The root component: owns the main window, the background worker and the four screens, and
// holds what more than one screen needs: the downloaded packages, the client list and map, the
// testers found, the chosen port, the selected client with its machines, the auto test selected
// on the main screen and the report-detail flag.
//
// The update step reaches the screens and the worker only through the senders in `AppChildren`
// and asks for dialogs, boxes, the time and the files its dialogs' answers write only through its
// context's effects, so every message can be driven without a display. One step touches the
// world without the effects, where the order of the steps asks for it: `download_clients`
// (DownloadClients) sets SELECTED_SERIAL before the worker is asked.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/applicationwindow.h>

#include "app/messages.hpp"
#include "app/worker_msg.hpp"
#include "component/component.hpp"
#include "dialogs/report_settings_dialog.hpp"
#include "headers/client_header.hpp"
#include "headers/main_screen_header.hpp"
#include "menus/client_selection.hpp"
#include "menus/main_screen.hpp"
#include "models/autos.hpp"
#include "models/clients.hpp"
#include "selection/selection.hpp"
#include "state/state.hpp"

namespace tvk310_exporter::app {

// Opens the report settings window for an auto test and its client, a new form dated by the
// effects' clock; the last argument sends the root's ExportPdf.
using ReportSettingsOpener =
    std::function<void(const models::autos::AutoWrapper&, const models::clients::Client&,
                       bool verbose, platform::Clock& clock, dialogs::SendExportPdf)>;

// What the update step sends to, and the one window it opens itself.
struct AppChildren {
    Worker* worker = nullptr;
    component::Sender<menus::MainScreenMsg> main_screen;
    component::Sender<headers::MainScreenHeaderMsg> main_screen_header;
    component::Sender<menus::ClientSelectionMsg> client_selection;
    component::Sender<headers::ClientHeaderMsg> client_header;
    ReportSettingsOpener report_settings;
};

// What each screen tells the root, as the root's message.
AppMsg to_app_msg(menus::MainScreenOutput out);
AppMsg to_app_msg(headers::MainScreenHeaderOutput out);
AppMsg to_app_msg(menus::ClientSelectionOutput out);
AppMsg to_app_msg(headers::ClientHeaderOutput out);

// How the initial view step makes the children. By default the worker is a ClientWorker on the
// tester; `screens`, when set, replaces the screens' senders after the screens are made (tests
// record what the root sends them).
struct AppSetup {
    std::function<std::unique_ptr<Worker>(ReplySender)> worker;
    std::function<void(AppChildren&)> screens;
};

class AppModel {
  public:
    using Input = AppMsg;
    using Children = AppChildren;
    struct Widgets {
        // Declared before the window, so the window lets go of their widgets before they go.
        std::unique_ptr<component::Controller<menus::MainScreen>> main_screen;
        std::unique_ptr<component::Controller<headers::MainScreenHeader>> main_screen_header;
        std::unique_ptr<component::Controller<menus::ClientSelection>> client_selection;
        std::unique_ptr<component::Controller<headers::ClientHeader>> client_header;
        std::unique_ptr<Gtk::ApplicationWindow> window;
        std::unique_ptr<Worker> worker;  // goes first: its tasks may still reply while it stops
    };

    // The title is the translation of APPLICATION_TITLE: the first lookup, which loads the
    // translations.
    static AppModel create(AppSetup setup = {});

    // Fields, in declaration order. The view step applies the page and the title on every pass:
    // the root tracks no changes.
    bool main_screen_shown = false;
    std::optional<std::string> selected_port;
    std::vector<models::autos::PackageHolder> auto_packages;
    selection::ClientList clients;
    selection::ClientMap client_map;
    std::optional<models::autos::AutoWrapper> selected_auto;
    std::string title;
    std::optional<selection::ClientKey> selected_client;
    std::optional<std::vector<models::clients::Device>> selected_devices;
    std::vector<state::QzSerialInfo> ports;
    // The last scan's ports whose tester was still sending an earlier reply.
    std::vector<std::string> busy_ports;
    bool scanned = false;    // a port scan has brought its list, empty or not
    bool verbose = true;     // report detail of the next PDF export
    std::string theme_icon;  // the main-screen header's theme toggle starts with it

    // The window, the worker, then the screens in the order main screen, its header, client
    // selection, client header; then the page as the view step sets it.
    Widgets init_view(component::Context<AppModel>& ctx);
    // False only for Quit.
    bool update(AppMsg msg, component::Context<AppModel>& ctx);
    // Applies title, title bar and content on every pass: the main page when
    // `main_screen_shown`, else the client page. The page left stays with its component.
    void view(Widgets& widgets, const component::Sender<AppMsg>& self) const;

  private:
    // The default client's label in the client map: tr("DEFAULT_CLIENT") when the map was made,
    // renamed with each language switch.
    std::string default_client_label_;
    AppSetup setup_;

    void export_pdf(component::Context<AppModel>& ctx);
    void export_csv(component::Context<AppModel>& ctx);
    void download_clients(component::Context<AppModel>& ctx);
    void clients_downloaded(ClientsDownloaded msg, component::Context<AppModel>& ctx);
    void request_export(RequestExport msg, component::Context<AppModel>& ctx);
    void save_client_dialog(component::Context<AppModel>& ctx);
    void show_client(bool show, component::Context<AppModel>& ctx);
    void set_client_devices(SetClientDevices msg);
    void relabel_default_client(component::Context<AppModel>& ctx);
    void select_client(SelectClient msg, component::Context<AppModel>& ctx);
    void client_file_opened(ClientFileOpened msg, component::Context<AppModel>& ctx);
    void ports_found(PortsFound msg, component::Context<AppModel>& ctx);
    void refresh_titles(lang::Language language, component::Context<AppModel>& ctx);
    void save_client_to(const SaveClientTo& msg, component::Context<AppModel>& ctx);
    void open_client_dialog(component::Context<AppModel>& ctx);
    void export_client_preferences(ExportClientPreferences msg, component::Context<AppModel>& ctx);
    void theme_changed(bool dark, component::Context<AppModel>& ctx);
};

// The client of a report, from the selected key and the downloaded clients: the key's label read
// as code " - " name when no clients were downloaded, the default client for key number -1, else
// the downloaded client of that label.
enum class ClientLookupFailure { NotSelected, NotFound };
std::expected<models::clients::Client, ClientLookupFailure> export_client(
    const std::optional<selection::ClientKey>& key, const selection::ClientList& clients);

// "Some((12, \"12 - Smith\"))" or "None"; `pretty` spreads it over lines, four blanks a level.
std::string debug_client_key(const std::optional<selection::ClientKey>& key, bool pretty = false);

}  // namespace tvk310_exporter::app
