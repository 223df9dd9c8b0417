/*
 * Wraps a libadwaita header bar that its owner keeps alive across title-bar swaps. The constructor
 * sinks its own reference, pack_start and pack_end record each child, and the destructor detaches
 * those children before dropping the reference.
 */
#include "headers/header_bar.hpp"

#include <adwaita.h>

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/init.h>

namespace tvk310_exporter::headers {

HeaderBar::HeaderBar() : bar_(adw_header_bar_new()) {
    Gtk::init_gtkmm_internals();
    // Taking the floating reference makes this object an owner, so the bar survives when a window
    // lets it go.
    g_object_ref_sink(bar_);
    widget_ = Glib::wrap(bar_);
}

HeaderBar::~HeaderBar() {
    // The packed children belong to the component and outlive the bar's last reference here.
    for (GtkWidget* child : packed_) adw_header_bar_remove(ADW_HEADER_BAR(bar_), child);
    g_object_unref(bar_);
}

void HeaderBar::pack_start(Gtk::Widget& child) {
    adw_header_bar_pack_start(ADW_HEADER_BAR(bar_), child.gobj());
    packed_.push_back(child.gobj());
}

void HeaderBar::pack_end(Gtk::Widget& child) {
    adw_header_bar_pack_end(ADW_HEADER_BAR(bar_), child.gobj());
    packed_.push_back(child.gobj());
}

void HeaderBar::set_show_end_title_buttons(bool show) {
    adw_header_bar_set_show_end_title_buttons(ADW_HEADER_BAR(bar_), show);
}

bool HeaderBar::show_end_title_buttons() const {
    return adw_header_bar_get_show_end_title_buttons(ADW_HEADER_BAR(bar_)) != FALSE;
}

void set_icon_child(Gtk::Widget& button, const std::string& icon_name) {
    // The button takes the managed image as its new child, which replaces the old one.
    auto* image = Gtk::make_managed<Gtk::Image>();
    image->set_from_icon_name(icon_name);
    gtk_button_set_child(GTK_BUTTON(button.gobj()), GTK_WIDGET(image->gobj()));
}

}  // namespace tvk310_exporter::headers
