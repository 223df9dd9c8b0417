#pragma once
// GTK 4.8's overlay scrollbars take the pointer over their whole strip even while they are faded
// out or only a thin line: a click or a double click on the rows drawn at a list's lower or right
// edge moves the scrollbar instead (a press there warps its slider). The moment the pointer comes
// near, GTK starts to unfold the scrollbar ("hovering"), which takes it a few frames to be seen.
// scrollbars_take_pointer_once_unfolded lets `scroller`'s two scrollbars take the pointer only
// after they have been unfolded that long, and for as long as they stay so (a drag keeps them
// unfolded); until then the rows under them take it. What is drawn does not change. Main thread
// only.
#include <gtkmm/scrolledwindow.h>

namespace tvk310_exporter::ui {

void scrollbars_take_pointer_once_unfolded(Gtk::ScrolledWindow& scroller);

}  // namespace tvk310_exporter::ui
