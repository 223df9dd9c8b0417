#pragma once
// GTK and libadwaita started outside an application, with the compiled-in icons findable by name
// as the application's resource base path makes them.
#include <adwaita.h>
#include <gtk/gtk.h>

#include <string>

#include <gtkmm/init.h>

#include "app/run_app.hpp"

namespace tvk310_exporter::test {

inline void start_gtk_with_icons() {
    gtk_init();
    adw_init();
    Gtk::init_gtkmm_internals();
    app::register_resources();
    gtk_icon_theme_add_resource_path(gtk_icon_theme_get_for_display(gdk_display_get_default()),
                                     (std::string(app::RESOURCE_BASE_PATH) + "/icons").c_str());
}

}  // namespace tvk310_exporter::test
