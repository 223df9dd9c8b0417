#pragma once
// The box the system itself can show, used when no handler has been installed.
#include <string>

#include "platform/message_box.hpp"

namespace tvk310_exporter::platform::detail {

// Shows the box and blocks until it is closed; false when this platform has no native box of
// its own (here a box needs the GTK main loop, whose handler the application installs).
bool show_native_box(BoxKind kind, const std::string& title, const std::string& text);

// Whether show_native_box shows a box of the system's own; where it does, the GUI installs no
// box handler of its own.
bool has_native_box();

}  // namespace tvk310_exporter::platform::detail
