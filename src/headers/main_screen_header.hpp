#pragma once
// The header bar of the main page: BACK, the client's name, the machine search, the report menu
// (SCARCE or VERBOSE, SAVE_TO_PDF, SAVE_TO_CSV), SAVE_CLIENT and the theme button.
#include <cstdint>
#include <memory>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/popover.h>
#include <gtkmm/searchentry.h>
#include <gtkmm/togglebutton.h>

#include "component/component.hpp"
#include "headers/header_bar.hpp"
#include "headers/main_screen_header_msg.hpp"

namespace tvk310_exporter::headers {

struct MainScreenHeaderView {
    MainScreenHeaderView();

    Gtk::Box left_box;
    Gtk::Button back_button;
    Gtk::Label client_label;
    Gtk::SearchEntry search_entry;
    Gtk::Box right_box;
    Gtk::MenuButton report_menu;
    Gtk::Popover report_popover;
    Gtk::Box popover_box{Gtk::Orientation::VERTICAL};
    Gtk::Box detail_box{Gtk::Orientation::HORIZONTAL};
    Gtk::ToggleButton scarce_toggle;
    Gtk::ToggleButton verbose_toggle;
    Gtk::Button save_to_pdf;
    Gtk::Button save_to_csv;
    Gtk::Button save_client;
    Gtk::Button theme_button;
    HeaderBar header_bar;  // last: it goes first
};

class MainScreenHeader {
  public:
    using Input = MainScreenHeaderMsg;
    using Output = MainScreenHeaderOutput;
    using Sender = component::Sender<MainScreenHeaderMsg>;
    using Context = component::Context<MainScreenHeader>;
    struct Widgets {
        std::unique_ptr<MainScreenHeaderView> tree;
        // The bar the root puts into its window's title bar.
        Gtk::Widget& root() { return tree->header_bar.widget(); }
    };

    // `theme_icon` is the root's theme-toggle icon name; `toggle_theme` runs on the theme button.
    MainScreenHeader(std::string theme_icon, ThemeSwitch toggle_theme);

    // The model, fields in this order.
    std::string client_name = "Placeholder Client";
    std::string theme_icon;
    bool show_window_buttons = true;
    bool verbose = true;
    bool busy = false;

    // What the next view pass rebuilds.
    enum Change : std::uint8_t {
        THEME_ICON = 0x1,  // by SetDarkMode when the icon changes
        // Held from the start and by Retranslate, so the fixed texts are translated again on
        // every pass until TextsTranslated, which each translation sends, releases it.
        TEXTS = 0x2,
    };
    component::ChangeMask<std::uint8_t> changes;

    Widgets init_view(Context& ctx);
    void update(Input msg, Context& ctx);
    void view(Widgets& widgets, const Sender& self) const;

  private:
    ThemeSwitch toggle_theme_;
};

}  // namespace tvk310_exporter::headers
