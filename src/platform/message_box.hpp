#pragma once
#include <functional>
#include <string>

namespace tvk310_exporter::platform {

enum class BoxKind { Warning, Error };

// A native message box: blocks until the user closes it; callable from any thread.
void show_message_box(BoxKind kind, const std::string& title, const std::string& text);

using BoxHandler = std::function<void(BoxKind, const std::string& title, const std::string& text)>;

// Replaces what shows the boxes (the GUI installs its own at start-up, tests a recorder) and
// returns the previous handler. An empty handler restores the default, which logs the box: that
// is all that can be done with no main loop running.
BoxHandler set_message_box_handler(BoxHandler handler);

}  // namespace tvk310_exporter::platform
