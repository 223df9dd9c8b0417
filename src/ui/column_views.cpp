/*
 * Builds and rebuilds GtkColumnView tables from Table descriptions: row type, selection kinds,
 * when columns are made, column keys and whether the columns sort. build makes a new GListStore
 * and fills it through a RowRule in fill_view. It then makes or retitles the columns, wraps the
 * rows in a sort model when the view has a sorter, and sets the model. Cells come from signal
 * factories that read a row's text property once, at bind. Client cells instead follow the row
 * through an expression and answer double clicks. The auto list can be filtered and pinned to one
 * selected row through qdata on the view and its filter, and keep_rows_in_view moves the list's
 * anchor so the rows in view keep their widgets.
 */
#include "ui/column_views.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <span>

#include <fmt/format.h>
#include <gtkmm/gestureclick.h>
#include <gtkmm/stringobject.h>

#include "convert/order.hpp"
#include "glib/auto_details_row.hpp"
#include "glib/environment_row.hpp"
#include "glib/auto_row.hpp"
#include "glib/measurement_limit.hpp"
#include "glib/measurement_result.hpp"
#include "glib/measurement_setting.hpp"
#include "glib/position.hpp"
#include "glib/step_row.hpp"
#include "lang/lookup.hpp"
#include "lang/text.hpp"
#include "log/log.hpp"
#include "ui/auto_generator.hpp"
#include "ui/open_client_row.hpp"

namespace tvk310_exporter::ui {
namespace {

constexpr std::string_view LOG_TARGET = "tvk310_exporter::ui::utils";

// Labels of these properties show their text plain; no table binds one.
bool plain_property(const std::string& property) {
    return property == "INSTRUCTION" || property == "REMARKS" || property == "INSTRUCTION_NAME";
}

// g_list_model_get_item returns a new reference for each column, so every caller must unref each
// entry, as remove_columns and the retitling loop in build do.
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
    for (GtkColumnViewColumn* column : column_copy(view)) {
        gtk_column_view_remove_column(view, column);
        // Drops the reference column_copy took; the view dropped its own in remove_column.
        g_object_unref(column);
    }
}

// Titles come from tr and decode; one that does not is shown as it stands.
std::string shown_title(const std::string& title) {
    return lang::decode_character_references(title).value_or(title);
}

guint column_count(GtkColumnView* view) {
    return g_list_model_get_n_items(gtk_column_view_get_columns(view));
}

// Removes every existing column first, so calling this again replaces the columns rather than
// adding to them. Reordering by drag is turned off.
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
        GtkColumnViewColumn* column =
            gtk_column_view_column_new(shown.c_str(), factory->gobj_copy());
        if (sortable) {
            log::get(LOG_TARGET)->trace("Implementing custom sorter for {}!", title);
            // The column's sorter is what the view's own sorter uses when its header is clicked;
            // it compares the property's text byte by byte.
            gtk_column_view_column_set_sorter(column, property_sorter(property)->gobj());
        }
        gtk_column_view_column_set_resizable(column, TRUE);
        // Only the last column takes extra width: with the eight auto columns, index 7 expands.
        gtk_column_view_column_set_expand(column, i + 1 == columns.size());
        gtk_column_view_insert_column(v, static_cast<guint>(i), column);
        // The view holds the column after insertion, so the reference from
        // gtk_column_view_column_new is dropped.
        g_object_unref(column);
    }
}

// The user data is the property name that property_sorter duplicated and the custom sorter frees.
gint sort_trampoline(gconstpointer a, gconstpointer b, gpointer property) {
    return compare_property(static_cast<const char*>(property), G_OBJECT(const_cast<gpointer>(a)),
                            G_OBJECT(const_cast<gpointer>(b)));
}

// Each property expression takes ownership of its inner expression and gtk_expression_bind takes
// the outer one, so nothing is unreffed here. Unlike bind_cell, the label follows the list item's
// item as it changes.
void bind_label(GtkWidget* label, GtkListItem* list_item, GType row_type, const char* property) {
    GtkExpression* item = gtk_property_expression_new(
        GTK_TYPE_LIST_ITEM, gtk_constant_expression_new(GTK_TYPE_LIST_ITEM, list_item), "item");
    GtkExpression* text = gtk_property_expression_new(row_type, item, property);
    gtk_expression_bind(text, label, "label", label);  // the label keeps the watch
}

// The label is middle-ellipsized and start-aligned, and parses markup only when `markup` is true.
GtkWidget* cell_label(bool markup) {
    GtkWidget* label = gtk_label_new(nullptr);
    gtk_label_set_use_markup(GTK_LABEL(label), markup);
    gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_MIDDLE);
    gtk_widget_set_halign(label, GTK_ALIGN_START);
    return label;
}

