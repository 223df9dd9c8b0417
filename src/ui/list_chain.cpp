/*
 * Builds a table's model chain: a new list store filled by the row rule, a selection model over
 * it, an optional filter list model, then a sort model on the view's sorter inside an outer
 * selection model. build_list also decides whether columns are made anew or only retitled, and it
 * sets the view's model once, at the end. Build counts are kept per view as qdata pointing to a
 * map the caller owns.
 */
#include "ui/list_chain.hpp"

#include "lang/lookup.hpp"
#include "ui/columns.hpp"

namespace tvk310_exporter::ui {
namespace {

// Takes ownership of `model`. Selection::Single gives a single selection; any other kind gives no
// selection.
GtkSelectionModel* selection_over(Selection kind, GListModel* model /* transfer full */) {
    if (kind == Selection::Single) return GTK_SELECTION_MODEL(gtk_single_selection_new(model));
    return GTK_SELECTION_MODEL(gtk_no_selection_new(model));
}

GQuark build_counts_quark() { return g_quark_from_static_string("tvk-build-counts"); }

}  // namespace

Glib::RefPtr<Gtk::SelectionModel> fill_view(Gtk::ColumnView& view, GListStore* store,
                                            bool no_selection, const RowRule* rule) {
    // Without a rule the view loses its model and columns, the store stays empty and the result is
    // forced to no selection.
    if (rule == nullptr) {
        clear_view(view);
        no_selection = true;
    } else {
        Rows rows;
        (*rule)(rows);
        std::vector<gpointer> items;
        items.reserve(rows.size());
        for (const auto& row : rows) items.push_back(row->gobj());
        // Splicing at 0 with 0 removals inserts every row in one step; the store takes its own
        // reference to each row.
        g_list_store_splice(store, 0, 0, items.data(), static_cast<guint>(items.size()));
    }
    // The selection model takes this added reference, so the caller's reference to the store stays
    // its own; build_list drops that one later.
    auto* model = G_LIST_MODEL(g_object_ref(store));
    return Glib::wrap(selection_over(no_selection ? Selection::None : Selection::Single, model),
                      false);
}

void build_list(Gtk::ColumnView& view, const ListShape& shape, const RowRule* rule, bool have_data,
                bool force, const char* builder, const ClientPressed* on_pressed,
                GtkFilter* filter) {
    count_build(view, builder);
    GtkColumnView* v = view.gobj();
    // Only a table whose rows can be chosen is a Tab stop: Tab went through every row of the
    // information tables before it reached the step list. Their text shows as before.
    gtk_widget_set_can_focus(GTK_WIDGET(v), shape.wrapped == Selection::Single);
    GListStore* store = g_list_store_new(shape.row_type);
    Glib::RefPtr<Gtk::SelectionModel> first =
        fill_view(view, store, shape.fill == Selection::None, rule);
    // With a filter, the selection model from fill_view is dropped and replaced by one over a
    // filter list model, which holds its own references to the store and the filter.
    if (filter) {
        auto* filtered = gtk_filter_list_model_new(G_LIST_MODEL(g_object_ref(store)),
                                                   GTK_FILTER(g_object_ref(filter)));
        first = Glib::wrap(selection_over(shape.fill, G_LIST_MODEL(filtered)), false);
    }
    g_object_unref(store);
    // For example, with `force` false and no columns, NoColumns makes columns at once, while
    // another `when` makes them only if `have_data`. Otherwise the view keeps its columns, or
    // stays without any.
    const bool make =
        force || (column_count(view) == 0 && (shape.when == ColumnsWhen::NoColumns || have_data));
    if (make) {
        // The model is unset so columns are inserted while the view holds none; it is set again at
        // the end of build_list.
        gtk_column_view_set_model(v, nullptr);
        std::vector<Column> columns;
        columns.reserve(shape.columns.size());
        for (const auto& c : shape.columns) columns.emplace_back(lang::tr(c.key), c.property);
        if (on_pressed)
            add_client_columns(view, columns, shape.sortable, *on_pressed);
        else
            add_columns(view, shape.row_type, columns, shape.sortable);
    } else if (column_count(view) == shape.columns.size()) {
        // Kept columns still take the current language's titles.
        std::vector<std::string> titles;
        titles.reserve(shape.columns.size());
        for (const auto& c : shape.columns) titles.push_back(lang::tr(c.key));
        retitle_columns(view, titles);
    }
    // An added reference, so `model` owns one whether or not the sort layers wrap it; the sort
    // model and selection_over each take the model they are given.
    GListModel* model = G_LIST_MODEL(g_object_ref(first->gobj()));
    if (GtkSorter* sorter = gtk_column_view_get_sorter(v)) {
        // The sort model takes ownership of its sorter, hence the added reference to the view's
        // sorter.
        model = G_LIST_MODEL(gtk_sort_list_model_new(model, GTK_SORTER(g_object_ref(sorter))));
        model = G_LIST_MODEL(selection_over(shape.wrapped, model));
    }
    gtk_column_view_set_model(v, GTK_SELECTION_MODEL(model));
    // The view keeps its own reference to the model, so the one held here is released.
    g_object_unref(model);
}

void count_builds(Gtk::ColumnView& view, BuildCounts* counts) {
    // Stores the pointer without taking ownership: the map must outlive the view's use of it, and
    // passing null stops the counting.
    g_object_set_qdata(G_OBJECT(view.gobj()), build_counts_quark(), counts);
}

void count_build(Gtk::ColumnView& view, const char* builder) {
    // Views with no map attached are not counted; operator[] starts a new builder name at 0 before
    // the increment.
    if (auto* counts = static_cast<BuildCounts*>(
            g_object_get_qdata(G_OBJECT(view.gobj()), build_counts_quark())))
        ++(*counts)[builder];
}

}  // namespace tvk310_exporter::ui
