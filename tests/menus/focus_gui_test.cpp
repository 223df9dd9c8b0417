// The main screen's keyboard path under Xvfb: Tab from the auto list reaches the step list past
// the information tables, whose rows are no Tab stops; their text is shown as before.
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "lang/lookup.hpp"
#include "menus/main_screen.hpp"
#include "menus/shown_fixture.hpp"
#include "models/autos.hpp"
#include "support/files.hpp"

namespace tvk310_exporter::menus {
namespace {

namespace ms = main_screen;

models::autos::AutoWrapper fixture(const std::string& name) {
    auto w = models::autos::read_auto_wrapper(
        test::read_file(std::string(TVK_FIXTURES_DIR) + "/convert/" + name + ".json"));
    if (!w) throw std::runtime_error("fixture " + name);
    return *w;
}

guint rows(Gtk::ColumnView& view) {
    auto* model = gtk_column_view_get_model(view.gobj());
    return model ? g_list_model_get_n_items(G_LIST_MODEL(model)) : 0;
}

class MainScreenKeys : public test::ShownComponent<MainScreen> {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) return;
        lang::set_translations_for_testing({});
        show(MainScreen{}, 1400, 2000);
    }
    GtkWidget* focus() { return gtk_root_get_focus(GTK_ROOT(window->gobj())); }
    bool focus_in(Gtk::Widget& widget) {
        GtkWidget* f = focus();
        return f && (f == widget.gobj() || gtk_widget_is_ancestor(f, widget.gobj()));
    }
    // What the Tab key does: the window moves its focus on, from its end back to its start.
    void tab() { gtk_widget_child_focus(GTK_WIDGET(window->gobj()), GTK_DIR_TAB_FORWARD); }
};

TEST_F(MainScreenKeys, TabReachesTheStepListPastTheInformationRows) {
    send(ms::SetAutos{{fixture("rpe")}});
    handled([&] { g_signal_emit_by_name(tree().column_view.gobj(), "activate", 0u); });
    ASSERT_TRUE(test::iterate_until([&] { return rows(tree().step_view) > 0; }));
    ASSERT_TRUE(test::next_frame(*window));
    // The three information tables hold their rows, and show them.
    Gtk::ColumnView* tables[] = {&tree().auto_details_view, &tree().machine_view,
                                 &tree().environment_view};
    guint information_rows = 0;
    for (Gtk::ColumnView* table : tables) {
        EXPECT_TRUE(table->get_mapped());
        information_rows += rows(*table);
    }
    ASSERT_GE(information_rows, 22u);

    ASSERT_TRUE(tree().column_view.grab_focus());
    ASSERT_TRUE(focus_in(tree().column_view));
    int presses = 0;
    std::vector<std::string> stops;
    while (!focus_in(tree().step_view) && presses < 100) {
        tab();
        ++presses;
        for (Gtk::ColumnView* table : tables)
            EXPECT_FALSE(focus_in(*table)) << "Tab stopped in an information table";
        stops.push_back(focus() ? G_OBJECT_TYPE_NAME(focus()) : "none");
    }
    // The auto row's cell, then the titles of the four expanders above the step list.
    EXPECT_LE(presses, 6) << testing::PrintToString(stops);
    EXPECT_TRUE(focus_in(tree().step_view));
}

}  // namespace
}  // namespace tvk310_exporter::menus
