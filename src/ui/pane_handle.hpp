#pragma once
// GTK 4.8's paned keeps taking a press where its handle last stood after one of its children was
// hidden: its drag gesture claims every press in the handle's old place, so a click or a double
// click there never reaches the child that now fills it. drag_handle_only_while_split takes the
// paned's drag gestures out of the event chain while only one child shows and puts them back
// when both show again; the handle drags as before whenever it can be seen. Call it once both
// children are set. Main thread only.
#include <gtkmm/paned.h>

namespace tvk310_exporter::ui {

void drag_handle_only_while_split(Gtk::Paned& paned);

}  // namespace tvk310_exporter::ui
