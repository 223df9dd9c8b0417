#pragma once
// Opening a client row: the double click on its cell, and Enter on it (the list's activation).
#include <gtk/gtk.h>

#include <gtkmm/columnview.h>
#include <gtkmm/gestureclick.h>

#include "ui/cells.hpp"

namespace tvk310_exporter::ui {

// The "pressed" handler of a client cell's click gesture. On a double click only: claims the
// press, so the row's own gesture does not activate the row as well (which would open it a
// second time through `on_client_activated`); stores the row's label text (without markup) in
// SELECTED_CLIENT, then calls `on_pressed` with the row's position in the shown, sorted list and
// that text. What `on_pressed` throws (a send to a screen that is gone) passes through to the
// gesture's signal.
void on_client_pressed(Gtk::GestureClick& gesture, int n_press, double x, double y,
                       GtkListItem* list_item, const ClientPressed& on_pressed);

// The view's "activate" handler (Enter on a row): the same steps as a double click, for the row
// the view shows at `position` (its text without markup). A position the view does not hold
// does nothing but log.
void on_client_activated(Gtk::ColumnView& view, guint position, const ClientPressed& on_pressed);

}  // namespace tvk310_exporter::ui