// Single gives a GtkSingleSelection and None a GtkNoSelection (see selection_over).
enum class Selection { Single, None };
// With NoColumns, columns are made once the view has none, even without data. With
// DataAndNoColumns, data must also be present, so an empty table stays without a header.
enum class ColumnsWhen { NoColumns, DataAndNoColumns };

struct KeyColumn {
    const char* key;
    const char* property;
};

// row_type is called for the store's item type. fill is the selection kind of the first model,
// over the store. wrapped is the kind of the selection laid over the sorted rows. sortable gives
// each column a property sorter.
struct Table {
    GType (*row_type)();
    Selection fill;
    Selection wrapped;
    ColumnsWhen when;
    std::span<const KeyColumn> columns;
    bool sortable;
};

// key is translated with tr to make the title; property names the text property each cell reads,
// and "string" is GtkStringObject's.
constexpr KeyColumn CLIENT_COLUMNS[] = {{"CLIENT", "string"}};
constexpr KeyColumn AUTO_COLUMNS[] = {
    {"DEVICE_CODE", "machinecode"}, {"MACHINE_NAME", "machinename"}, {"SITE_CODE", "sitecode"},
    {"SITE_NAME", "sitename"},      {"LOCATION", "location"},        {"MEMORY_CODE", "code"},
    {"MEMORY_NAME", "name"},        {"TODO_PASS_FAIL", "counts"},
};
constexpr KeyColumn NAME_VALUE_COLUMNS[] = {{"COLUMN_NAME", "name"}, {"VALUE", "value"}};
constexpr KeyColumn STEP_COLUMNS[] = {
    {"ID", "id"},
    {"STANDARD", "standard"},
    {"FUNCTION", "function"},
    {"STATUS", "status"},
    {"TIMESTAMP", "measurementTimestamp"},
};
constexpr KeyColumn POSITION_COLUMNS[] = {
    {"MAIN_PANEL", "mainPanel"},
    {"SUB_PANEL", "subPanel"},
    {"CONTROL_PANEL", "controlPanel"},
    {"TEST_POINT", "testPoint"},
};
constexpr KeyColumn RESULT_COLUMNS[] = {{"COLUMN_NAME", "name"}, {"RESULT", "result"}};

GType string_object_type() { return GTK_TYPE_STRING_OBJECT; }

using S = Selection;
using W = ColumnsWhen;
// Only the client and auto tables are sortable, and only they, the step table and the selected
// step table (for its first model) have rows that can be selected.
const Table CLIENT_TABLE{string_object_type, S::Single,      S::Single,
                         W::NoColumns,       CLIENT_COLUMNS, true};
const Table AUTO_TABLE{
    glib::register_auto_row_type, S::Single, S::Single, W::NoColumns, AUTO_COLUMNS, true};
const Table MACHINE_INFO_TABLE{glib::register_auto_details_row_type,
                               S::None,
                               S::None,
                               W::NoColumns,
                               NAME_VALUE_COLUMNS,
                               false};
const Table AUTO_INFO_TABLE{glib::register_auto_details_row_type,
                            S::None,
                            S::None,
                            W::DataAndNoColumns,
                            NAME_VALUE_COLUMNS,
                            false};
const Table ENVIRONMENT_TABLE{glib::register_environment_row_type,
                              S::None,
                              S::None,
                              W::DataAndNoColumns,
                              NAME_VALUE_COLUMNS,
                              false};
const Table ENVIRONMENT_CHANGES_TABLE{
    glib::register_environment_row_type, S::None, S::None, W::NoColumns, NAME_VALUE_COLUMNS, false};
const Table STEP_TABLE{glib::register_step_row_type, S::Single,    S::Single,
                       W::DataAndNoColumns,          STEP_COLUMNS, false};
// Its column rule asks whether an auto test is selected, passed in place of the data.
const Table SELECTED_STEP_TABLE{glib::register_step_row_type, S::Single,    S::None,
                                W::DataAndNoColumns,          STEP_COLUMNS, false};
const Table POSITION_TABLE{glib::register_position_row_type,
                           S::None,
                           S::None,
                           W::DataAndNoColumns,
                           POSITION_COLUMNS,
                           false};
const Table PARAMETER_TABLE{glib::register_measurement_setting_row_type,
                            S::None,
                            S::None,
                            W::DataAndNoColumns,
                            NAME_VALUE_COLUMNS,
                            false};
const Table RESULT_TABLE{glib::register_measurement_result_row_type,
                         S::None,
                         S::None,
                         W::NoColumns,
                         RESULT_COLUMNS,
                         false};
const Table LIMIT_TABLE{glib::register_measurement_limit_row_type,
                        S::None,
                        S::None,
                        W::NoColumns,
                        NAME_VALUE_COLUMNS,
                        false};

// Takes over the caller's reference to `model` and returns a new selection model owned by the
// caller.
GtkSelectionModel* selection_over(Selection kind, GListModel* model /* transfer full */) {
    if (kind == Selection::Single) return GTK_SELECTION_MODEL(gtk_single_selection_new(model));
    return GTK_SELECTION_MODEL(gtk_no_selection_new(model));
}

