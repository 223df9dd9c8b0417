/*
 * Runs the application's root component: it turns each child's output into an AppMsg, keeps the
 * selected client, its machines, the selected auto test, the scanned ports and the downloaded
 * packages, and chooses which of two screens fills the window. Children emit outputs, the
 * to_app_msg overloads convert them, update dispatches each message to a handler, and handlers
 * change the root's state and emit messages to the children, to the worker or back to the root
 * itself. Worker replies come back as root messages such as ClientsDownloaded or PortsFound.
 * init_view must run before any update, because it fills ctx.children with the worker and the
 * child senders that every handler uses.
 */
#include "app/app_model.hpp"

#include <cstdio>
#include <source_location>
#include <unordered_set>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/file_dialogs.hpp"
#include "app/theme.hpp"
#include "app/worker.hpp"
#include "export/pdf/report_logo.hpp"
#include "lang/filled.hpp"
#include "lang/lookup.hpp"
#include "log/console.hpp"
#include "log/log.hpp"
#include "open_save/client_file.hpp"
#include "report/form.hpp"
#include "selection/client_packages.hpp"
#include "text/debug_quote.hpp"

namespace tvk310_exporter::app {
namespace {

namespace mh = headers::main_screen_header;
namespace ch = headers::client_header;
using component::Context;
using models::autos::AutoWrapper;
using models::clients::Device;

constexpr auto& logger = log::of<log::target::ROOT>;

// The logo the report preferences stored.
exports::pdf::layout::RgbImage load_stored_logo() {
    // Reads the path stored by the report preferences on each call. It is passed as a function, so
    // the logo is loaded only when a PDF answer needs it.
    return exports::pdf::load_logo(state::stored_logo_path());
}

// Throws when init_view has not yet set the worker, rather than dereferencing null.
Worker& worker_of(Context<AppModel>& ctx) {
    if (ctx.children.worker == nullptr) throw std::logic_error("the root has no worker");
    return *ctx.children.worker;
}

// Linear scan that matches on the label only. If two keys share a label, the first one in map
// order wins. No match gives nullopt.
std::optional<selection::ClientKey> key_of_label(const selection::ClientMap& map,
                                                 const std::string& label) {
    for (const auto& [key, machines] : map)
        if (key.label == label) return key;
    return std::nullopt;
}

// Every auto test whose machine code is empty or belongs to no machine of the map.
std::vector<AutoWrapper> autos_of_no_known_machine(
    const selection::ClientMap& map, const std::vector<models::autos::PackageHolder>& packages) {
    // All machine codes of every client go into one set. A test is kept when its device code is
    // empty or not in that set. For example, with machines "A" and "B", tests coded "C" or "" are
    // returned and "A" is not. Each result is wrapped with no second part.
    std::unordered_set<std::string> codes;
    for (const auto& [key, machines] : map)
        for (const auto& machine : machines) codes.insert(machine.code);
    std::vector<AutoWrapper> out;
    for (const auto& package : packages)
        for (const auto& holder : package.package.package)
            if (holder.auto_.device_code.empty() || !codes.contains(holder.auto_.device_code))
                out.push_back(AutoWrapper{holder.auto_, std::nullopt});
    return out;
}

}  // namespace

// std::visit needs an overload for every alternative, so a new output case fails to compile until
// it is mapped here.
AppMsg to_app_msg(menus::MainScreenOutput out) {
    namespace o = menus::main_screen::out;
    return std::visit(
        component::Overload{
            [](o::SetSelectedAuto&& m) -> AppMsg { return SetSelectedAuto{std::move(m.selected)}; },
            [](o::RequestExport&& m) -> AppMsg {
                return RequestExport{std::move(m.selected), m.verbose, m.csv};
            },
        },
        std::move(out));
}

// CreateReport and Search go back down to the main screen wrapped in ToMainScreen; the other cases
// become root messages.
AppMsg to_app_msg(headers::MainScreenHeaderOutput out) {
    namespace o = mh::out;
    return std::visit(
        component::Overload{
            [](o::CreateReport m) -> AppMsg {
                return ToMainScreen{menus::main_screen::CreateReport{m.verbose, m.csv}};
            },
            [](o::Search&& m) -> AppMsg {
                return ToMainScreen{menus::main_screen::Search{std::move(m.text)}};
            },
            [](o::ShowClient m) -> AppMsg { return ShowClient{m.show}; },
            [](o::ThemeChanged m) -> AppMsg { return ThemeChanged{m.dark}; },
            [](o::SaveClientDialog) -> AppMsg { return SaveClientDialog{}; },
        },
        std::move(out));
}

AppMsg to_app_msg(menus::ClientSelectionOutput out) {
    namespace o = menus::client_selection::out;
    return std::visit(component::Overload{
                          [](o::SetClientDevices&& m) -> AppMsg {
                              return SetClientDevices{std::move(m.label), std::move(m.devices)};
                          },
                          [](o::SelectClient&& m) -> AppMsg {
                              return SelectClient{std::move(m.label), std::move(m.devices)};
                          },
                          [](o::OpenClientDialog) -> AppMsg { return OpenClientDialog{}; },
                      },
                      std::move(out));
}

// RetranslateClientSelection and FocusClients go back down to the client selection; the rest
// become root messages.
AppMsg to_app_msg(headers::ClientHeaderOutput out) {
    namespace o = ch::out;
    return std::visit(
        component::Overload{
            [](o::DownloadClients) -> AppMsg { return DownloadClients{}; },
            [](o::ScanPorts) -> AppMsg { return ScanPorts{}; },
            [](o::SerialPortChanged&& m) -> AppMsg { return SerialPortChanged{std::move(m.port)}; },
            [](o::RefreshTitles m) -> AppMsg { return RefreshTitles{m.language}; },
            [](o::RetranslateClientSelection) -> AppMsg {
                return ToClientSelection{menus::client_selection::Refresh{}};
            },
            [](o::ThemeChanged m) -> AppMsg { return ThemeChanged{m.dark}; },
            [](o::ExportClientPreferences&& m) -> AppMsg {
                return ExportClientPreferences{std::move(m.preferences)};
            },
            // The screen that shows the clients beside the header puts the focus on them.
            [](o::FocusClients) -> AppMsg {
                return ToClientSelection{menus::client_selection::FocusFirstClient{}};
            },
        },
        std::move(out));
}

// Gives None, Some((number, label)) on one line, or the same tuple spread over lines with
// four-space indents and trailing commas. The label is shown as debug_quoted renders it.
std::string debug_client_key(const std::optional<selection::ClientKey>& key, bool pretty) {
    if (!key) return "None";
    const std::string label = text::debug_quoted(key->label);
    if (!pretty) return fmt::format("Some(({}, {}))", key->number, label);
    return fmt::format("Some(\n    (\n        {},\n        {},\n    ),\n)", key->number, label);
}

// No key gives NotSelected. With an empty client list (a file open clears it), the label is split
// at " - ": "C1 - Acme - X" gives code "C1" and name "Acme", and a label without " - " gives the
// translated default name. This branch comes before the -1 check, so a -1 key is split too.
// Otherwise a -1 key gets the default name, and any other key must equal some "code - name" or the
// result is NotFound.
std::expected<models::clients::Client, ClientLookupFailure> export_client(
    const std::optional<selection::ClientKey>& key, const selection::ClientList& clients) {
    if (!key) return std::unexpected(ClientLookupFailure::NotSelected);
    models::clients::Client client;
    if (clients.empty()) {
        if (const auto cut = key->label.find(" - "); cut != std::string::npos) {
            const auto rest = key->label.substr(cut + 3);
            client.code = key->label.substr(0, cut);
            client.name = rest.substr(0, rest.find(" - "));
        } else {
            client.name = lang::tr("DEFAULT_CLIENT");
        }
        return client;
    }
    if (key->number == -1) {
        client.name = lang::tr("DEFAULT_CLIENT");
        return client;
    }
    for (const auto& c : clients)
        if (c.code + " - " + c.name == key->label) return c;
    return std::unexpected(ClientLookupFailure::NotFound);
}

// The title is translated here once; the setup is kept for init_view.
AppModel AppModel::create(AppSetup setup) {
    AppModel model;
    model.title = lang::tr("APPLICATION_TITLE");
    model.setup_ = std::move(setup);
    return model;
}

AppModel::Widgets AppModel::init_view(Context<AppModel>& ctx) {
    Widgets w;
    w.window = std::make_unique<Gtk::ApplicationWindow>();
    w.window->set_title(title);
    w.window->set_default_size(1280, 720);
    w.window->set_icon_name("program-icon");
    ReplySender replies = reply_to(ctx.self);
    // A worker factory in the setup replaces the default ClientWorker; both get the sender that
    // feeds replies back as root messages.
    w.worker = setup_.worker ? setup_.worker(std::move(replies))
                             : std::make_unique<ClientWorker>(std::move(replies));
    ctx.children.worker = w.worker.get();

    // One generic converter serves every child; the output type picks the to_app_msg overload.
    auto to_root = [](auto out) { return to_app_msg(std::move(out)); };
    auto toggle_theme = [](const component::Effects& effects) {
        return apply_theme(true, effects);
    };
    w.main_screen = component::make_child(menus::MainScreen{}, ctx, to_root);
    w.main_screen_header =
        component::make_child(headers::MainScreenHeader(theme_icon, toggle_theme), ctx, to_root);
    w.client_selection = component::make_child(menus::ClientSelection{}, ctx, to_root);
    w.client_header =
        component::make_child(headers::ClientHeader(theme_icon, toggle_theme), ctx, to_root);
    ctx.children.main_screen = w.main_screen->sender();
    ctx.children.main_screen_header = w.main_screen_header->sender();
    ctx.children.client_selection = w.client_selection->sender();
    ctx.children.client_header = w.client_header->sender();
    // The default opens the report settings dialog. setup_.screens runs after this, so it can
    // replace this or any child sender.
    ctx.children.report_settings = [](const AutoWrapper& test,
                                      const models::clients::Client& client, bool verbose,
                                      platform::Clock& clock,
                                      dialogs::SendExportPdf send_export_pdf) {
        dialogs::report_settings_dialog(test, client, verbose, clock, std::move(send_export_pdf));
    };
    if (setup_.screens) setup_.screens(ctx.children);
    // The first view call puts the client header and the client selection in, since
    // main_screen_shown starts false unless the header says otherwise.
    view(w, ctx.self);
    return w;
}

void AppModel::view(Widgets& widgets, const component::Sender<AppMsg>&) const {
    widgets.window->set_title(title);
    // The client-selection pair shows until show_client sets main_screen_shown, and again after
    // ShowClient{false}.
    Gtk::Widget& bar = main_screen_shown ? widgets.main_screen_header->widgets().root()
                                         : widgets.client_header->widgets().root();
    Gtk::Widget& content = main_screen_shown ? widgets.main_screen->widgets().root()
                                             : widgets.client_selection->widgets().root();
    // GTK takes out and puts back even the page it already holds, unrooting and rooting every
    // widget of it: with hundreds of rows that cost more than the rest of a message.
    GtkWindow* window = GTK_WINDOW(widgets.window->gobj());
    if (gtk_window_get_titlebar(window) != bar.gobj()) widgets.window->set_titlebar(bar);
    if (gtk_window_get_child(window) != content.gobj()) widgets.window->set_child(content);
}

// Returns false only for Quit. dispatch calls the handler whose parameter type matches the
// message.
bool AppModel::update(AppMsg msg, Context<AppModel>& ctx) {
    bool running = true;
    component::dispatch(
        std::move(msg), [&](ExportPdf) { export_pdf(ctx); }, [&](ExportCsv) { export_csv(ctx); },
        [&](DownloadClients) { download_clients(ctx); },
        [&](SetAutos m) {
            // The packages are replaced as a whole, and the busy state set by download_clients is
            // cleared.
            auto_packages = std::move(m.packages);
            ctx.children.client_header.emit(ch::SetBusy{false});
        },
        [&](ClientsDownloaded m) { clients_downloaded(std::move(m), ctx); },
        [&](RequestExport m) { request_export(std::move(m), ctx); },
        [&](SaveClientDialog) { save_client_dialog(ctx); },
        [&](ShowClient m) { show_client(m.show, ctx); },
        [&](ToMainScreen&& m) { ctx.children.main_screen.emit(std::move(m.msg)); },
        [&](ToClientSelection&& m) { ctx.children.client_selection.emit(std::move(m.msg)); },
        [&](ToMainScreenHeader&& m) { ctx.children.main_screen_header.emit(std::move(m.msg)); },
        [&](ToClientHeader&& m) { ctx.children.client_header.emit(std::move(m.msg)); },
        [&](SetSelectedAuto m) { selected_auto = std::move(m.auto_); },
        [&](SetClientDevices m) { set_client_devices(std::move(m)); },
        [&](SelectClient m) { select_client(std::move(m), ctx); },
        [&](ScanPorts) { worker_of(ctx).send(worker::ScanPorts{}); },
        [&](PortsFound m) { ports_found(std::move(m), ctx); },
        [&](SerialPortChanged m) {
            // Only the path is kept; a message without a port clears the selection, so the next
            // download shows a warning instead.
            selected_port = m.serial ? std::optional<std::string>(m.serial->path) : std::nullopt;
        },
        [&](RefreshTitles m) { refresh_titles(m.language, ctx); },
        [&](OpenClientDialog) { open_client_dialog(ctx); },
        [&](SaveClientTo m) { save_client_to(m, ctx); },
        [&](ExportClientPreferences m) { export_client_preferences(std::move(m), ctx); },
        [&](ThemeChanged m) { theme_changed(m.dark, ctx); }, [&](Quit) { running = false; },
        [&](DownloadFailed) {
            // The packages and the lists of the last good download stay as they are.
            const bool single = selection::find_single_memory_auto(auto_packages).has_value();
            // The flag tells the header whether the kept packages still hold a single-memory auto
            // test.
            ctx.children.client_header.emit(ch::SetDownloadState{false, single});
        },
        [&](ClientFileOpened m) { client_file_opened(std::move(m), ctx); });
    return running;
}

// Without a selected port, the warning depends on the last scan. If a scan found no free tester
// but some busy ones, the busy text is used: the singular key for one port, the plural for more,
// with the names joined by ", ". Otherwise the text is "found nothing" after a scan and "scan
// required" before one.
void AppModel::download_clients(Context<AppModel>& ctx) {
    if (!selected_port) {
        // Right after a search that found nothing, "search first" would only send the user back;
        // a tester still busy with an earlier reply is there and soon found.
        if (scanned && ports.empty() && !busy_ports.empty())
            ctx.effects.warning_box().show(
                lang::tr_filled(busy_ports.size() == 1 ? "SCAN_PORT_BUSY" : "SCAN_PORTS_BUSY",
                                fmt::format("{}", fmt::join(busy_ports, ", "))));
        else
            ctx.effects.warning_box().show(
                lang::tr(scanned ? "SCAN_FOUND_NOTHING" : "SCAN_REQUIRED"));
        return;
    }
    // The header stays busy until SetAutos clears it.
    ctx.children.client_header.emit(ch::SetBusy{true});
    // A path found in the last scan's records is stored as the selected serial before the request
    // goes out. A path missing from that list is still sent, but nothing is stored.
    for (const auto& record : ports) {
        if (record.path != *selected_port) continue;
        state::SELECTED_SERIAL().set(record);  // released before the worker is asked
        worker_of(ctx).send(worker::DownloadClients{record.path});
        return;
    }
    worker_of(ctx).send(worker::DownloadClients{*selected_port});
}

// The header state is set on failure too. The default label is refreshed so relabel_default_client
// starts from the current language. The parsed list and map replace the old ones and the map is
// sent to the selection screen.
void AppModel::clients_downloaded(ClientsDownloaded msg, Context<AppModel>& ctx) {
    const bool single = selection::find_single_memory_auto(auto_packages).has_value();
    ctx.children.client_header.emit(ch::SetDownloadState{msg.success, single});
    default_client_label_ = lang::tr("DEFAULT_CLIENT");
    auto [list, map] = selection::parse_clients(msg.clients);
    clients = std::move(list);
    client_map = std::move(map);
    ctx.children.client_selection.emit(menus::client_selection::SetClients{client_map});
}

// verbose is stored before the lookup, so it changes even when the lookup fails. A failed lookup
// is only logged, and nothing is shown to the user.
void AppModel::request_export(RequestExport msg, Context<AppModel>& ctx) {
    verbose = msg.verbose;
    auto client = export_client(selected_client, clients);
    if (!client) {
        logger()->error(client.error() == ClientLookupFailure::NotSelected ? "Client not selected"
                                                                           : "Client not found");
        return;
    }
    if (msg.csv) {
        // CSV goes through a self-sent ExportCsv, so it runs after this message and uses the
        // selected auto test as it is then.
        ctx.self.emit(ExportCsv{});
        return;
    }
    if (!ctx.children.report_settings)
        throw std::logic_error("the root has no report settings window");
    // The window fills REPORT_FORM for the main screen's copy and sends ExportPdf back.
    ctx.children.report_settings(msg.auto_, *client, verbose, ctx.effects.clock(),
                                 [s = ctx.self] { return s.send(ExportPdf{}); });
}

void AppModel::save_client_dialog(Context<AppModel>& ctx) {
    // The stamp is taken from the effects clock before the selection check.
    const std::string stamp = time_stamp(ctx.effects.clock().now());
    if (!selected_client) {
        logger()->error("Tried saving a non-selected client!");
        return;
    }
    open_client_save_dialog(ctx.effects.file_chooser(), ctx.effects.warning_box(), stamp, ctx.self,
                            *selected_client);
}

// false only switches the page. true does nothing without a selected client. Machines select their
// tests, and the -1 flag is passed on for a file's or the default client. With no machines, the
// tests of no known machine are shown. The flag is set last, so the next view shows the filled
// main screen.
void AppModel::show_client(bool show, Context<AppModel>& ctx) {
    if (!show) {
        main_screen_shown = false;
        return;
    }
    if (!selected_client) return;
    std::vector<AutoWrapper> autos;
    if (selected_devices && !selected_devices->empty()) {
        log::print_out("Selected client #1: " + debug_client_key(selected_client));
        autos = selection::collect_client_autos(auto_packages, *selected_devices,
                                                selected_client->number == -1);
    } else {
        autos = autos_of_no_known_machine(client_map, auto_packages);
    }
    ctx.children.main_screen.emit(menus::main_screen::SetAutos{std::move(autos)});
    ctx.children.main_screen_header.emit(mh::Retranslate{});
    ctx.children.main_screen_header.emit(mh::SetBusy{false});
    main_screen_shown = true;
}

// Unlike select_client, an unknown label leaves the key empty instead of making a -1 key.
void AppModel::set_client_devices(SetClientDevices msg) {
    log::print_out("Setting client devices: " + msg.label);
    selected_client = key_of_label(client_map, msg.label);
    selected_devices = std::move(msg.devices);
}

// The header gets the label before the key lookup. An unknown label becomes the key {-1, label},
// so a client missing from the map is still selectable.
void AppModel::select_client(SelectClient msg, Context<AppModel>& ctx) {
    ctx.children.main_screen_header.emit(mh::SetClientName{msg.label});
    log::print_out("Setting client devices #2: " + msg.label);
    selected_client = key_of_label(client_map, msg.label);
    const auto here = std::source_location::current();
    log::print_value(here, "selected_client", debug_client_key(selected_client, true));
    if (!selected_client) selected_client = selection::ClientKey{-1, msg.label};
    selected_devices = std::move(msg.devices);
    // Self-sent, so the header's name and the machines are set before the main screen fills.
    ctx.self.emit(ShowClient{true});
}

// The file replaces the data set as a download does: its auto tests are the only ones left, so a
// downloaded client kept in the list would show none and save an empty file. Its key has the
// number -1, the key a file's label got before any download, so the file's single-memory auto
// test shows and saves under it too.
void AppModel::client_file_opened(ClientFileOpened msg, Context<AppModel>& ctx) {
    // The default entry is added first with no machines. insert_or_assign then lets a file whose
    // label equals the default label replace those machines instead of being dropped. Absent
    // machines become an empty list.
    default_client_label_ = lang::tr("DEFAULT_CLIENT");
    clients.clear();
    client_map.clear();
    client_map.emplace(selection::ClientKey{-1, default_client_label_}, std::vector<Device>{});
    client_map.insert_or_assign(selection::ClientKey{-1, std::move(msg.label)},
                                std::move(msg.machines).value_or(std::vector<Device>{}));
    ctx.children.client_selection.emit(menus::client_selection::SetClients{client_map});
}

// The header gets both lists before they are stored. scanned switches the warnings of
// download_clients from "scan required".
void AppModel::ports_found(PortsFound msg, Context<AppModel>& ctx) {
    ctx.children.client_header.emit(ch::SetSerialPorts{msg.testers, msg.busy});
    ports = std::move(msg.testers);
    busy_ports = std::move(msg.busy);
    scanned = true;
    ctx.children.client_header.emit(ch::RefreshBusy{});
}

// The new title takes effect on the next view call.
void AppModel::refresh_titles(lang::Language language, Context<AppModel>& ctx) {
    ctx.children.main_screen_header.emit(mh::Activate{language});
    ctx.children.client_header.emit(ch::Activate{language});
    title = lang::tr("APPLICATION_TITLE");
    relabel_default_client(ctx);
}

// The default client is named in the current language, like every other text: its entry in the
// map, the selection and the screens that show it follow a switch.
void AppModel::relabel_default_client(Context<AppModel>& ctx) {
    // Nothing changes when the text is the same or the map has no default entry, for example
    // before any download. A map key cannot be edited in place, so the entry is erased and
    // reinserted with its machines. The selection is renamed only if it pointed at the old key;
    // selected_devices stays as it is.
    const std::string label = lang::tr("DEFAULT_CLIENT");
    const selection::ClientKey old_key{-1, default_client_label_};
    const auto entry = client_map.find(old_key);
    if (label == default_client_label_ || entry == client_map.end()) return;
    auto devices = std::move(entry->second);
    client_map.erase(entry);
    client_map.insert_or_assign(selection::ClientKey{-1, label}, std::move(devices));
    default_client_label_ = label;
    ctx.children.client_selection.emit(menus::client_selection::SetClients{client_map});
    if (selected_client == old_key) {
        selected_client = selection::ClientKey{-1, label};
        ctx.children.main_screen_header.emit(mh::SetClientName{label});
    }
}

void AppModel::save_client_to(const SaveClientTo& msg, Context<AppModel>& ctx) {
    logger()->debug("Save was just called.");
    if (!selected_client) {
        logger()->debug("Either client isn't selected or devices don't exist.");
        return;
    }
    // Absent machines (a file opened without a machine block) save like an empty list.
    const std::vector<Device> no_devices;
    // no_devices lives for the rest of the call, so the reference stays valid while saving.
    const std::vector<Device>& devices = selected_devices ? *selected_devices : no_devices;
    std::expected<std::filesystem::path, std::string> saved;
    // With machines, only their tests are saved along with those machines. Without them, the tests
    // of every machine in the map are saved and the machine block is empty.
    if (!devices.empty()) {
        log::print_out("Selected client #2: " + debug_client_key(selected_client));
        auto autos =
            selection::collect_client_autos(auto_packages, devices, selected_client->number == -1);
        saved = open_save::save_client_file(msg.path, selected_client->label, autos, devices,
                                            ctx.effects.files());
    } else {
        auto autos = selection::collect_device_autos(client_map, auto_packages);
        saved = open_save::save_client_file(msg.path, selected_client->label, autos, {},
                                            ctx.effects.files());
    }
    // SELECTED_SERIAL is free again here, before the box.
    if (!saved)
        report_failure(ctx.effects.warning_box(), "Failed to save the client: ", saved.error());
}

// Needs both a selected auto test and a stored form; get returns a pair whose second member is the
// form. The file name comes from the report number passed through sanitize_file_name.
void AppModel::export_pdf(Context<AppModel>& ctx) {
    if (!selected_auto) return;
    // A copy is all the dialog needs; the lock is not held while it is shown. The answer is bound
    // to it and to the root's selected auto test as they are now (SetSelectedAuto's copy).
    auto stored = report::REPORT_FORM().get();
    if (!stored) return;
    report::ReportForm form = std::move(stored->second);
    std::string name = selection::sanitize_file_name(form.report_number);
    open_dialog(ctx.effects.file_chooser(), Dialog::Pdf, std::move(name),
                [effects = ctx.effects, form = std::move(form), auto_test = *selected_auto,
                 verbose = verbose](platform::ChooserAnswer answer) {
                    on_pdf_response(answer, effects, load_stored_logo, form, auto_test, verbose);
                });
}

void AppModel::export_csv(Context<AppModel>& ctx) {
    if (!selected_auto) return;
    // The suggested name is always "report" passed through sanitize_file_name; the answer is bound
    // to a copy of the auto test selected now.
    open_dialog(
        ctx.effects.file_chooser(), Dialog::Csv, selection::sanitize_file_name("report"),
        [effects = ctx.effects, auto_test = *selected_auto](platform::ChooserAnswer answer) {
            on_csv_response(answer, effects, auto_test);
        });
}

void AppModel::open_client_dialog(Context<AppModel>& ctx) {
    // The answer goes to on_client_open_response along with the warning box and the root's sender.
    open_dialog(
        ctx.effects.file_chooser(), Dialog::ClientOpen, std::nullopt,
        [&box = ctx.effects.warning_box(), root = ctx.self](platform::ChooserAnswer answer) {
            on_client_open_response(answer, box, root);
        });
}

void AppModel::export_client_preferences(ExportClientPreferences msg, Context<AppModel>& ctx) {
    open_dialog(
        ctx.effects.file_chooser(), Dialog::ClientPreferences, std::nullopt,
        [effects = ctx.effects, preferences = std::move(msg.preferences)](
            platform::ChooserAnswer answer) { on_cprefs_response(answer, effects, preferences); });
}

// Both headers are told, so the one not on screen already matches when the page switches.
void AppModel::theme_changed(bool dark, Context<AppModel>& ctx) {
    ctx.children.client_header.emit(ch::SetDarkMode{dark});
    ctx.children.main_screen_header.emit(mh::SetDarkMode{dark});
}

}  // namespace tvk310_exporter::app
