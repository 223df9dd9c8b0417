/*
 * Builds the client page's header bar and runs its model. init_view creates the widget tree once
 * and turns its signals into input messages. update changes the model and emits outputs or further
 * inputs. view copies the model onto the widgets on each pass, rebuilding the tester drop-down and
 * the theme icons only when the change mask says so. Much of view keeps the keyboard focus off the
 * theme button while a button hides behind its spinner: it parks the focus on the testers and
 * later hands it back.
 */
#include "headers/client_header.hpp"

#include <initializer_list>
#include <utility>

#include <gtkmm/root.h>
#include <gtkmm/window.h>

#include "dialogs/client_preferences_dialog.hpp"
#include "dialogs/report_preferences_dialog.hpp"
#include "lang/filled.hpp"
#include "lang/lookup.hpp"
#include "log/log.hpp"
#include "report/storing.hpp"
#include "state/config.hpp"

namespace tvk310_exporter::headers {
namespace {

namespace ch = client_header;

constexpr auto& logger = log::of<log::target::CLIENT_HEADER>;

// The icon shows the opposite of the current appearance: dark gives the light menu icon.
const char* menu_icon_for(bool dark) { return dark ? "light-menu-symbolic" : "dark-menu-symbolic"; }

void hide_popover(Gtk::Popover& popover) { popover.popdown(); }

Gtk::Widget* focus_of(Gtk::Widget& widget) {
    Gtk::Root* root = widget.get_root();
    return root ? root->get_focus() : nullptr;
}

// The focus may sit on an inner child, such as the drop-down's own button, and still count for the
// widget.
bool holds_focus(Gtk::Widget& widget) {
    Gtk::Widget* focus = focus_of(widget);
    return focus && (focus == &widget || focus->is_ancestor(widget));
}

// Whether the window shows its focus ring, as it does after keys were pressed.
bool ring_shown(Gtk::Widget& widget) {
    auto* window = dynamic_cast<Gtk::Window*>(widget.get_root());
    return window && window->get_focus_visible();
}

// Called after focus moves so that the ring looks as it did before the move.
void show_ring(Gtk::Widget& widget, bool ring) {
    if (auto* window = dynamic_cast<Gtk::Window*>(widget.get_root()))
        window->set_focus_visible(ring);
}

// A button that its spinner replaces would leave its focus to whatever GTK finds next, the
// theme button, where Enter flips the theme: it goes to the testers found, or to a button of
// theirs when the drop-down cannot take it, with the ring shown as it was. Returns where it went.
Gtk::Widget* focus_testers(ClientHeaderView& tree, bool ring) {
    // Order matters: the drop-down is tried first, then DOWNLOAD, then SEARCH_INSTRUMENT.
    // grab_focus fails on hidden widgets, so a DOWNLOAD that is behind its spinner is skipped.
    // Returns null when none takes the focus.
    Gtk::Widget* taken = nullptr;
    for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{
             &tree.tester_combo, &tree.download_button, &tree.search_button}) {
        if (w->grab_focus()) {
            taken = w;
            break;
        }
    }
    // The ring is restored even when no widget took the focus.
    show_ring(tree.left_box, ring);
    return taken;
}

// Nobody moved the focus from `where` (or it went nowhere) since the header put it there.
bool left_alone(Gtk::Widget& where) { return focus_of(where) == nullptr || holds_focus(where); }

}  // namespace

// These labels are set again on every view pass, so they follow language switches.
ClientHeaderView::ClientHeaderView() {
    search_button.set_label(lang::tr("SEARCH_INSTRUMENT"));
    search_button.set_name("search-instrument");
    scan_spinner.set_spinning(true);
    tester_combo.set_size_request(100, -1);
    tester_combo.set_name("tester");
    tester_combo.set_margin_end(5);
    download_button.set_label(lang::tr("DOWNLOAD"));
    download_button.set_name("download");
    download_spinner.set_spinning(true);
    left_box.append(search_button);
    left_box.append(scan_spinner);
    left_box.append(tester_combo);
    left_box.append(download_button);
    left_box.append(download_spinner);

    theme_button.set_has_frame(false);
    theme_button.set_name("client-theme");
    language_combo.set_name("language");
    // The ids are the codes that the changed handler gives to Language::from_code; only the
    // visible text is translated.
    language_combo.append("ENG", lang::tr("ENGLISH"));
    language_combo.append("GER", lang::tr("DEUTSCH"));
    language_combo.append("ITA", lang::tr("ITALIANO"));
    language_combo.append("CZE", lang::tr("ČEŠTINA"));
    settings_menu.set_margin_end(5);
    settings_menu.set_name("settings");
    settings_menu.set_direction(Gtk::ArrowType::DOWN);
    popover.set_position(Gtk::PositionType::BOTTOM);
    settings_menu.set_popover(popover);
    popover.set_child(menu_box);
    menu_box.set_halign(Gtk::Align::CENTER);
    report_settings_label.set_use_markup(false);
    report_settings_label.set_text(lang::tr("REPORT_SETTINGS"));
    report_settings.set_child(report_settings_label);
    report_settings.set_name("report-settings");
    client_settings.set_margin_top(5);
    client_settings_label.set_use_markup(false);
    client_settings_label.set_text(lang::tr("CLIENT_SETTINGS"));
    client_settings.set_child(client_settings_label);
    client_settings.set_name("client-settings");
    menu_box.append(report_settings);
    menu_box.append(client_settings);
    right_box.append(theme_button);
    right_box.append(language_combo);
    right_box.append(settings_menu);

    // HeaderBar records both boxes so that its destructor can detach them.
    header_bar.pack_start(left_box);
    header_bar.pack_end(right_box);
}

