#include "ui/auto_filter.hpp"

#include <utility>

#include "ui/list_chain.hpp"

namespace tvk310_exporter::ui {
namespace {

// Which of the auto list's rows show, held by its filter.
struct AutoFilter {
    std::vector<bool> shown;
};

// A row's position in the auto tests, from 1; 0 is a row that is not numbered.
GQuark row_position_quark() { return g_quark_from_static_string("tvk-row-position"); }
GQuark auto_filter_quark() { return g_quark_from_static_string("tvk-auto-filter"); }
GQuark filter_state_quark() { return g_quark_from_static_string("tvk-auto-filter-state"); }
GQuark shown_auto_quark() { return g_quark_from_static_string("tvk-shown-auto"); }

gboolean row_shown(gpointer row, gpointer state) {
    const auto& shown = static_cast<AutoFilter*>(state)->shown;
    const std::size_t position =
        GPOINTER_TO_SIZE(g_object_get_qdata(G_OBJECT(row), row_position_quark()));
    return position > 0 && position <= shown.size() && shown[position - 1];
}

// Selects the row of the auto test that show_selected_auto named, or none when it is hidden.
void apply_shown_auto(GtkColumnView* view) {
    GtkSelectionModel* model = gtk_column_view_get_model(view);
    if (model == nullptr || !GTK_IS_SINGLE_SELECTION(model)) return;
    const std::size_t wanted =
        GPOINTER_TO_SIZE(g_object_get_qdata(G_OBJECT(view), shown_auto_quark()));
    guint found = GTK_INVALID_LIST_POSITION;
    const guint n = wanted == 0 ? 0 : g_list_model_get_n_items(G_LIST_MODEL(model));
    for (guint i = 0; i < n && found == GTK_INVALID_LIST_POSITION; ++i) {
        auto* row = static_cast<GObject*>(g_list_model_get_item(G_LIST_MODEL(model), i));
        if (GPOINTER_TO_SIZE(g_object_get_qdata(row, row_position_quark())) == wanted) found = i;
        g_object_unref(row);
    }
    auto* single = GTK_SINGLE_SELECTION(model);
    if (gtk_single_selection_get_selected(single) != found)
        gtk_single_selection_set_selected(single, found);
}

}  // namespace

void number_auto_row(GObject* row, std::size_t position) {
    g_object_set_qdata(row, row_position_quark(), GSIZE_TO_POINTER(position + 1));
}

GtkFilter* auto_filter(std::vector<bool> shown) {
    auto* state = new AutoFilter{std::move(shown)};
    GtkCustomFilter* filter = gtk_custom_filter_new(
        row_shown, state, [](gpointer s) { delete static_cast<AutoFilter*>(s); });
    g_object_set_qdata(G_OBJECT(filter), filter_state_quark(), state);
    return GTK_FILTER(filter);
}

void keep_auto_filter(Gtk::ColumnView& view, GtkFilter* filter) {
    g_object_set_qdata_full(G_OBJECT(view.gobj()), auto_filter_quark(),
                            filter ? g_object_ref(filter) : nullptr, g_object_unref);
}

bool refilter_auto_view(Gtk::ColumnView& view, std::vector<bool> shown) {
    auto* filter =
        static_cast<GtkFilter*>(g_object_get_qdata(G_OBJECT(view.gobj()), auto_filter_quark()));
    if (filter == nullptr) return false;
    auto* state =
        static_cast<AutoFilter*>(g_object_get_qdata(G_OBJECT(filter), filter_state_quark()));
    if (state->shown.size() != shown.size()) return false;
    count_build(view, "refilter_auto_view");
    state->shown = std::move(shown);
    // The filter model tells the views only which rows came or went; the others stay as they are.
    gtk_filter_changed(filter, GTK_FILTER_CHANGE_DIFFERENT);
    return true;
}

// The highlighted row is the one an export takes: neither a click, nor the arrow keys, nor a
// filter that hides the selected row may highlight another.
void pin_auto_selection(Gtk::ColumnView& view) {
    GtkSelectionModel* model = gtk_column_view_get_model(view.gobj());
    if (model == nullptr || !GTK_IS_SINGLE_SELECTION(model)) return;
    gtk_single_selection_set_autoselect(GTK_SINGLE_SELECTION(model), FALSE);
    gtk_single_selection_set_can_unselect(GTK_SINGLE_SELECTION(model), TRUE);
    g_signal_connect_object(model, "selection-changed",
                            G_CALLBACK(+[](GtkSelectionModel*, guint, guint, gpointer view) {
                                apply_shown_auto(GTK_COLUMN_VIEW(view));
                            }),
                            view.gobj(), GConnectFlags(0));
    apply_shown_auto(view.gobj());
}

void show_selected_auto(Gtk::ColumnView& view, std::optional<std::size_t> position) {
    g_object_set_qdata(G_OBJECT(view.gobj()), shown_auto_quark(),
                       GSIZE_TO_POINTER(position ? *position + 1 : 0));
    apply_shown_auto(view.gobj());
}

}  // namespace tvk310_exporter::ui
