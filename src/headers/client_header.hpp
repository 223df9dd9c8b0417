#pragma once
// The header bar of the client page: SEARCH_INSTRUMENT, the testers found, DOWNLOAD, the theme
// button, the language drop-down and the settings menu.
//
// The update step writes the two preference files and switches the process's language through
// its effects. The theme button stores the new setting itself, through the same effects, before
// it sends ThemeToggled. One step reaches the disk directly, where the program's contract puts it
// outside an update: the model is made from the stored theme setting (read_dark_theme, which
// writes "config.ron" when there is none).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/popover.h>
#include <gtkmm/spinner.h>

#include "component/component.hpp"
#include "headers/client_header_msg.hpp"
#include "headers/header_bar.hpp"
#include "lang/language.hpp"
#include "state/state.hpp"

namespace tvk310_exporter::headers {

struct ClientHeaderView {
    ClientHeaderView();

    Gtk::Box left_box{Gtk::Orientation::HORIZONTAL};
    Gtk::Button search_button;
    Gtk::Spinner scan_spinner;
    Gtk::ComboBoxText tester_combo;
    Gtk::Button download_button;
    Gtk::Spinner download_spinner;
    Gtk::Box right_box{Gtk::Orientation::HORIZONTAL};
    Gtk::Button theme_button;
    Gtk::ComboBoxText language_combo;
    Gtk::MenuButton settings_menu;
    Gtk::Popover popover;
    Gtk::Box menu_box{Gtk::Orientation::VERTICAL};
    Gtk::Button report_settings;
    Gtk::Label report_settings_label;
    Gtk::Button client_settings;
    Gtk::Label client_settings_label;
    HeaderBar header_bar;  // last: it goes first
    // The scan hid SEARCH_INSTRUMENT while it had the focus, which then went to the testers.
    bool focus_follows_scan = false;
    // The download hid DOWNLOAD while it had the focus: where it waits meanwhile, and whether
    // the ring was shown.
    Gtk::Widget* focus_waits_on = nullptr;
    bool download_ring = false;
};

class ClientHeader {
  public:
    using Input = ClientHeaderMsg;
    using Output = ClientHeaderOutput;
    using Sender = component::Sender<ClientHeaderMsg>;
    using Context = component::Context<ClientHeader>;
    struct Widgets {
        std::unique_ptr<ClientHeaderView> tree;
        // The bar the root puts into its window's title bar.
        Gtk::Widget& root() { return tree->header_bar.widget(); }
    };

    // `theme_icon` is the root's theme-toggle icon name; the menu icon follows the stored theme
    // setting (read here, "config.ron" in the data folder).
    ClientHeader(std::string theme_icon, ThemeSwitch toggle_theme);
    // With the stored setting given.
    ClientHeader(std::string theme_icon, bool dark_stored, ThemeSwitch toggle_theme);

    // The model, fields in this order.
    std::vector<state::QzSerialInfo> serial_ports;
    std::string theme_icon;
    std::string menu_icon;
    std::optional<std::string> selected_serial;
    bool visible = true;
    bool busy = false;
    bool scanning = false;
    lang::Language language = lang::Language::ENG;
    // The last scan found no tester: the drop-down says so (an entry without a port), or names
    // the ports whose tester was still sending, one entry each.
    bool nothing_found = false;
    std::vector<std::string> busy_ports;

    // What the next view pass rebuilds.
    enum Change : std::uint8_t {
        THEME_ICON = 0x1,  // by SetDarkMode when an icon changes
        // Held when `serial_ports` receives a different list, so the drop-down is refilled on
        // every pass until ResetChanges, which each refill sends, releases it.
        TESTER_LIST = 0x2,
        DOWNLOAD_ENDED = 0x4,  // by SetDownloadState: the focus may go to the clients
        // By FocusAfterDownload: the focus goes back to DOWNLOAD, where it stays when the client
        // list, told through the output, has no row to take it.
        FOCUS_RETURNS = 0x8,
    };
    component::ChangeMask<std::uint8_t> changes;

    Widgets init_view(Context& ctx);
    void update(Input msg, Context& ctx);
    void view(Widgets& widgets, const Sender& self) const;

  private:
    ThemeSwitch toggle_theme_;
};

}  // namespace tvk310_exporter::headers
