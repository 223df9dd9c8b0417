#pragma once
// GTK and libadwaita in the test process, a data folder of its own, a pinned translation set.
#include <adwaita.h>
#include <gtk/gtk.h>

#include <gtest/gtest.h>
#include <gtkmm/init.h>

#include "lang/lookup.hpp"
#include "support/data_folder.hpp"
#include "support/display.hpp"
#include "support/main_loop.hpp"

namespace tvk310_exporter::test {

class GuiTest : public DisplayTest {
  protected:
    static void SetUpTestSuite() {
        // Before the data folder's first use, which fixes it for the process.
        process_data_folder({.ports = false});
        lang::set_translations_for_testing({{"WARNING", "Warning!"}});
    }
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) return;
        gtk_init();
        adw_init();
        Gtk::init_gtkmm_internals();
    }
};

}  // namespace tvk310_exporter::test
