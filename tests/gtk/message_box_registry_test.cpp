// The GTK box's registry under threads, without a display: boxes asked from worker threads while
// the main thread installs and drops the GTK boxes. The main thread's id is written by the
// install and the drop and read by every box; under ThreadSanitizer an unguarded read shows.
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "gtk/message_box.hpp"

namespace tvk310_exporter::gtk {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t ASKERS = 4;
using Counts = std::array<int, ASKERS>;

// What the askers have done.
struct Askers {
    std::mutex mutex;  // guards all that follows
    std::condition_variable changed;
    Counts asked{};     // calls begun
    Counts returned{};  // calls that came back
    bool stop = false;

    // Waits until `done(returned)` holds, or until `deadline`; gives `returned` as it was then.
    template <typename Done>
    std::optional<Counts> wait(Done done, std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(mutex);
        if (!changed.wait_until(lock, deadline, [&] { return done(); })) return std::nullopt;
        return returned;
    }
    bool all_in_a_call() const {
        for (std::size_t i = 0; i < ASKERS; ++i)
            if (asked[i] == returned[i]) return false;
        return true;
    }
    bool all_returned_since(const Counts& past) const {
        for (std::size_t i = 0; i < ASKERS; ++i)
            if (returned[i] <= past[i]) return false;
        return true;
    }
};

TEST(MessageBoxRegistry, BoxesAskedWhileTheBoxesComeAndGoAllReturn) {
    Askers state;
    std::vector<std::jthread> askers;
    for (std::size_t i = 0; i < ASKERS; ++i)
        askers.emplace_back([&state, i] {
            for (;;) {
                {
                    std::lock_guard lock(state.mutex);
                    if (state.stop) return;
                    ++state.asked[i];
                }
                state.changed.notify_all();
                // Returns at once while no boxes are installed, or is released when they are
                // dropped; the dialogs posted meanwhile wait on a main loop that never runs.
                show_gtk_message_box(platform::BoxKind::Warning, "Warning", "text");
                {
                    std::lock_guard lock(state.mutex);
                    ++state.returned[i];
                }
                state.changed.notify_all();
            }
        });

    // Every round waits for what it checks, however busy the machine: while the boxes are
    // installed, until every asker is in a call (one begun after the install waits for the drop;
    // one begun just before it may return at once, and the next waits), and after the drop,
    // until each of those calls has come back. The time limit only turns a call that never
    // returns into a failure instead of a hang.
    const auto limit = 60s;
    for (int round = 0; round < 300; ++round) {
        std::optional<Counts> in_a_call;
        {
            GtkMessageBoxes boxes;
            in_a_call = state.wait([&] { return state.all_in_a_call(); },
                                   std::chrono::steady_clock::now() + limit);
        }
        const bool back =
            in_a_call && state.wait([&] { return state.all_returned_since(*in_a_call); },
                                    std::chrono::steady_clock::now() + limit);
        if (!back) {
            ADD_FAILURE() << "round " << round << ": "
                          << (in_a_call ? "a box asked while the boxes were installed did not "
                                          "return when they were dropped"
                                        : "not every asker asked a box");
            // A thread held in a box would never join.
            std::fflush(stdout);
            std::_Exit(1);
        }
    }
    {
        std::lock_guard lock(state.mutex);
        state.stop = true;
    }
}

}  // namespace
}  // namespace tvk310_exporter::gtk
