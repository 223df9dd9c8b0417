#pragma once

namespace tvk310_exporter::app {

// The variable that turns the widget log on (set to 1).
inline constexpr const char* WIDGET_LOG_VARIABLE = "TVK_LOG_WIDGETS";

// With TVK_LOG_WIDGETS=1, every named widget of every window, and each entry of a named list,
// drop-down or combo (NAME/1, NAME/2, ... in the order shown) and the title bar's close button
// of a named window (NAME-close), is written to the standard output
// whenever it is drawn somewhere new, and once when it is hidden:
//   widget NAME X Y WIDTH HEIGHT TITLE
//   widget NAME hidden
// X and Y are relative to the top left of the window titled TITLE, popovers included, so that a
// script driving the program can find what to press without knowing how it is laid out. A row
// of a list is given as its first cell, the part of it shown.
// Does nothing without the variable.
void log_widgets_if_asked();

}  // namespace tvk310_exporter::app
