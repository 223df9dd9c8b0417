// The GTK box's registry under threads, without a display: boxes asked from worker threads while
// the main thread installs and drops the GTK boxes. The main thread's id is written by the
// install and the drop and read by every box; under ThreadSanitizer an unguarded read shows.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "gtk/message_box.hpp"

namespace tvk310_exporter::gtk {
namespace {

TEST(MessageBoxRegistry, BoxesAskedWhileTheBoxesComeAndGoAllReturn) {
    std::atomic<bool> stop{false};
    std::atomic<int> returned{0};
    std::vector<std::jthread> askers;
    for (int i = 0; i < 4; ++i)
        askers.emplace_back([&] {
            // Each call returns at once while no boxes are installed, or is released when they
            // are dropped; the dialogs posted meanwhile wait on a main loop that never runs.
            while (!stop) {
                show_gtk_message_box(platform::BoxKind::Warning, "Warning", "text");
                ++returned;
            }
        });
    for (int i = 0; i < 300; ++i) {
        GtkMessageBoxes boxes;
        std::this_thread::yield();
    }
    stop = true;
    askers.clear();  // joins: a call that never returned would hang here
    EXPECT_GT(returned.load(), 0);
}

}  // namespace
}  // namespace tvk310_exporter::gtk
