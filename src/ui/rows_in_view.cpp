#include "ui/rows_in_view.hpp"

#include <algorithm>

namespace tvk310_exporter::ui {
namespace {

// GTK keeps widgets for this many rows around a list's anchor, with two more on either side.
constexpr double ROWS_KEPT = 200;
constexpr double ROWS_EXTRA = 2;

struct RowsInView {
    GtkScrolledWindow* scroller;
    double row_height = 0;  // as last seen; the rows are of one height
    // The rows that have widgets since the last move, as far as it can be told; none at first.
    double first = 0, last = -1;
    guint pending = 0;  // the idle source of a move to come
};

RowsInView* rows_in_view(GtkColumnView* view) {
    return static_cast<RowsInView*>(g_object_get_data(G_OBJECT(view), "tvk-rows-in-view"));
}

// `fresh`: the view has just got a new model that its list has not laid out yet.
void show_rows_in_view(GtkColumnView* view, bool fresh) {
    RowsInView& keep = *rows_in_view(view);
    GtkWidget* list = gtk_widget_get_last_child(GTK_WIDGET(view));  // after the header
    GtkSelectionModel* model = gtk_column_view_get_model(view);
    GtkWidget* viewport = gtk_scrolled_window_get_child(keep.scroller);
    GtkWidget* content =
        GTK_IS_VIEWPORT(viewport) ? gtk_viewport_get_child(GTK_VIEWPORT(viewport)) : nullptr;
    const guint rows = model ? g_list_model_get_n_items(G_LIST_MODEL(model)) : 0;
    const graphene_point_t origin{0.f, 0.f};
    graphene_point_t at;
    if (rows == 0 || list == nullptr || content == nullptr || !gtk_widget_get_mapped(list) ||
        !gtk_widget_compute_point(list, content, &origin, &at))
        return;
    if (!fresh && gtk_widget_get_height(list) > 0)
        keep.row_height = static_cast<double>(gtk_widget_get_height(list)) / rows;
    if (keep.row_height <= 0) return;
    // The rows in view, from the list's place in the scrolled content, which scrolling leaves
    // as it is.
    GtkAdjustment* scrolled = gtk_scrolled_window_get_vadjustment(keep.scroller);
    const double top = gtk_adjustment_get_value(scrolled) - at.y;
    const double end = rows - 1.0;
    const double first = std::clamp(top / keep.row_height, 0.0, end);
    const double last =
        std::clamp((top + gtk_adjustment_get_page_size(scrolled)) / keep.row_height, 0.0, end);
    if (first >= keep.first && last <= keep.last) return;
    // The list keeps the anchor row where it is and its kept rows around it in the proportion
    // of the row's place in the whole list; a row as far into the rows in view has them all.
    const double share = rows > 1 ? first / end : 0;
    const auto anchor = static_cast<guint>(first + (last - first) * share);
    gtk_widget_activate_action(list, "list.scroll-to-item", "u", anchor);
    // A few rows of margin: the proportion is the list's own reckoning.
    keep.first = anchor - ROWS_EXTRA - ROWS_KEPT * share + 4;
    keep.last = anchor + ROWS_EXTRA + ROWS_KEPT * (1 - share) - 5;
}

}  // namespace

void keep_rows_in_view(Gtk::ColumnView& view, Gtk::ScrolledWindow& scroller) {
    g_object_set_data_full(G_OBJECT(view.gobj()), "tvk-rows-in-view",
                           new RowsInView{scroller.gobj()},
                           [](gpointer keep) { delete static_cast<RowsInView*>(keep); });
    // Scrolling and resizing happen in layout too, where moving the list's anchor is not to be
    // done: the move waits for the main loop, which runs it before the next frame unless the
    // call came from that frame's layout.
    auto later = +[](GtkColumnView* v) {
        RowsInView& keep = *rows_in_view(v);
        if (keep.pending != 0) return;
        keep.pending = g_idle_add_full(
            G_PRIORITY_HIGH_IDLE,
            +[](gpointer view) {
                rows_in_view(GTK_COLUMN_VIEW(view))->pending = 0;
                show_rows_in_view(GTK_COLUMN_VIEW(view), false);
                return G_SOURCE_REMOVE;
            },
            g_object_ref(v), g_object_unref);
    };
    GtkAdjustment* scrolled = gtk_scrolled_window_get_vadjustment(scroller.gobj());
    for (const char* signal : {"value-changed", "changed"})  // the handlers end with the view
        g_signal_connect_object(scrolled, signal, G_CALLBACK(later), view.gobj(),
                                G_CONNECT_SWAPPED);
    g_signal_connect(view.gobj(), "notify::model",
                     G_CALLBACK(+[](GtkColumnView* v, GParamSpec*, gpointer) {
                         // A new list has widgets for its first rows only.
                         rows_in_view(v)->first = 0;
                         rows_in_view(v)->last = ROWS_KEPT - 3;
                         show_rows_in_view(v, true);
                     }),
                     nullptr);
}

}  // namespace tvk310_exporter::ui