// Auto rows carry their position as 1-based qdata under this quark, so 0 (no data) means no
// position.
GQuark row_position_quark() { return g_quark_from_static_string("tvk-row-position"); }

// The counts live in a function-local static and are keyed by the name of the builder that ran.
std::map<std::string, unsigned>& build_counts() {
    static std::map<std::string, unsigned> counts;
    return counts;
}

// The common steps: store and rows, columns, sort wrapping, and the view's model set once.
// `builder` is the name of the builder that calls (g++ fills it in).
// With `filter`, the first selection model is over a filter model over the store.
void build(Gtk::ColumnView& view, const Table& table, const RowRule* rule, bool have_data,
           bool force, const ClientPressed* on_pressed = nullptr, GtkFilter* filter = nullptr,
           const char* builder = __builtin_FUNCTION()) {
    // builder defaults to the calling function's name, so build_step_view, for example, is counted
    // under "build_step_view".
    ++build_counts()[builder];
    GtkColumnView* v = view.gobj();
    // Only a table whose rows can be chosen is a Tab stop: Tab went through every row of the
    // information tables before it reached the step list. Their text shows as before.
    gtk_widget_set_can_focus(GTK_WIDGET(v), table.wrapped == Selection::Single);
    // A new store for each build, typed by table.row_type(), so the old rows go away with the old
    // model.
    GListStore* store = g_list_store_new(table.row_type());
    // With a null rule, fill_view also empties the view's model and columns and forces no
    // selection.
    Glib::RefPtr<Gtk::SelectionModel> first =
        fill_view(view, store, table.fill == Selection::None, rule);
    // The filter model takes new references to the store and the filter, and replacing `first`
    // releases the unfiltered selection fill_view made.
    if (filter) {
        auto* filtered = gtk_filter_list_model_new(G_LIST_MODEL(g_object_ref(store)),
                                                   GTK_FILTER(g_object_ref(filter)));
        first = Glib::wrap(selection_over(table.fill, G_LIST_MODEL(filtered)), false);
    }
    // The selection models now hold the store, so the local reference is dropped.
    g_object_unref(store);
    // force always remakes the columns. For example, AUTO_INFO_TABLE with no data and no columns
    // makes none, while ENVIRONMENT_CHANGES_TABLE makes them as soon as the view has none.
    const bool make =
        force || (column_count(v) == 0 && (table.when == ColumnsWhen::NoColumns || have_data));
    if (make) {
        // The model is unset before the columns are replaced, so the old rows are not laid out
        // against half-built columns.
        gtk_column_view_set_model(v, nullptr);
        std::vector<Column> columns;
        columns.reserve(table.columns.size());
        for (const auto& c : table.columns) columns.emplace_back(lang::tr(c.key), c.property);
        if (on_pressed)
            add_client_columns(view, columns, table.sortable, *on_pressed);
        else
            add_columns(view, table.row_type(), columns, table.sortable);
    } else if (column_count(v) == table.columns.size()) {
        // Kept columns still take the current language's titles.
        const auto kept = column_copy(v);
        // Retitles by position: column i takes the translation of table.columns[i].key. Each
        // copied column is unreffed.
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const std::string shown = shown_title(lang::tr(table.columns[i].key));
            if (shown != gtk_column_view_column_get_title(kept[i]))
                gtk_column_view_column_set_title(kept[i], shown.c_str());
            g_object_unref(kept[i]);
        }
    }
    // A reference of our own, because gtk_sort_list_model_new and selection_over each take over
    // the model they are given, and `model` is unreffed at the end either way.
    GListModel* model = G_LIST_MODEL(g_object_ref(first->gobj()));
    // When the view offers a sorter, the view shows a selection of kind table.wrapped over a sort
    // model; `first` then only feeds that sort model.
    if (GtkSorter* sorter = gtk_column_view_get_sorter(v)) {
        model = G_LIST_MODEL(gtk_sort_list_model_new(model, GTK_SORTER(g_object_ref(sorter))));
        model = G_LIST_MODEL(selection_over(table.wrapped, model));
    }
    // The view takes its own reference, so the local one is released next.
    gtk_column_view_set_model(v, GTK_SELECTION_MODEL(model));
    g_object_unref(model);
}

// Upcasts each typed RefPtr into the generic Rows, reserving once for the whole batch.
template <class T>
void append_all(Rows& rows, const std::vector<Glib::RefPtr<T>>& made) {
    rows.reserve(rows.size() + made.size());
    for (const auto& row : made) rows.push_back(row);
}

}  // namespace

// Returns the counts so far and leaves an empty map, so each call reports only the builds since
// the previous one.
std::map<std::string, unsigned> take_build_counts() { return std::exchange(build_counts(), {}); }

