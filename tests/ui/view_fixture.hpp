/*
 * Each test gets a 1200×700 window holding a scrolled column view, and the helpers read back
 * whatever model and columns the view holds when they are called. SetUp pins the header texts,
 * builds window, scroller and view, and waits for one drawn frame. The model readers start at the
 * view's outermost model and use inner_of to step through selection and sort wrappers down to a
 * GListStore. The label readers only find cells the view has built, so a test calls settle after
 * changing the model and before reading labels. fixture_auto turns a JSON file under the fixtures
 * folder into an AutoWrapper, or throws.
 */
#pragma once
// A column view shown in a window under Xvfb, the conversion fixtures, and readers of what the
// view holds: its model chain, its columns, the rows as displayed and the cell labels.
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtkmm/columnview.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include "app/gui_fixture.hpp"
#include "convert/convert.hpp"
#include "convert/convert_support.hpp"
#include "lang/lookup.hpp"
#include "lang/text.hpp"
#include "models/autos.hpp"
#include "support/frames.hpp"
#include "support/main_loop.hpp"
#include "support/markup.hpp"

namespace tvk310_exporter::test {

// Twelve names, built once on the first call and returned by reference, so every caller shares the
// same vector.
inline const std::vector<std::string>& fixture_names() {
    static const std::vector<std::string> names = {
        "rpe",  "riso",  "loop",     "ileak",     "rcd",         "up",
        "ures", "udrop", "hv_adapt", "func_test", "visual_insp", "documentation"};
    return names;
}

inline models::autos::AutoWrapper fixture_auto(const std::string& name) {
    // For "rpe" the path is TVK_FIXTURES_DIR + "/convert/rpe.json"; a file that does not open
    // leaves the text empty, and the throw below follows only if read_auto_wrapper then gives no
    // value.
    std::ifstream in(std::string(TVK_FIXTURES_DIR) + "/convert/" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    auto wrapper = models::autos::read_auto_wrapper(text.str());
    if (!wrapper) throw std::runtime_error("fixture " + name + " does not read");
    return *wrapper;
}

// The titles of the tables, so that no header depends on the shipped translations.
inline std::unordered_map<std::string, std::string> view_texts() {
    return {
        {"CLIENT", "Client"},
        {"DEVICE_CODE", "Machine code"},
        {"MACHINE_NAME", "Machine"},
        {"SITE_CODE", "Site code"},
        {"SITE_NAME", "Site"},
        {"LOCATION", "Location"},
        {"MEMORY_CODE", "Code"},
        {"MEMORY_NAME", "Name"},
        {"TODO_PASS_FAIL", "To do/Pass/Fail"},
        {"COLUMN_NAME", "Name"},
        {"VALUE", "Value"},
        {"ID", "ID"},
        {"STANDARD", "Standard"},
        {"FUNCTION", "Function"},
        {"STATUS", "Status"},
        {"TIMESTAMP", "Time"},
        {"MAIN_PANEL", "Main panel"},
        {"SUB_PANEL", "Sub panel"},
        {"CONTROL_PANEL", "Control panel"},
        {"TEST_POINT", "Test point"},
        {"RESULT", "Result"},
        {"DEFAULT_CLIENT", "Default client"},
        {"SINGLE_MEMORY", "Single memory"},
        {"OK_RES", "Passed"},
        {"NOT_OK_RES", "Failed"},
        {"NOT_JUDGED", "Not judged"},
    };
}

using test::iterate_until;

class ViewTest : public GuiTest {
  protected:
    // When the base test is skipped, SetUp returns before any widget exists and window stays null,
    // which TearDown checks.
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) return;
        // Pinned before any widget is built, so every header made from then on takes the fixed
        // texts.
        pin_translations(view_texts());
        window = std::make_unique<Gtk::Window>();
        window->set_default_size(1200, 700);
        scroller = std::make_unique<Gtk::ScrolledWindow>();
        view = std::make_unique<Gtk::ColumnView>();
        scroller->set_child(*view);
        window->set_child(*scroller);
        window->present();
        // A failed assertion here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(next_frame(*window)) << "the window was never drawn";
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, hence the null check; the pointers are then
        // released from the innermost widget outwards.
        if (window) window->destroy();
        view.reset();
        scroller.reset();
        window.reset();
    }
    // What the last change asked for is laid out and drawn: the cells of the rows shown exist.
    void settle() { ASSERT_TRUE(next_frame(*window)); }

