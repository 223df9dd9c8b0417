#pragma once
// The double click on a client row.
#include <gtk/gtk.h>

#include <gtkmm/gestureclick.h>

#include "ui/column_views.hpp"

namespace tvk310_exporter::ui {

// The "pressed" handler of a client cell's click gesture. On a double click only: stores the
// row's label text (without markup) in SELECTED_CLIENT, then calls `on_pressed` with the row's
// position in the shown, sorted list and that text. What `on_pressed` throws (a send to a screen
// that is gone) passes through to the gesture's signal.
void on_client_pressed(Gtk::GestureClick& gesture, int n_press, double x, double y,
                       GtkListItem* list_item, const ClientPressed& on_pressed);

}  // namespace tvk310_exporter::ui
