#pragma once
// GTK 4.8's lists scroll a row that shows only in part fully into view when a press moves the
// focus to it, so the row moves under the pointer between the two presses of a double click.
// The row counts its presses where they land on it, takes the second for a first one, and the
// double click opens nothing. activate_pressed_row_on_double_click counts the double click on
// `steady`, an ancestor of `view` that the scrolling does not move (its scroller), and activates
// the row that the first press hit, as a double click on a row in full view does; presses
// elsewhere (headers, scrollbars) go on as before. Main thread only.
#include <gtkmm/columnview.h>
#include <gtkmm/widget.h>

namespace tvk310_exporter::ui {

void activate_pressed_row_on_double_click(Gtk::ColumnView& view, Gtk::Widget& steady);

}  // namespace tvk310_exporter::ui