    // Unwraps one layer: a single selection, a no-selection or a sort list model gives its inner
    // model, and anything else, a GListStore included, gives nullptr, which ends the loops in
    // chain and store.
    static GListModel* inner_of(GListModel* model) {
        if (GTK_IS_SINGLE_SELECTION(model))
            return gtk_single_selection_get_model(GTK_SINGLE_SELECTION(model));
        if (GTK_IS_NO_SELECTION(model)) return gtk_no_selection_get_model(GTK_NO_SELECTION(model));
        if (GTK_IS_SORT_LIST_MODEL(model))
            return gtk_sort_list_model_get_model(GTK_SORT_LIST_MODEL(model));
        return nullptr;
    }
    // Type names from the view's model down to the store, and the store's item type last.
    std::vector<std::string> chain() {
        std::vector<std::string> out;
        GListModel* model = G_LIST_MODEL(gtk_column_view_get_model(view->gobj()));
        for (; model; model = inner_of(model)) {
            out.push_back(G_OBJECT_TYPE_NAME(model));
            // A store is the innermost model, so its item type name comes last; for a single
            // selection over a sort model over a store the result is GtkSingleSelection,
            // GtkSortListModel, GListStore, then the item type.
            if (G_IS_LIST_STORE(model))
                out.push_back(g_type_name(g_list_model_get_item_type(model)));
        }
        return out;
    }
    GListStore* store() {
        GListModel* model = G_LIST_MODEL(gtk_column_view_get_model(view->gobj()));
        while (model && !G_IS_LIST_STORE(model)) model = inner_of(model);
        return model ? G_LIST_STORE(model) : nullptr;
    }

    // sortable is true whenever the column has any sorter, and the defaulted == lets a test
    // compare a whole vector of facts at once.
    struct ColumnFacts {
        std::string title;
        bool resizable, expand, sortable;
        bool operator==(const ColumnFacts&) const = default;
    };
    std::vector<ColumnFacts> columns() {
        std::vector<ColumnFacts> out;
        // g_list_model_get_item returns a new reference, which is why each column is unreffed
        // after its facts are copied.
        GListModel* list = gtk_column_view_get_columns(view->gobj());
        for (guint i = 0; i < g_list_model_get_n_items(list); ++i) {
            auto* c = GTK_COLUMN_VIEW_COLUMN(g_list_model_get_item(list, i));
            out.push_back(
                {gtk_column_view_column_get_title(c) ? gtk_column_view_column_get_title(c) : "",
                 gtk_column_view_column_get_resizable(c) != FALSE,
                 gtk_column_view_column_get_expand(c) != FALSE,
                 gtk_column_view_column_get_sorter(c) != nullptr});
            g_object_unref(c);
        }
        return out;
    }
    std::vector<std::string> titles() {
        std::vector<std::string> out;
        for (const auto& c : columns()) out.push_back(c.title);
        return out;
    }
    // The pointer stays valid only while the view keeps the column.
    GtkColumnViewColumn* column(guint i) {
        auto* c = GTK_COLUMN_VIEW_COLUMN(
            g_list_model_get_item(gtk_column_view_get_columns(view->gobj()), i));
        g_object_unref(c);  // the view keeps it
        return c;
    }

    // A text property of every row, in the order displayed.
    std::vector<std::string> shown(const char* property) {
        std::vector<std::string> out;
        GListModel* model = G_LIST_MODEL(gtk_column_view_get_model(view->gobj()));
        // Reads the outermost model, so the order is the one after sorting; the property must be a
        // string property, whose copy g_object_get hands over and g_free releases.
        for (guint i = 0; model && i < g_list_model_get_n_items(model); ++i) {
            GObject* row = G_OBJECT(g_list_model_get_item(model, i));
            char* text = nullptr;
            g_object_get(row, property, &text, nullptr);
            out.push_back(text ? text : "");
            g_free(text);
            g_object_unref(row);
        }
        return out;
    }
    guint row_count() {
        auto* model = G_LIST_MODEL(gtk_column_view_get_model(view->gobj()));
        // 0 when the view has no model.
        return model ? g_list_model_get_n_items(model) : 0;
    }

    // Every label inside the view's cells (not the headers), in widget order.
    static void cell_labels(GtkWidget* widget, bool in_cell, std::vector<GtkLabel*>& out) {
        // Once a GtkColumnViewCell is met, every label below it counts, however deep; header
        // labels have no such ancestor and are left out.
        const bool cell = in_cell || std::string(G_OBJECT_TYPE_NAME(widget)) == "GtkColumnViewCell";
        if (cell && GTK_IS_LABEL(widget)) out.push_back(GTK_LABEL(widget));
        for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
             child = gtk_widget_get_next_sibling(child))
            cell_labels(child, cell, out);
    }
    std::vector<GtkLabel*> cell_labels() {
        std::vector<GtkLabel*> out;
        cell_labels(GTK_WIDGET(view->gobj()), false, out);
        return out;
    }

    // Kept in unique_ptrs so that TearDown decides when they go; the view belongs to the scroller
    // and the scroller to the window.
    std::unique_ptr<Gtk::Window> window;
    std::unique_ptr<Gtk::ScrolledWindow> scroller;
    std::unique_ptr<Gtk::ColumnView> view;
};

}  // namespace tvk310_exporter::test
