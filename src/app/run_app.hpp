#pragma once
// The body of the process entry: resource bundle, log file, crash handler, root model, theme,
// application object and main loop.
#include <functional>

namespace Gtk {
class Window;
}

namespace tvk310_exporter::app {

class AppModel;

inline constexpr const char* APPLICATION_ID = "com.example1.tk_exporter";
inline constexpr const char* RESOURCE_BASE_PATH = "/com/example1/tk_exporter";

// Points where a test build looks at the running program; all run on the main thread.
struct StartHooks {
    std::function<void(Gtk::Window&, const AppModel&)> before_present;  // ready, not yet shown
    std::function<void(Gtk::Window&)> first_frame;  // the first frame has been drawn
};

// Registers the compiled-in icons with GIO; safe to call more than once.
void register_resources();

// Runs the program until it quits. Returns 0, or 1 after a start-up failure that stopped it
// before the window existed (its message is on the standard error stream and, when a display
// can be opened, in an error box that has been closed).
int run_app(const StartHooks& hooks = {});

}  // namespace tvk310_exporter::app
