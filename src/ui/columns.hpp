#pragma once
// The columns of a view: titled, resizable, not reorderable, the last one expanding, each with
// its own cells and, where the table sorts, a sorter on its property's bytes. Main thread only.
#include <gtk/gtk.h>

#include <string>
#include <utility>
#include <vector>

#include <glibmm/refptr.h>
#include <gtkmm/columnview.h>
#include <gtkmm/sorter.h>

#include "ui/cells.hpp"

namespace tvk310_exporter::ui {

// (title, property name): the title is shown after character-reference decoding.
using Column = std::pair<std::string, std::string>;

// Replaces the view's columns by one per pair, with LabelFactory cells of the property of
// `row_type`; each sortable by its property's bytes when `sortable`.
void add_columns(Gtk::ColumnView& view, GType row_type, const std::vector<Column>& columns,
                 bool sortable);
// The same for the client list, with ClientCellFactory cells.
void add_client_columns(Gtk::ColumnView& view, const std::vector<Column>& columns, bool sortable,
                        const ClientPressed& on_pressed);

// Takes the view's model and columns away.
void clear_view(Gtk::ColumnView& view);
guint column_count(Gtk::ColumnView& view);
// Gives the view's columns these titles (decoded) where they differ; `titles` holds one per
// column.
void retitle_columns(Gtk::ColumnView& view, const std::vector<std::string>& titles);

// The text properties of `a` and `b` compared byte by byte ("10" before "9", "Z" before "a").
GtkOrdering compare_property(const char* property, GObject* a, GObject* b);
// A custom sorter on compare_property.
Glib::RefPtr<Gtk::Sorter> property_sorter(const std::string& property);

}  // namespace tvk310_exporter::ui
