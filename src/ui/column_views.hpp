#pragma once
// The column views of the screens: the shared machinery (models, columns, cells, sorting) and the
// twelve builders that fill one kind of table each.
//
// A builder puts a new list store of its row type into the view, inside a selection model, a sort
// model on the view's own sorter and an outer selection model; it makes the columns when the view
// has none (for some tables only when there is data) or when forced, with the titles translated
// now. The view gets its model once per call, and columns are replaced while it holds none: a
// column view makes the cells of the rows shown at every model change and for a column inserted
// while a model is set. A table whose rows cannot be selected (the information tables) takes no
// keyboard focus, so Tab passes it. Main thread only.
#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <giomm/listmodel.h>
#include <glibmm/object.h>
#include <glibmm/refptr.h>
#include <gtkmm/columnview.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/listitemfactory.h>
#include <gtkmm/selectionmodel.h>
#include <gtkmm/sorter.h>

#include "convert/converted.hpp"
#include "models/autos.hpp"
#include "selection/selection.hpp"

namespace tvk310_exporter::ui {

// (title, property name): the title is shown after character-reference decoding.
using Column = std::pair<std::string, std::string>;
// What a double click on a client row does once the row's label is stored in SELECTED_CLIENT:
// told the row's position in the shown, sorted list and its label text (without markup).
using ClientPressed = std::function<void(std::uint32_t position, const std::string& label)>;
// Rows gathered by a table's row rule, put into the store in one step.
using Rows = std::vector<Glib::RefPtr<Glib::Object>>;
using RowRule = std::function<void(Rows&)>;

// With a rule: runs it into `store` and returns a single selection (no selection when
// `no_selection`) over the store. Without one (absent data): the view is left without model and
// columns, and an empty no-selection model is returned. The caller sets the model.
Glib::RefPtr<Gtk::SelectionModel> fill_view(Gtk::ColumnView& view, GListStore* store,
                                            bool no_selection, const RowRule* rule);

// Replaces the view's columns by one per pair: markup labels bound to the property of `row_type`,
// resizable, not reorderable, the last one expanding; each sortable by its property's bytes when
// `sortable`.
void add_columns(Gtk::ColumnView& view, GType row_type, const std::vector<Column>& columns,
                 bool sortable);
// The same for the client list (GtkStringObject rows, "string"); its cells answer double clicks
// with `on_client_pressed`, each with its own copy of `on_pressed`.
void add_client_columns(Gtk::ColumnView& view, const std::vector<Column>& columns, bool sortable,
                        const ClientPressed& on_pressed);

// Factories: a table cell is made in "setup" and takes its row's text in "bind" (rows never
// change); a client cell is made in "setup", its label bound to the row's property.
Glib::RefPtr<Gtk::ListItemFactory> cell_factory(GType row_type, const std::string& property);
Glib::RefPtr<Gtk::ListItemFactory> client_cell_factory(const std::string& property,
                                                       const ClientPressed& on_pressed);
void setup_cell(GType row_type, const std::string& property, GtkListItem* list_item);
void bind_cell(GType row_type, const std::string& property, GtkListItem* list_item);
void setup_client_cell(const std::string& property, const ClientPressed& on_pressed,
                       GtkListItem* list_item);

// The text properties of `a` and `b` compared byte by byte ("10" before "9", "Z" before "a").
GtkOrdering compare_property(const char* property, GObject* a, GObject* b);
// A custom sorter on compare_property.
Glib::RefPtr<Gtk::Sorter> property_sorter(const std::string& property);

// Code "0" and an empty name.
bool is_single_memory(const models::autos::AutoWrapper& wrapper);
// A copy in which the single-memory auto test (code "0", empty name) has an empty code and the
// name tr("SINGLE_MEMORY").
std::vector<models::autos::AutoWrapper> rename_single_memory(
    const std::vector<models::autos::AutoWrapper>& autos);

// For a column view that is not itself the scrolled child of `scroller` but sits further down in
// its content (the step list below its panels): GTK keeps row widgets for only about 200 rows
// around an anchor that only its own scrolling moves, so rows further down would show blank.
// This moves the anchor to the rows that `scroller` shows whenever it scrolls, resizes or the
// view gets a new model; what shows and where does not change.
void keep_rows_in_view(Gtk::ColumnView& view, Gtk::ScrolledWindow& scroller);

// For tests: how often each table was built since the last call, by builder name
// ("build_auto_view"); the counts start again from nothing.
std::map<std::string, unsigned> take_build_counts();

// The builders. Optional data is a pointer: null is absent. After build_client_view,
// build_auto_view and build_step_view the view's model is a GtkSingleSelection.
void build_client_view(const std::vector<selection::ClientKey>& keys, Gtk::ColumnView& view, bool force,
                       const ClientPressed& on_pressed);
void build_auto_view(const std::vector<models::autos::AutoWrapper>& autos, Gtk::ColumnView& view,
                     bool force);
// The auto list of all of `autos`, of which it shows those whose flag in `shown` is set (one
// flag per auto test): the rows, columns and models of build_auto_view, with a filter model
// between the store and the first selection model. refilter_auto_view then shows other rows of
// the same list without making any again; it does nothing and gives false for a view that this
// builder did not fill last, or for flags of another number.
void build_filtered_auto_view(const std::vector<models::autos::AutoWrapper>& autos,
                              std::vector<bool> shown, Gtk::ColumnView& view, bool force);
bool refilter_auto_view(Gtk::ColumnView& view, std::vector<bool> shown);
// Shows selected, in a list of build_filtered_auto_view, the row of the auto test at `position`
// of its `autos`, or no row at all when there is none or the filter hides it; the filter, later
// builds, the user's clicks and arrow keys (which still move the focus) keep to it.
void show_selected_auto(Gtk::ColumnView& view, std::optional<std::size_t> position);
void build_machine_info_view(const convert::ConvertedAuto& converted, Gtk::ColumnView& view,
                             bool force);
void build_auto_info_view(const convert::ConvertedAuto* converted, Gtk::ColumnView& view,
                          bool force);
void build_environment_view(const convert::ConvertedAuto* converted, Gtk::ColumnView& view,
                            bool force);
void build_environment_changes_view(const std::vector<convert::Parameter>& changes,
                                    Gtk::ColumnView& view, bool force);
void build_step_view(const convert::ConvertedAuto* converted, Gtk::ColumnView& view, bool force);
void build_selected_step_view(bool auto_selected, const convert::Measurement& step,
                              const std::string& id, Gtk::ColumnView& view, bool force);
void build_position_view(const convert::Measurement* step, Gtk::ColumnView& view, bool force);
void build_parameter_view(const convert::Measurement* step, Gtk::ColumnView& view, bool force);
void build_result_view(const convert::Measurement& step, Gtk::ColumnView& view, bool force);
void build_limit_view(const convert::Measurement* step, Gtk::ColumnView& view, bool force);

}  // namespace tvk310_exporter::ui