// When no theme setting is stored, the menu icon starts as for the light appearance.
ClientHeader::ClientHeader(std::string icon, ThemeSwitch toggle_theme)
    : ClientHeader(std::move(icon), state::read_dark_theme().value_or(false),
                   std::move(toggle_theme)) {}

ClientHeader::ClientHeader(std::string icon, bool dark_stored, ThemeSwitch toggle_theme)
    : theme_icon(std::move(icon)),
      menu_icon(menu_icon_for(dark_stored)),
      toggle_theme_(std::move(toggle_theme)) {}

ClientHeader::Widgets ClientHeader::init_view(Context& ctx) {
    Widgets widgets{std::make_unique<ClientHeaderView>()};
    ClientHeaderView& tree = *widgets.tree;
    const Sender& self = ctx.self;
    // Each lambda holds its own copy of the sender, so it does not depend on ctx after init_view
    // returns.
    tree.search_button.signal_clicked().connect([self] { self.emit(ch::SearchInstrument{}); });
    tree.download_button.signal_clicked().connect([self] { self.emit(ch::Download{}); });
    // The combo reference stays valid because the tree lives behind the unique_ptr, which keeps
    // its address when Widgets is moved.
    tree.tester_combo.signal_changed().connect([&combo = tree.tester_combo, self] {
        const Glib::ustring id = combo.get_active_id();
        // The id is empty after unset_active and for the placeholder entries that view appends
        // without an id, so these never select a port.
        if (id.empty()) {
            logger()->debug("active_id for Serial request is empty!");
            return;
        }
        self.emit(ch::SelectSerial{std::string(id)});
    });
    tree.language_combo.signal_changed().connect([&combo = tree.language_combo, self] {
        // The drop-down holds only the four codes.
        if (auto language = lang::Language::from_code(std::string(combo.get_active_id())))
            self.emit(ch::SwitchLanguage{*language});
    });
    const component::Effects effects = ctx.effects;
    // The switch stores and applies the theme; its result travels as ThemeToggled, which update
    // turns into the ThemeChanged output.
    tree.theme_button.signal_clicked().connect(
        [this, self, effects] { self.emit(ch::ThemeToggled{toggle_theme_(effects)}); });
    // The windows answer through the header's own messages, which store what they confirm.
    auto& popover = tree.popover;
    // The popover closes before the dialog opens. The dialog's confirmation comes back as a
    // message, so the storing happens in update.
    tree.report_settings.signal_clicked().connect([&popover, self, effects] {
        hide_popover(popover);
        dialogs::report_preferences_dialog(
            [self](report::ReportPreferences p, std::optional<std::string> logo_not_stored) {
                return self.send(
                    ch::SaveReportPreferences{std::move(p), std::move(logo_not_stored)});
            },
            effects);
    });
    tree.client_settings.signal_clicked().connect([&popover, self, effects] {
        hide_popover(popover);
        dialogs::client_preferences_dialog(
            {[self](report::ClientPreferences p) {
                 return self.send(ch::SaveClientPreferences{std::move(p)});
             },
             [self](report::ClientPreferences p) {
                 return self.send(ch::ExportClientPreferences{std::move(p)});
             }},
            effects);
    });
    set_icon_child(tree.theme_button, theme_icon);
    tree.settings_menu.set_icon_name(menu_icon);
    // The model's language is applied to the drop-down; any changed signal this causes ends at the
    // equality check in SwitchLanguage.
    tree.language_combo.set_active_id(std::string(language.code()));
    return widgets;
}

