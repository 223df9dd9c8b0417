#pragma once
// A libadwaita header bar held by the component that shows it. The window's title bar is swapped
// between the pages; a bar that only the window held would be destroyed at the first swap.
#include <functional>
#include <string>
#include <vector>

#include <gtkmm/widget.h>

#include "component/effects.hpp"

namespace tvk310_exporter::headers {

// Switches the appearance between light and dark, stores the choice through the header's effects
// and returns true when the appearance is now dark. The application's is app::apply_theme(true,
// effects); tests pass their own.
using ThemeSwitch = std::function<bool(const component::Effects&)>;

// Declare it after the widgets packed into it, so that it goes first and hands them back.
class HeaderBar {
  public:
    HeaderBar();
    ~HeaderBar();
    HeaderBar(const HeaderBar&) = delete;
    HeaderBar& operator=(const HeaderBar&) = delete;

    void pack_start(Gtk::Widget& child);
    void pack_end(Gtk::Widget& child);
    void set_show_end_title_buttons(bool show);
    bool show_end_title_buttons() const;

    // The bar, for the window's title bar.
    Gtk::Widget& widget() { return *widget_; }
    GtkWidget* gobj() const { return bar_; }

  private:
    GtkWidget* bar_;
    Gtk::Widget* widget_;  // gtkmm's wrapper of `bar_`, owned by it
    std::vector<GtkWidget*> packed_;
};

// Replaces the button's child by a new image of the named icon.
void set_icon_child(Gtk::Widget& button, const std::string& icon_name);

}  // namespace tvk310_exporter::headers
