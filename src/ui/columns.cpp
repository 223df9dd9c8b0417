/*
 * Makes and replaces the columns of a column view and supplies the byte-order sorter those columns
 * use. add_columns and add_client_columns both run make_columns, differing only in the cell
 * factory each column gets. make_columns removes the old columns through a copied list, then
 * inserts one column per pair in order, the last one expanding. retitle_columns changes the titles
 * of kept columns in place, and clear_view takes model and columns away. compare_property reads
 * one text property from each row and orders the rows by strcmp; property_sorter wraps it in a
 * custom sorter that holds its own copy of the property name.
 */
#include "ui/columns.hpp"

#include <cstring>

#include <fmt/format.h>

#include "glib/row_type.hpp"
#include "lang/text.hpp"
#include "log/log.hpp"

namespace tvk310_exporter::ui {
namespace {

constexpr auto& logger = log::of<log::target::UI_UTILS>;

// Each column comes with a reference from g_list_model_get_item, so every caller must unref each
// entry, as remove_columns and retitle_columns do.
std::vector<GtkColumnViewColumn*> column_copy(GtkColumnView* view) {
    // The view's column list is live: removing from it while walking it skips columns.
    GListModel* columns = gtk_column_view_get_columns(view);
    std::vector<GtkColumnViewColumn*> out;
    const guint n = g_list_model_get_n_items(columns);
    out.reserve(n);
    for (guint i = 0; i < n; ++i)
        out.push_back(GTK_COLUMN_VIEW_COLUMN(g_list_model_get_item(columns, i)));
    return out;
}

void remove_columns(GtkColumnView* view) {
    // Walks the snapshot, so removing columns from the live list skips none; the snapshot's
    // reference is dropped after each removal.
    for (GtkColumnViewColumn* column : column_copy(view)) {
        gtk_column_view_remove_column(view, column);
        g_object_unref(column);
    }
}

// Titles come from tr and decode; one that does not is shown as it stands.
std::string shown_title(const std::string& title) {
    // A title that fails to decode (nullopt) falls back to the raw text.
    return lang::decode_character_references(title).value_or(title);
}

template <class MakeFactory>
void make_columns(Gtk::ColumnView& view, const std::vector<Column>& columns, bool sortable,
                  MakeFactory make_factory) {
    GtkColumnView* v = view.gobj();
    gtk_column_view_set_reorderable(v, FALSE);
    remove_columns(v);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto& [title, property] = columns[i];
        const std::string shown = shown_title(title);
        Glib::RefPtr<Gtk::ListItemFactory> factory = make_factory(property);
        // The column takes ownership of the factory it is given, so it gets its own reference; the
        // RefPtr `factory` releases the other one at the end of the loop body.
        GtkColumnViewColumn* column =
            gtk_column_view_column_new(shown.c_str(), factory->gobj_copy());
        if (sortable) {
            logger()->trace("Implementing custom sorter for {}!", title);
            // The column keeps its own reference to the sorter; the returned RefPtr is a temporary
            // and drops its reference at the end of the statement.
            gtk_column_view_column_set_sorter(column, property_sorter(property)->gobj());
        }
        gtk_column_view_column_set_resizable(column, TRUE);
        // Only the last column expands: with 3 pairs, only i = 2 gives 2 + 1 == 3.
        gtk_column_view_column_set_expand(column, i + 1 == columns.size());
        // All old columns are gone, so inserting at i gives positions 0 to n-1 in the order of
        // `columns`.
        gtk_column_view_insert_column(v, static_cast<guint>(i), column);
        // The view holds its own reference after the insert, so the one from
        // gtk_column_view_column_new is released.
        g_object_unref(column);
    }
}

// The compare function of the custom sorter; its user data is the property name duplicated in
// property_sorter.
gint sort_trampoline(gconstpointer a, gconstpointer b, gpointer property) {
    return compare_property(static_cast<const char*>(property), G_OBJECT(const_cast<gpointer>(a)),
                            G_OBJECT(const_cast<gpointer>(b)));
}

}  // namespace

void add_columns(Gtk::ColumnView& view, GType row_type, const std::vector<Column>& columns,
                 bool sortable) {
    make_columns(view, columns, sortable, [row_type](const std::string& property) {
        return LabelFactory::create(row_type, property);
    });
}

void add_client_columns(Gtk::ColumnView& view, const std::vector<Column>& columns, bool sortable,
                        const ClientPressed& on_pressed) {
    make_columns(view, columns, sortable, [&on_pressed](const std::string& property) {
        return ClientCellFactory::create(property, on_pressed);
    });
}

// The model is unset first, so the columns are removed while the view has no model.
void clear_view(Gtk::ColumnView& view) {
    gtk_column_view_set_model(view.gobj(), nullptr);
    remove_columns(view.gobj());
}

guint column_count(Gtk::ColumnView& view) {
    return g_list_model_get_n_items(gtk_column_view_get_columns(view.gobj()));
}

void retitle_columns(Gtk::ColumnView& view, const std::vector<std::string>& titles) {
    const auto kept = column_copy(view.gobj());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // at() throws std::out_of_range if `titles` has fewer entries than the view has columns.
        const std::string shown = shown_title(titles.at(i));
        // The title is set only when the decoded text differs from the current one.
        if (shown != gtk_column_view_column_get_title(kept[i]))
            gtk_column_view_column_set_title(kept[i], shown.c_str());
        g_object_unref(kept[i]);
    }
}

GtkOrdering compare_property(const char* property, GObject* a, GObject* b) {
    char* text_a = nullptr;
    char* text_b = nullptr;
    // g_object_get hands back copies of the strings, which are freed below once compared.
    g_object_get(a, property, &text_a, nullptr);
    g_object_get(b, property, &text_b, nullptr);
    // Every row type answers its text properties with a text, "" at least.
    if (text_a == nullptr || text_b == nullptr)
        glib::programming_error(fmt::format("no text property \"{}\" to sort by", property));
    // strcmp compares unsigned bytes; a prefix comes first.
    const int order = std::strcmp(text_a, text_b);
    g_free(text_a);
    g_free(text_b);
    // Maps the sign of strcmp to GtkOrdering: strcmp("10", "9") is negative, so "10" comes first.
    return order < 0 ? GTK_ORDERING_SMALLER : order > 0 ? GTK_ORDERING_LARGER : GTK_ORDERING_EQUAL;
}

Glib::RefPtr<Gtk::Sorter> property_sorter(const std::string& property) {
    GtkCustomSorter* sorter =
        gtk_custom_sorter_new(sort_trampoline, g_strdup(property.c_str()), g_free);
    return Glib::wrap(GTK_SORTER(sorter), false);
}

}  // namespace tvk310_exporter::ui