void ClientHeader::update(Input msg, Context& ctx) {
    using namespace ch;
    component::dispatch(
        std::move(msg),
        [&](Download) {
            // Clicks on DOWNLOAD during a download are dropped.
            if (busy) return;
            ctx.output.emit(out::DownloadClients{});
        },
        [&](SetBusy m) { busy = m.busy; },
        [&](SwitchLanguage m) {
            // This stops a repeat when the drop-down is set to the language that is already
            // active.
            if (m.language == language) return;
            logger()->debug("Switching language to {}!", m.language);
            // The model's language field is not written here; only Activate writes it.
            ctx.effects.language().set_language(m.language);
            // The placeholder entry is text in the old language, so the drop-down must be
            // refilled.
            if (nothing_found) changes.hold(TESTER_LIST);  // the placeholder in the new language
            ctx.output.emit(out::RefreshTitles{m.language});
            ctx.output.emit(out::RetranslateClientSelection{});
        },
        [&](SelectSerial m) {
            // The path is kept even if no listed port matches it; SerialPortChanged then carries
            // none.
            selected_serial = m.path;
            std::optional<state::QzSerialInfo> chosen;
            if (m.path) {
                for (const auto& port : serial_ports) {
                    if (port.path == *m.path) {
                        chosen = port;
                        break;
                    }
                }
            }
            ctx.output.emit(out::SerialPortChanged{std::move(chosen)});
        },
        [&](SearchInstrument) {
            // A second scan is refused until SetSerialPorts reports the first one.
            if (scanning) return;
            ctx.output.emit(out::ScanPorts{});
            scanning = true;
        },
        [&](SetSerialPorts m) {
            logger()->debug("Received new serial ports.");
            // The list is refilled when the ports differ, when emptiness flips, or when both scans
            // are empty but the busy names changed. For example, two empty scans with busy ports
            // {"COM3"} and then {} swap the "still sending" entry for "no instrument found".
            if (m.ports != serial_ports || m.ports.empty() != nothing_found ||
                (m.ports.empty() && m.busy != busy_ports))
                changes.hold(TESTER_LIST);
            serial_ports = std::move(m.ports);
            busy_ports = std::move(m.busy);
            nothing_found = serial_ports.empty();
            scanning = false;
            if (serial_ports.empty()) {
                logger()->debug("Setting the serial port to None");
                selected_serial.reset();
                // The choice goes through SelectSerial, so the parent hears of it through
                // SerialPortChanged.
                ctx.self.emit(SelectSerial{std::nullopt});
            } else {
                logger()->debug("Setting the serial port to: {}", serial_ports.front().path);
                // The first port found is chosen automatically; setting it now lets this pass show
                // it.
                selected_serial = serial_ports.front().path;
                ctx.self.emit(SelectSerial{serial_ports.front().path});
            }
        },
        [&](RefreshBusy) {},
        [&](Activate m) {
            language = m.language;
            visible = true;
        },
        // Kept in the sequence the program sends; it rebuilds nothing, it ends the refills.
        [&](ResetChanges) { changes.release(TESTER_LIST); },
        [&](SetDownloadState) {
            // success is not looked at. SetBusy{false} brings DOWNLOAD back from behind its
            // spinner.
            changes.mark(DOWNLOAD_ENDED);
            ctx.self.emit(SetBusy{false});
        },
        [&](SetDarkMode m) {
            changes.set(theme_icon, m.dark ? "light-mode-symbolic" : "dark-mode-symbolic",
                        THEME_ICON);
            // Both icons share the THEME_ICON bit, so one check in view redraws them together.
            changes.set(menu_icon, menu_icon_for(m.dark), THEME_ICON);
        },
        [&](ThemeToggled m) { ctx.output.emit(out::ThemeChanged{m.dark}); },
        [&](SaveReportPreferences m) {
            report::store_report_preferences(m.preferences, ctx.effects.files(),
                                             ctx.effects.warning_box(), m.logo_not_stored);
        },
        [&](SaveClientPreferences m) {
            report::store_client_preferences(m.preferences, ctx.effects.files(),
                                             ctx.effects.warning_box());
        },
        [&](ExportClientPreferences m) {
            ctx.output.emit(out::ExportClientPreferences{std::move(m.preferences)});
        },
        [&](FocusAfterDownload) {
            // First the header brings the focus back to DOWNLOAD, then the parent passes it on to
            // the first client.
            changes.mark(FOCUS_RETURNS);
            ctx.output.emit(out::FocusClients{});
        });
}