// The returned selection holds a new reference to the store, taken by Glib::wrap without another
// ref. With a rule, all rows go in through one splice, so the model reports a single change.
Glib::RefPtr<Gtk::SelectionModel> fill_view(Gtk::ColumnView& view, GListStore* store,
                                            bool no_selection, const RowRule* rule) {
    if (rule == nullptr) {
        gtk_column_view_set_model(view.gobj(), nullptr);
        remove_columns(view.gobj());
        no_selection = true;
    } else {
        Rows rows;
        (*rule)(rows);
        std::vector<gpointer> items;
        items.reserve(rows.size());
        for (const auto& row : rows) items.push_back(row->gobj());
        // The store adds its own references, so the Rows vector may release its own when it goes
        // out of scope.
        g_list_store_splice(store, 0, 0, items.data(), static_cast<guint>(items.size()));
    }
    auto* model = G_LIST_MODEL(g_object_ref(store));
    return Glib::wrap(selection_over(no_selection ? Selection::None : Selection::Single, model),
                      false);
}

void add_columns(Gtk::ColumnView& view, GType row_type, const std::vector<Column>& columns,
                 bool sortable) {
    make_columns(view, columns, sortable, [row_type](const std::string& property) {
        return cell_factory(row_type, property);
    });
}

void add_client_columns(Gtk::ColumnView& view, const std::vector<Column>& columns, bool sortable,
                        const ClientPressed& on_pressed) {
    // on_pressed is captured by reference but copied into the factory's data by
    // client_cell_factory, so it need only live while make_columns runs.
    make_columns(view, columns, sortable, [&on_pressed](const std::string& property) {
        return client_cell_factory(property, on_pressed);
    });
}

namespace {
// Per-factory data, copied into the factory and shared by its setup and bind handlers.
struct CellData {
    GType row_type;
    std::string property;
};
struct ClientCellData {
    std::string property;
    ClientPressed on_pressed;
};
}  // namespace

namespace {
// A signal factory whose "setup" calls `setup(data, list_item)` and, with `bind`, whose "bind"
// calls `bind(data, list_item)`; the factory owns `data`.
template <class Data>
Glib::RefPtr<Gtk::ListItemFactory> setup_factory(Data* data,
                                                 void (*setup)(const Data&, GtkListItem*),
                                                 void (*bind)(const Data&, GtkListItem*) = nullptr) {
    using Step = void (*)(const Data&, GtkListItem*);
    // Each connected handler holds a shared_ptr copy, so the data lives until the last handler's
    // destroy notify runs.
    struct Closure {
        std::shared_ptr<Data> data;
        Step step;
    };
    GtkListItemFactory* factory = gtk_signal_list_item_factory_new();
    // Takes ownership of the raw `data`; with no bind step, only "setup" is connected.
    const std::shared_ptr<Data> owned(data);
    auto connect = [&](const char* signal, Step step) {
        g_signal_connect_data(
            factory, signal,
            G_CALLBACK(+[](GtkSignalListItemFactory*, GtkListItem* item, gpointer closure) {
                auto* c = static_cast<Closure*>(closure);
                c->step(*c->data, item);
            }),
            new Closure{owned, step},
            +[](gpointer closure, GClosure*) { delete static_cast<Closure*>(closure); },
            static_cast<GConnectFlags>(0));
    };
    connect("setup", setup);
    if (bind) connect("bind", bind);
    // Glib::wrap with false adopts the factory's creation reference.
    return Glib::wrap(factory, false);
}
}  // namespace

Glib::RefPtr<Gtk::ListItemFactory> cell_factory(GType row_type, const std::string& property) {
    return setup_factory<CellData>(
        new CellData{row_type, property},
        [](const CellData& d, GtkListItem* item) { setup_cell(d.row_type, d.property, item); },
        [](const CellData& d, GtkListItem* item) { bind_cell(d.row_type, d.property, item); });
}

Glib::RefPtr<Gtk::ListItemFactory> client_cell_factory(const std::string& property,
                                                       const ClientPressed& on_pressed) {
    // No bind step: the client label follows its row through the expression set up in
    // setup_client_cell.
    return setup_factory<ClientCellData>(new ClientCellData{property, on_pressed},
                                         [](const ClientCellData& d, GtkListItem* item) {
                                             setup_client_cell(d.property, d.on_pressed, item);
                                         });
}

void setup_cell(GType, const std::string& property, GtkListItem* list_item) {
    // Every property but the three plain ones gets a markup label.
    gtk_list_item_set_child(list_item, cell_label(!plain_property(property)));
}

