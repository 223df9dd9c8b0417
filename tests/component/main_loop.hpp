#pragma once
// Iterates the GLib default main context, which stands in for the GTK main loop.
#include <chrono>
#include <thread>

#include <glib.h>

namespace tvk310_exporter::component {

// Until `done` holds or ten seconds have passed (generous: a loaded machine may not run this
// process for a while; a pass returns as soon as it holds). `done` is checked after every
// iteration.
template <class Pred>
bool run_until(Pred done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        if (!g_main_context_iteration(nullptr, FALSE))
            std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return true;
}

}  // namespace tvk310_exporter::component