void ClientHeader::view(Widgets& widgets, const Sender& self) const {
    ClientHeaderView& tree = *widgets.tree;
    tree.download_button.set_label(lang::tr("DOWNLOAD"));
    tree.search_button.set_label(lang::tr("SEARCH_INSTRUMENT"));
    tree.report_settings_label.set_text(lang::tr("REPORT_SETTINGS"));
    tree.client_settings_label.set_markup(lang::tr("CLIENT_SETTINGS"));
    // The ring is read before any focus moves, so the later moves can restore it.
    const bool ring = ring_shown(tree.left_box);
    if (changes.changed(TESTER_LIST)) {
        // Emptied, the drop-down cannot hold the focus; it takes it back once refilled.
        const bool focused = holds_focus(tree.tester_combo);
        tree.tester_combo.remove_all();
        // Each entry's id is the port path and its text is the port name; SelectSerial matches on
        // the id.
        for (const auto& port : serial_ports) tree.tester_combo.append(port.path, port.name);
        // No id: DOWNLOAD never takes it for a port. A tester still sending is there: it is
        // found once it is done, which "no instrument found" would deny.
        if (nothing_found && busy_ports.empty())
            tree.tester_combo.append(lang::tr("NO_INSTRUMENT_FOUND"));
        else if (nothing_found)
            for (const auto& port : busy_ports)
                tree.tester_combo.append(lang::tr_filled("PORT_STILL_SENDING", port));
        tree.tester_combo.unset_active();
        if (focused) focus_testers(tree, ring);
        logger()->debug("Removed previously selected serial!");
        // TESTER_LIST stays held until this message arrives, so passes before that refill again.
        self.emit(client_header::ResetChanges{});
    }
    tree.header_bar.widget().set_visible(visible);
    // These compare the model with the button's current visibility, so each is true only on the
    // pass where scanning flips.
    const bool scan_starts = scanning && tree.search_button.get_visible();
    const bool scan_ends = !scanning && !tree.search_button.get_visible();
    // Measured before the button is hidden below.
    const bool search_focused = holds_focus(tree.search_button);
    tree.search_button.set_visible(!scanning);
    tree.scan_spinner.set_visible(scanning);
    // When nothing was found, index 0 is the placeholder or the first port still sending.
    if (selected_serial)
        tree.tester_combo.set_active_id(*selected_serial);
    else if (nothing_found)
        tree.tester_combo.set_active(0);
    else
        tree.tester_combo.unset_active();
    // Measured before DOWNLOAD is hidden; the focus is parked only when the download hides a
    // focused button.
    const bool download_focused = busy && holds_focus(tree.download_button);
    tree.download_button.set_visible(!busy);
    tree.download_spinner.set_visible(busy);
    if (download_focused) {
        tree.download_ring = ring;
        tree.focus_waits_on = focus_testers(tree, ring);
    }
    // Once the download is over, unless the user has gone on elsewhere meanwhile: back to
    // DOWNLOAD, then on to the first client, which comes to its screen after this header hears
    // of the download's end. A failed download shows DOWNLOAD again only in a later pass.
    if (changes.changed(DOWNLOAD_ENDED) && tree.focus_waits_on) {
        // exchange clears the parked widget, so each download checks only once.
        if (left_alone(*std::exchange(tree.focus_waits_on, nullptr)))
            self.emit(client_header::FocusAfterDownload{});
    }
    if (changes.changed(FOCUS_RETURNS)) {
        // If DOWNLOAD cannot take the focus yet, for example while it is still hidden, the focus
        // goes to the testers.
        if (!tree.download_button.grab_focus()) focus_testers(tree, tree.download_ring);
        show_ring(tree.left_box, tree.download_ring);
    }
    // The scan hides a focused SEARCH_INSTRUMENT, so the focus is parked on the testers and the
    // flag remembers it.
    if (scan_starts && search_focused) {
        tree.focus_follows_scan = true;
        focus_testers(tree, ring);
    } else if (scan_ends && std::exchange(tree.focus_follows_scan, false)) {
        // Again, with the testers of this scan, unless the user has gone on elsewhere.
        if (left_alone(tree.left_box)) focus_testers(tree, ring);
    }
    // Set on every pass because Activate may have changed the language.
    tree.language_combo.set_active_id(std::string(language.code()));
    // A new image for the same icon would only cost a layout of the bar.
    if (changes.changed(THEME_ICON)) {
        set_icon_child(tree.theme_button, theme_icon);
        tree.settings_menu.set_icon_name(menu_icon);
    }
}

}  // namespace tvk310_exporter::headers
