#pragma once
// For a column view that is not itself the scrolled child of `scroller` but sits further down in
// its content (the step list below its panels): GTK 4.8 keeps row widgets for only about 200 rows
// around an anchor that only its own scrolling moves, so rows further down would show blank.
// keep_rows_in_view moves the anchor to the rows that `scroller` shows whenever it scrolls,
// resizes or the view gets a new model; what shows and where does not change. Main thread only.
#include <gtkmm/columnview.h>
#include <gtkmm/scrolledwindow.h>

namespace tvk310_exporter::ui {

void keep_rows_in_view(Gtk::ColumnView& view, Gtk::ScrolledWindow& scroller);

}  // namespace tvk310_exporter::ui
