#pragma once
// GTK and libadwaita in the test process, a data folder of its own, a pinned translation set.
#include <adwaita.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>
#include <gtkmm/init.h>

#include "lang/lookup.hpp"

namespace tvk310_exporter::test {

class GuiTest : public ::testing::Test {
protected:
    static const std::filesystem::path& xdg() {
        static const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("tvk_gui_" + std::to_string(::getpid()));
        return path;
    }
    static void SetUpTestSuite() {
        // Before the data folder's first use, which fixes it for the process.
        setenv("XDG_DATA_HOME", xdg().c_str(), 1);
        lang::set_translations_for_testing({{"WARNING", "Warning!"}});
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(xdg(), ec);
    }
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            GTEST_SKIP() << "needs a display (the test script runs ctest under xvfb-run)";
        gtk_init();
        adw_init();
        Gtk::init_gtkmm_internals();
    }

    // Iterates the main loop until `done` holds or `limit` has passed. The limit is generous for a
    // loaded machine running tests in parallel; a pass returns as soon as `done` holds.
    template <class Pred>
    static bool iterate_until(Pred done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            if (!g_main_context_iteration(nullptr, FALSE))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    static void iterate_for(std::chrono::milliseconds span) {
        iterate_until([] { return false; }, span);
    }
};

}  // namespace tvk310_exporter::test