void bind_cell(GType row_type, const std::string& property, GtkListItem* list_item) {
    // A row is filled once and never changes: its text is taken when it is bound, and no watch
    // on the row is made (and torn down) per cell.
    char* text = nullptr;
    // A missing item or a row of another type leaves text null, and the label shows "".
    if (gpointer row = gtk_list_item_get_item(list_item);
        row != nullptr && G_TYPE_CHECK_INSTANCE_TYPE(row, row_type))
        g_object_get(row, property.c_str(), &text, nullptr);
    // g_object_get returned a copy of the string, which is freed next; g_free accepts null.
    gtk_label_set_label(GTK_LABEL(gtk_list_item_get_child(list_item)), text ? text : "");
    g_free(text);
}

// The box and label both expand, so the click gesture on the box covers the whole cell. The
// handler copies on_pressed and keeps a raw pointer to the gesture, which the box owns.
void setup_client_cell(const std::string& property, const ClientPressed& on_pressed,
                       GtkListItem* list_item) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget* label = cell_label(true);
    gtk_widget_set_hexpand(label, TRUE);
    gtk_widget_set_vexpand(label, TRUE);
    // Through gtkmm's signal, so that an exception (a send to a screen that is gone) reaches the
    // application's exception handler rather than unwinding through GTK.
    Glib::RefPtr<Gtk::GestureClick> gesture = Gtk::GestureClick::create();
    gesture->signal_pressed().connect(
        [g = gesture.get(), list_item, on_pressed](int n_press, double x, double y) {
            on_client_pressed(*g, n_press, x, y, list_item, on_pressed);
        });
    // gtk_widget_add_controller takes the reference gobj_copy made; when the local RefPtr goes,
    // the box remains the owner.
    gtk_widget_add_controller(box, GTK_EVENT_CONTROLLER(gesture->gobj_copy()));
    gtk_box_append(GTK_BOX(box), label);
    gtk_list_item_set_child(list_item, box);
    bind_label(label, list_item, GTK_TYPE_STRING_OBJECT, property.c_str());
}

// Both texts are fetched before the check, and a null one is reported as a programming error.
GtkOrdering compare_property(const char* property, GObject* a, GObject* b) {
    char* text_a = nullptr;
    char* text_b = nullptr;
    g_object_get(a, property, &text_a, nullptr);
    g_object_get(b, property, &text_b, nullptr);
    // Every row type answers its text properties with a text, "" at least.
    if (text_a == nullptr || text_b == nullptr)
        glib::programming_error(fmt::format("no text property \"{}\" to sort by", property));
    // strcmp compares unsigned bytes; a prefix comes first.
    const int order = std::strcmp(text_a, text_b);
    g_free(text_a);
    g_free(text_b);
    return order < 0 ? GTK_ORDERING_SMALLER : order > 0 ? GTK_ORDERING_LARGER : GTK_ORDERING_EQUAL;
}

Glib::RefPtr<Gtk::Sorter> property_sorter(const std::string& property) {
    GtkCustomSorter* sorter =
        gtk_custom_sorter_new(sort_trampoline, g_strdup(property.c_str()), g_free);
    return Glib::wrap(GTK_SORTER(sorter), false);
}

