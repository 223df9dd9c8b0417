#pragma once
// Driving the default GLib main context from a test, in place of the GTK main loop.
#include <chrono>
#include <thread>

#include <glib.h>

namespace tvk310_exporter::test {

// Iterates the main context until `done` holds or `limit` has passed. The limit is generous for a
// loaded machine running tests in parallel; a pass returns as soon as `done` holds.
template <class Pred>
bool iterate_until(Pred done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        if (!g_main_context_iteration(nullptr, FALSE))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace tvk310_exporter::test
