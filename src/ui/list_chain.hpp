#pragma once
// The model chain of every list, and the one build step that fills it.
//
// A build puts a new list store of its row type into the view, inside a selection model, a sort
// model on the view's own sorter and an outer selection model; it makes the columns when the view
// has none (for some tables only when there is data) or when forced, with the titles translated
// now. The view gets its model once per build, and columns are replaced while it holds none: a
// column view makes the cells of the rows shown at every model change and for a column inserted
// while a model is set. A table whose rows cannot be selected (the information tables) takes no
// keyboard focus, so Tab passes it. Main thread only.
#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include <glibmm/object.h>
#include <glibmm/refptr.h>
#include <gtkmm/columnview.h>
#include <gtkmm/selectionmodel.h>

#include "glib/row_type.hpp"
#include "ui/cells.hpp"

namespace tvk310_exporter::ui {

// Rows gathered by a table's row rule, put into the store in one step.
using Rows = std::vector<Glib::RefPtr<Glib::Object>>;
using RowRule = std::function<void(Rows&)>;

enum class Selection { Single, None };
// When a build that is not forced makes the columns of a view that has none.
enum class ColumnsWhen { NoColumns, DataAndNoColumns };

// A table (below) as the build step reads it: the store's row type, the selection of the inner
// and the outer selection model, when columns are made, and the columns (title key, property).
struct ListShape {
    struct KeyColumn {
        const char* key;
        const char* property;
    };
    GType row_type;
    Selection fill;
    Selection wrapped;
    ColumnsWhen when;
    std::vector<KeyColumn> columns;
    bool sortable;
};

// A column of the rows whose property table is `Props`.
template <class Props>
struct TableColumn {
    const char* title;  // the key of its translated title
    glib::Prop<Props> property;
};

// One table: rows of `Row` (a row class with its property table `Props` and its GType from
// `get_base_type`), the selection of the inner and of the outer selection model, when a build
// that is not forced makes columns, the columns (each of Row's own properties), and whether they
// sort. What a table leaves out is as an information table has it: no row to select, columns
// made whenever the view has none, no sorting.
template <class Row>
struct Table {
    Selection fill = Selection::None;
    Selection wrapped = Selection::None;
    ColumnsWhen when = ColumnsWhen::NoColumns;
    std::span<const TableColumn<typename Row::Props>> columns;
    bool sortable = false;
};

template <class Row>
ListShape shape_of(const Table<Row>& table) {
    ListShape shape{Row::get_base_type(), table.fill, table.wrapped,
                    table.when,           {},         table.sortable};
    shape.columns.reserve(table.columns.size());
    for (const auto& c : table.columns) shape.columns.push_back({c.title, c.property.name});
    return shape;
}

// With a rule: runs it into `store` and returns a single selection (no selection when
// `no_selection`) over the store. Without one (absent data): the view is left without model and
// columns, and an empty no-selection model is returned. The caller sets the model.
Glib::RefPtr<Gtk::SelectionModel> fill_view(Gtk::ColumnView& view, GListStore* store,
                                            bool no_selection, const RowRule* rule);

// The common build step: store and rows (none without `rule`), columns, sort wrapping, the
// view's model set once. Client cells answer double clicks with `on_pressed` when it is given.
// With `filter`, the first selection model is over a filter model over the store. Counts one
// build of `builder` for count_builds.
void build_list(Gtk::ColumnView& view, const ListShape& shape, const RowRule* rule, bool have_data,
                bool force, const char* builder, const ClientPressed* on_pressed = nullptr,
                GtkFilter* filter = nullptr);

// For tests: how often each builder (by name, "build_auto_view") built `view` or showed it
// other rows from now on, added to `counts`, which outlives the view; null stops the count.
using BuildCounts = std::map<std::string, unsigned>;
void count_builds(Gtk::ColumnView& view, BuildCounts* counts);
// One build by `builder` of a view that is counted.
void count_build(Gtk::ColumnView& view, const char* builder);

}  // namespace tvk310_exporter::ui
