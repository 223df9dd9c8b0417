// A list that lies below other content in its scroller, longer than the rows GTK keeps widgets
// for: wherever the scroller is scrolled to, every part of the list in view shows the row that
// belongs there, for the list and for the next one put in while scrolled down.
#include "ui/rows_in_view.hpp"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/columnview.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include "app/gui_fixture.hpp"
#include "support/frames.hpp"
#include "ui/tables.hpp"

namespace tvk310_exporter::ui {
namespace {

class RowsInView : public test::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) return;
        window = std::make_unique<Gtk::Window>();
        window->set_default_size(600, 500);
        parts = std::make_unique<Parts>();
        parts->above.set_size_request(-1, 300);  // the panels above the list
        parts->content.append(parts->above);
        parts->content.append(view());
        scroller().set_child(parts->content);
        window->set_child(scroller());
        keep_rows_in_view(view(), scroller());
        window->present();
        ASSERT_TRUE(test::next_frame(*window)) << "the window was never drawn";
    }
    void TearDown() override {
        if (window) window->destroy();
        window.reset();
        parts.reset();
    }
    // Rows "<prefix> 0" .. "<prefix> n-1", in that order.
    void fill(const std::string& prefix, int n) {
        std::vector<selection::ClientKey> keys;
        for (int i = 0; i < n; ++i) keys.push_back({i, prefix + " " + std::to_string(i)});
        build_client_view(keys, view(), true, {});
    }
    void scroll_to(double share) {
        auto adjustment = scroller().get_vadjustment();
        adjustment->set_value((adjustment->get_upper() - adjustment->get_page_size()) * share);
        ASSERT_TRUE(test::next_frame(*window));
        ASSERT_TRUE(test::next_frame(*window));  // the move waits for the main loop
    }
    // The text of the cell at height `y` of the scroller, in the first column; none where the
    // list shows no row.
    std::optional<std::string> shown_at(double y) {
        GtkWidget* rows = gtk_widget_get_last_child(GTK_WIDGET(view().gobj()));  // below the header
        graphene_rect_t list;
        if (!gtk_widget_compute_bounds(rows, GTK_WIDGET(scroller().gobj()), &list)) return {};
        GtkWidget* w =
            gtk_widget_pick(GTK_WIDGET(scroller().gobj()), list.origin.x + 8, y, GTK_PICK_DEFAULT);
        if (!w || !gtk_widget_is_ancestor(w, rows)) return {};
        while (w && !GTK_IS_LABEL(w)) w = gtk_widget_get_first_child(w);
        if (!w) return {};
        return std::string(gtk_label_get_text(GTK_LABEL(w)));
    }
    // The row that belongs at height `y`, from the list's place and its rows' one height.
    int row_at(double y, int n) {
        GtkWidget* rows = gtk_widget_get_last_child(GTK_WIDGET(view().gobj()));
        graphene_rect_t list;
        EXPECT_TRUE(gtk_widget_compute_bounds(rows, GTK_WIDGET(scroller().gobj()), &list));
        return static_cast<int>(std::floor((y - list.origin.y) / (list.size.height / n)));
    }
    void expect_rows_in_view(const std::string& prefix, int n) {
        const double height = scroller().get_height();
        int looked = 0;
        for (double y : {height * 0.1, height * 0.5, height * 0.9}) {
            const int row = row_at(y, n);
            if (row < 0 || row >= n) continue;  // the panels above, or below the last row
            ++looked;
            const auto text = shown_at(y);
            ASSERT_TRUE(text) << "no row shows at " << y << " where row " << row << " belongs";
            // A pixel's rounding either way.
            const std::vector<std::string> near = {prefix + " " + std::to_string(row - 1),
                                                   prefix + " " + std::to_string(row),
                                                   prefix + " " + std::to_string(row + 1)};
            EXPECT_TRUE(*text == near[0] || *text == near[1] || *text == near[2])
                << "at " << y << " shows \"" << *text << "\", row " << row << " belongs there";
        }
        EXPECT_GT(looked, 0) << "the list is out of view";
    }

    // Made once GTK is set up.
    struct Parts {
        Gtk::ScrolledWindow scroller;
        Gtk::Box content{Gtk::Orientation::VERTICAL};
        Gtk::Box above;
        Gtk::ColumnView view;
    };
    std::unique_ptr<Gtk::Window> window;
    std::unique_ptr<Parts> parts;
    Gtk::ScrolledWindow& scroller() { return parts->scroller; }
    Gtk::ColumnView& view() { return parts->view; }
};

// Each case puts its list in where the previous one left the scroller.
TEST_F(RowsInView, EveryPartInViewShowsItsRowWhereverTheScrollerIs) {
    struct Case {
        const char* what;
        int rows;
        std::vector<double> at;  // shares of the scroller's range, in this order
    };
    const Case cases[] = {
        {"fewer rows than are kept", 150, {0.0, 0.5, 1.0}},
        {"far more, scrolled down", 900, {0.0, 0.3, 0.55, 0.8, 1.0}},
        // A new list has widgets for its first rows only, and the scroller does not move.
        {"another put in at the end", 900, {1.0, 0.1, 0.7, 0.4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fill(c.what, c.rows);
        for (double at : c.at) {
            SCOPED_TRACE(testing::Message() << "at " << at);
            scroll_to(at);
            expect_rows_in_view(c.what, c.rows);
        }
    }
}

}  // namespace
}  // namespace tvk310_exporter::ui