namespace {

// GTK keeps widgets for this many rows around a list's anchor, with two more on either side.
constexpr double ROWS_KEPT = 200;
constexpr double ROWS_EXTRA = 2;

// Per-view scroll state, kept as qdata by keep_rows_in_view. first and last are row indices as
// doubles.
struct RowsInView {
    GtkScrolledWindow* scroller;
    double row_height = 0;  // as last seen; the rows are of one height
    // The rows that have widgets since the last move, as far as it can be told; none at first.
    double first = 0, last = -1;
    guint pending = 0;  // the idle source of a move to come
};

// Every caller dereferences the result, so the view must have been set up with keep_rows_in_view.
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
    // Returns without moving when there are no rows, when the list or the scrolled content is
    // missing or unmapped, or when the list's place in the content cannot be computed.
    if (rows == 0 || list == nullptr || content == nullptr || !gtk_widget_get_mapped(list) ||
        !gtk_widget_compute_point(list, content, &origin, &at))
        return;
    // Row height is the list's height divided by its rows: 3000 pixels over 100 rows gives 30. A
    // fresh list is not laid out yet, so it keeps the last seen height.
    if (!fresh && gtk_widget_get_height(list) > 0)
        keep.row_height = static_cast<double>(gtk_widget_get_height(list)) / rows;
    if (keep.row_height <= 0) return;
    // The rows in view, from the list's place in the scrolled content, which scrolling leaves
    // as it is.
    GtkAdjustment* scrolled = gtk_scrolled_window_get_vadjustment(keep.scroller);
    // Example: scroll value 900, list at y 30 and rows of 30 pixels give top 870 and first 29.
    // With a 600-pixel page, last is 1470 / 30 = 49. Both are clamped to 0 through rows - 1.
    const double top = gtk_adjustment_get_value(scrolled) - at.y;
    const double end = rows - 1.0;
    const double first = std::clamp(top / keep.row_height, 0.0, end);
    const double last = std::clamp(
        (top + gtk_adjustment_get_page_size(scrolled)) / keep.row_height, 0.0, end);
    // Nothing to do while the rows in view lie inside the range whose widgets were last kept.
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

// The state is freed with the view through the qdata destroy notify.
void keep_rows_in_view(Gtk::ColumnView& view, Gtk::ScrolledWindow& scroller) {
    g_object_set_data_full(G_OBJECT(view.gobj()), "tvk-rows-in-view",
                           new RowsInView{scroller.gobj()},
                           [](gpointer keep) { delete static_cast<RowsInView*>(keep); });
    // Scrolling and resizing happen in layout too, where moving the list's anchor is not to be
    // done: the move waits for the main loop, which runs it before the next frame unless the
    // call came from that frame's layout.
    auto later = +[](GtkColumnView* v) {
        RowsInView& keep = *rows_in_view(v);
        // A move already waits, so further scroll and resize signals before it runs are merged
        // into it.
        if (keep.pending != 0) return;
        // The idle source holds a reference to the view so it outlives the callback, and it clears
        // pending before the move so a later signal can queue another.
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
    // Swapped, so `later` receives the view. g_signal_connect_object disconnects the handlers when
    // the view is finalized.
    for (const char* signal : {"value-changed", "changed"})  // the handlers end with the view
        g_signal_connect_object(scrolled, signal, G_CALLBACK(later), view.gobj(),
                                G_CONNECT_SWAPPED);
    g_signal_connect(view.gobj(), "notify::model",
                     G_CALLBACK(+[](GtkColumnView* v, GParamSpec*, gpointer) {
                         // A new list has widgets for its first rows only.
                         rows_in_view(v)->first = 0;
                         // ROWS_KEPT - 3 (197) stands for the first rows a new list has widgets
                         // for, and the move is reckoned with fresh set.
                         rows_in_view(v)->last = ROWS_KEPT - 3;
                         show_rows_in_view(v, true);
                     }),
                     nullptr);
}

// A test with code "0" and an empty name counts as a single memory.
bool is_single_memory(const models::autos::AutoWrapper& wrapper) {
    return wrapper.auto_.code == "0" && wrapper.auto_.name.empty();
}

// Copies the whole list, clearing the code and putting the translated SINGLE_MEMORY in place of
// the name on each single memory.
std::vector<models::autos::AutoWrapper> rename_single_memory(
    const std::vector<models::autos::AutoWrapper>& autos) {
    std::vector<models::autos::AutoWrapper> out = autos;
    for (auto& wrapper : out) {
        if (is_single_memory(wrapper)) {
            wrapper.auto_.code.clear();
            wrapper.auto_.name = lang::tr("SINGLE_MEMORY");
        }
    }
    return out;
}

void build_client_view(const std::vector<selection::ClientKey>& keys, Gtk::ColumnView& view, bool force,
                       const ClientPressed& on_pressed) {
    // The rule is run inside build, so capturing keys by reference is enough. Escaping keeps a
    // label with markup characters shown as typed.
    const RowRule rule = [&keys](Rows& rows) {
        rows.reserve(keys.size());
        // Labels are shown as written; their text without markup is the label again.
        for (const auto& key : keys)
            rows.push_back(Gtk::StringObject::create(lang::escape_markup(key.label)));
    };
    build(view, CLIENT_TABLE, &rule, true, force, &on_pressed);
}

namespace {

// The auto list's rows; each `numbered` row knows its position in `autos`, for the filter.
RowRule auto_rows(const std::vector<models::autos::AutoWrapper>& autos, bool numbered) {
    // autos is captured by reference, so the RowRule must run while autos lives; each builder
    // passes it straight to build.
    return [&autos, numbered](Rows& rows) {
        rows.reserve(autos.size());
        // rename_single_memory one test at a time: only a renamed one is copied, steps and all.
        for (const auto& wrapper : autos) {
            if (is_single_memory(wrapper))
                rows.push_back(
                    glib::AutoRowObject::from_wrapper(rename_single_memory({wrapper}).front()));
            else
                rows.push_back(glib::AutoRowObject::from_wrapper(wrapper));
            // rows.size() after the push makes positions 1-based: the first row gets 1, leaving 0
            // for no position.
            if (numbered)
                g_object_set_qdata(rows.back()->gobj(), row_position_quark(),
                                   GSIZE_TO_POINTER(rows.size()));
        }
    };
}

// Which of the auto list's rows show, held by its filter; the view holds the filter.
struct AutoFilter {
    // shown[i] tells whether the row at 1-based position i + 1 shows.
    std::vector<bool> shown;
};

GQuark auto_filter_quark() { return g_quark_from_static_string("tvk-auto-filter"); }
GQuark filter_state_quark() { return g_quark_from_static_string("tvk-auto-filter-state"); }

// With shown {true, false}, position 2 reads shown[1] and is hidden. Position 0 (no qdata) and
// positions past the end are hidden too.
gboolean row_shown(gpointer row, gpointer state) {
    const auto& shown = static_cast<AutoFilter*>(state)->shown;
    const std::size_t position =
        GPOINTER_TO_SIZE(g_object_get_qdata(G_OBJECT(row), row_position_quark()));
    return position > 0 && position <= shown.size() && shown[position - 1];
}

}  // namespace

void build_auto_view(const std::vector<models::autos::AutoWrapper>& autos, Gtk::ColumnView& view,
                     bool force) {
    // Setting null runs the destroy notify of any filter a filtered build left, and makes
    // refilter_auto_view answer false for this unfiltered view.
    g_object_set_qdata(G_OBJECT(view.gobj()), auto_filter_quark(), nullptr);
    const RowRule rule = auto_rows(autos, false);
    build(view, AUTO_TABLE, &rule, true, force);
}

namespace {

GQuark shown_auto_quark() { return g_quark_from_static_string("tvk-shown-auto"); }

// Selects the row of the auto test that show_selected_auto named, or none when it is hidden.
void apply_shown_auto(GtkColumnView* view) {
    // Scans the shown rows, which are filtered and possibly sorted, for the one whose position
    // qdata equals the wanted value. A wanted value of 0 scans nothing and unselects.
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
    // Setting only on a change keeps the selection-changed handler that calls this from running
    // again.
    if (gtk_single_selection_get_selected(single) != found)
        gtk_single_selection_set_selected(single, found);
}

// The highlighted row is the one an export takes: neither a click, nor the arrow keys, nor a
// filter that hides the selected row may highlight another.
void pin_selection(Gtk::ColumnView& view) {
    GtkSelectionModel* model = gtk_column_view_get_model(view.gobj());
    if (model == nullptr || !GTK_IS_SINGLE_SELECTION(model)) return;
    // Without autoselect and with unselect allowed, GTK_INVALID_LIST_POSITION holds while the
    // shown auto is hidden.
    gtk_single_selection_set_autoselect(GTK_SINGLE_SELECTION(model), FALSE);
    gtk_single_selection_set_can_unselect(GTK_SINGLE_SELECTION(model), TRUE);
    // Any selection change by click or keys is answered by putting back the shown auto's row; the
    // handler ends with the view.
    g_signal_connect_object(model, "selection-changed",
                            G_CALLBACK(+[](GtkSelectionModel*, guint, guint, gpointer view) {
                                apply_shown_auto(GTK_COLUMN_VIEW(view));
                            }),
                            view.gobj(), GConnectFlags(0));
    apply_shown_auto(view.gobj());
}

}  // namespace

void build_filtered_auto_view(const std::vector<models::autos::AutoWrapper>& autos,
                              std::vector<bool> shown, Gtk::ColumnView& view, bool force) {
    // The filter's destroy notify owns the state. The same pointer is also stored on the filter
    // without a notify, so refilter_auto_view can reach it.
    auto* state = new AutoFilter{std::move(shown)};
    GtkCustomFilter* filter = gtk_custom_filter_new(
        row_shown, state, [](gpointer s) { delete static_cast<AutoFilter*>(s); });
    g_object_set_qdata(G_OBJECT(filter), filter_state_quark(), state);
    const RowRule rule = auto_rows(autos, true);
    // build takes its own reference to the filter, and the view's qdata keeps the creation
    // reference until it is replaced or the view is finalized.
    build(view, AUTO_TABLE, &rule, true, force, nullptr, GTK_FILTER(filter));
    g_object_set_qdata_full(G_OBJECT(view.gobj()), auto_filter_quark(), filter, g_object_unref);
    // Runs after build, because build sets the model it works on.
    pin_selection(view);
}

void show_selected_auto(Gtk::ColumnView& view, std::optional<std::size_t> position) {
    // Stores position + 1, so position 0 is stored as 1 and nullopt as 0, which selects nothing.
    g_object_set_qdata(G_OBJECT(view.gobj()), shown_auto_quark(),
                       GSIZE_TO_POINTER(position ? *position + 1 : 0));
    apply_shown_auto(view.gobj());
}

// Answers false when the view was not built filtered or the count of rows differs, so the caller
// must rebuild the view instead.
bool refilter_auto_view(Gtk::ColumnView& view, std::vector<bool> shown) {
    auto* filter =
        static_cast<GtkFilter*>(g_object_get_qdata(G_OBJECT(view.gobj()), auto_filter_quark()));
    if (filter == nullptr) return false;
    auto* state =
        static_cast<AutoFilter*>(g_object_get_qdata(G_OBJECT(filter), filter_state_quark()));
    if (state->shown.size() != shown.size()) return false;
    ++build_counts()["refilter_auto_view"];
    state->shown = std::move(shown);
    // The filter model tells the views only which rows came or went; the others stay as they are.
    gtk_filter_changed(filter, GTK_FILTER_CHANGE_DIFFERENT);
    return true;
}

void build_machine_info_view(const convert::ConvertedAuto& converted, Gtk::ColumnView& view,
                             bool force) {
    const RowRule rule = [&converted](Rows& rows) {
        // The rule is passed only when machine_info holds a value, so the dereference runs only
        // then.
        append_all(rows, machine_info_pairs(*converted.machine_info));
    };
    const bool present = converted.machine_info.has_value();
    build(view, MACHINE_INFO_TABLE, present ? &rule : nullptr, present, force);
}

void build_auto_info_view(const convert::ConvertedAuto* converted, Gtk::ColumnView& view,
                          bool force) {
    const RowRule rule = [converted](Rows& rows) { append_all(rows, auto_info_pairs(*converted)); };
    // A null converted passes a null rule, which empties the view and removes its columns.
    build(view, AUTO_INFO_TABLE, converted ? &rule : nullptr, converted != nullptr, force);
}

void build_environment_view(const convert::ConvertedAuto* converted, Gtk::ColumnView& view,
                            bool force) {
    const RowRule rule = [converted](Rows& rows) {
        append_all(rows, auto_environment_rows(*converted));
    };
    build(view, ENVIRONMENT_TABLE, converted ? &rule : nullptr, converted != nullptr, force);
}

void build_environment_changes_view(const std::vector<convert::Parameter>& changes,
                                    Gtk::ColumnView& view, bool force) {
    const RowRule rule = [&changes](Rows& rows) { append_all(rows, environment_rows(changes)); };
    build(view, ENVIRONMENT_CHANGES_TABLE, &rule, true, force);
}

void build_step_view(const convert::ConvertedAuto* converted, Gtk::ColumnView& view, bool force) {
    const RowRule rule = [converted](Rows& rows) { append_all(rows, auto_step_rows(*converted)); };
    build(view, STEP_TABLE, converted ? &rule : nullptr, converted != nullptr, force);
}

void build_selected_step_view(bool auto_selected, const convert::Measurement& step,
                              const std::string& id, Gtk::ColumnView& view, bool force) {
    // Captures by reference; build runs the rule before this function returns.
    const RowRule rule = [&](Rows& rows) {
        rows.push_back(glib::StepRowObject::from_measurement(id, step));
    };
    // have_data is whether an auto test is selected, as the table's column rule expects.
    build(view, SELECTED_STEP_TABLE, &rule, auto_selected, force);
}

void build_position_view(const convert::Measurement* step, Gtk::ColumnView& view, bool force) {
    const RowRule rule = [step](Rows& rows) {
        const auto& p = step->position;
        rows.push_back(glib::PositionRowObject::create(p.main_panel, p.sub_panel, p.control_panel,
                                                       p.test_point));
    };
    build(view, POSITION_TABLE, step ? &rule : nullptr, step != nullptr, force);
}

void build_parameter_view(const convert::Measurement* step, Gtk::ColumnView& view, bool force) {
    const RowRule rule = [step](Rows& rows) {
        for (const auto& p : step->parameters)
            rows.push_back(glib::MeasurementSettingRowObject::create(p.name, p.value, p.colour));
    };
    build(view, PARAMETER_TABLE, step ? &rule : nullptr, step != nullptr, force);
}

void build_result_view(const convert::Measurement& step, Gtk::ColumnView& view, bool force) {
    // Each measure is paired with the step's raw name, which the result rows take as their
    // function.
    std::vector<std::pair<convert::Measure, std::string>> pairs;
    pairs.reserve(step.results.size());
    for (const auto& measure : step.results) pairs.emplace_back(measure, step.raw_name);
    // Steps with no entry in RESULT_ORDER keep the order of step.results.
    if (const auto order = convert::RESULT_ORDER.find(step.raw_name))
        convert::sort_by_order(*order, pairs, [](const auto& pair) -> const std::string& {
            return pair.first.raw_name;
        });
    const RowRule rule = [&pairs](Rows& rows) {
        for (const auto& [measure, function] : pairs) {
            // Overall and main measures get no result row.
            if (measure.is_overall || measure.is_main) continue;
            rows.push_back(glib::MeasurementResultRowObject::create(function, measure));
        }
    };
    build(view, RESULT_TABLE, &rule, true, force);
}

void build_limit_view(const convert::Measurement* step, Gtk::ColumnView& view, bool force) {
    const RowRule rule = [step](Rows& rows) {
        const std::vector<convert::Limit> limits = step->limits;
        for (const auto& limit : limits)
            rows.push_back(glib::MeasurementLimitRowObject::create(limit));
    };
    build(view, LIMIT_TABLE, step ? &rule : nullptr, step != nullptr, force);
}

}  // namespace tvk310_exporter::ui
