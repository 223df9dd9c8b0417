/* The anchors of bare_lists.h: GTK's own column view, list store, filter, sort and selection
 * models, and one label per cell set on bind. */
#include "bare_lists.h"

#include <gtk/gtk.h>
#include <string.h>

/* One benchmark list: its window, view and column count, the look it was built with, and a filter
   shared by every model. */
struct BareList {
    GtkWidget* window;
    GtkColumnView* view;
    guint columns;
    BareLook look;
    GtkFilter* filter;
    const gboolean* shown; /* null: every row */
    /* Frames painted so far, raised by the after-paint handler; until_painted waits for it to
       change. */
    guint painted;
    gint64 after_paint;
};

/* Each row is a string object holding its first text; the row's place is kept on it. */
static GQuark row_quark(void) { return g_quark_from_static_string("bare-row"); }
/* Holds the row's place among the rows given to model_of, which row_shown uses as an index into
   shown. */
static GQuark index_quark(void) { return g_quark_from_static_string("bare-index"); }

/* Bind data of one column, owned by its bind handler and freed through free_cell. */
typedef struct {
    guint column;
    gboolean decorated;
} Cell;

static void free_cell(gpointer cell, GClosure* closure) {
    (void)closure;
    g_free(cell);
}

/* Points into the caller's texts at this row's first column, so those texts must outlive the
   model. */
static const char* const* row_texts(gpointer item) {
    return g_object_get_qdata(G_OBJECT(item), row_quark());
}

/* Decorated columns ellipsize in the middle and align at the start; plain ones keep the label
   defaults. */
static void setup(GtkSignalListItemFactory* f, GtkListItem* item, gpointer decorated) {
    (void)f;
    GtkWidget* label = gtk_label_new(NULL);
    if (decorated) {
        gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_MIDDLE);
        gtk_widget_set_halign(label, GTK_ALIGN_START);
    }
    gtk_list_item_set_child(item, label);
}

static void bind(GtkSignalListItemFactory* f, GtkListItem* item, gpointer data) {
    (void)f;
    const Cell* cell = data;
    /* Row r, column c is texts[r * columns + c], through the pointer stored on the row. */
    const char* text = row_texts(gtk_list_item_get_item(item))[cell->column];
    GtkLabel* label = GTK_LABEL(gtk_list_item_get_child(item));
    /* Markup is parsed only where there is some: the others are their own markup. */
    if (cell->decorated && strpbrk(text, "<&\r") != NULL)
        gtk_label_set_markup(label, text);
    else
        gtk_label_set_text(label, text);
}

/* strcmp on the column's text, mapped onto GtkOrdering; the order is by byte, not locale. */
static int compare_texts(gconstpointer a, gconstpointer b, gpointer column) {
    const int order = strcmp(row_texts((gpointer)a)[GPOINTER_TO_UINT(column)],
                             row_texts((gpointer)b)[GPOINTER_TO_UINT(column)]);
    return order < 0 ? GTK_ORDERING_SMALLER : order > 0 ? GTK_ORDERING_LARGER : GTK_ORDERING_EQUAL;
}

/* With no shown array every row passes; otherwise row 4 is hidden when shown[4] is FALSE. */
static gboolean row_shown(gpointer item, gpointer data) {
    const BareList* list = data;
    if (list->shown == NULL) return TRUE;
    return list->shown[GPOINTER_TO_UINT(g_object_get_qdata(G_OBJECT(item), index_quark()))];
}

static void painted(GdkFrameClock* clock, gpointer data) {
    (void)clock;
    /* Records when the frame ended and counts it, for until_painted. */
    BareList* list = data;
    list->after_paint = g_get_monotonic_time();
    ++list->painted;
}

/* Milliseconds from `start` to the end of the next painted frame. */
static double until_painted(BareList* list, gint64 start) {
    /* The count is read before the redraw is queued, and the loop blocks on the main context until
       a later frame raises it. A 12,500 µs gap returns 12.5 ms. */
    const guint frames = list->painted;
    gtk_widget_queue_draw(list->window);
    while (list->painted == frames) g_main_context_iteration(NULL, TRUE);
    return (double)(list->after_paint - start) / 1000.0;
}

/* Runs every source that is ready, without blocking, until none is left. */
static void drain(void) {
    while (g_main_context_iteration(NULL, FALSE)) {
    }
}

BareList* bare_list_new(const char* const* titles, guint columns, BareLook look) {
    BareList* list = g_new0(BareList, 1);
    list->columns = columns;
    list->look = look;
    /* A single filter serves the whole list; each filtered model takes its own reference to it. */
    list->filter = GTK_FILTER(gtk_custom_filter_new(row_shown, list, NULL));
    list->view = GTK_COLUMN_VIEW(gtk_column_view_new(NULL));
    gtk_column_view_set_reorderable(list->view, FALSE);
    gtk_column_view_set_show_column_separators(list->view, look.decorated);
    /* Each column has its own factory and Cell, so bind knows which text to show. */
    for (guint c = 0; c < columns; ++c) {
        GtkListItemFactory* factory = gtk_signal_list_item_factory_new();
        Cell* cell = g_new0(Cell, 1);
        cell->column = c;
        cell->decorated = look.decorated;
        g_signal_connect(factory, "setup", G_CALLBACK(setup), GINT_TO_POINTER(look.decorated));
        /* The Cell is freed through free_cell when this handler goes away with its factory. */
        g_signal_connect_data(factory, "bind", G_CALLBACK(bind), cell, free_cell, 0);
        GtkColumnViewColumn* column = gtk_column_view_column_new(titles[c], factory);
        if (look.sortable)
            gtk_column_view_column_set_sorter(
                column,
                GTK_SORTER(gtk_custom_sorter_new(compare_texts, GUINT_TO_POINTER(c), NULL)));
        if (look.decorated) {
            gtk_column_view_column_set_resizable(column, TRUE);
            /* Only the last decorated column takes the spare width. */
            gtk_column_view_column_set_expand(column, c + 1 == columns);
        }
        gtk_column_view_append_column(list->view, column);
        /* The view keeps its own reference once the column is appended. */
        g_object_unref(column);
    }
    GtkWidget* scroller = gtk_scrolled_window_new();
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(scroller), GTK_WIDGET(list->view));
    list->window = gtk_window_new();
    gtk_window_set_default_size(GTK_WINDOW(list->window), 1280, 720);
    gtk_window_set_child(GTK_WINDOW(list->window), scroller);
    gtk_window_present(GTK_WINDOW(list->window));
    /* The window must be realized before it has a frame clock, so the after-paint handler is
       connected only after present and drain. */
    drain();
    g_signal_connect(gtk_widget_get_frame_clock(list->window), "after-paint", G_CALLBACK(painted),
                     list);
    /* Waits for a first painted frame, so every later timing starts from a drawn window. */
    until_painted(list, g_get_monotonic_time());
    return list;
}

void bare_list_free(BareList* list) {
    gtk_window_destroy(GTK_WINDOW(list->window));
    g_object_unref(list->filter);
    /* Lets pending work from the destroyed window run before the list it points at is freed. */
    drain();
    g_free(list);
}

/* Builds a store of string objects, each tagged with its texts and index, then wraps it in a
   filter, then a sort, then a single selection. */
static GtkSelectionModel* model_of(BareList* list, const char* const* texts, guint rows) {
    GListStore* store = g_list_store_new(GTK_TYPE_STRING_OBJECT);
    gpointer* items = g_new(gpointer, rows);
    for (guint r = 0; r < rows; ++r) {
        GtkStringObject* row = gtk_string_object_new(texts[r * list->columns]);
        g_object_set_qdata(G_OBJECT(row), row_quark(), (gpointer)(texts + r * list->columns));
        g_object_set_qdata(G_OBJECT(row), index_quark(), GUINT_TO_POINTER(r));
        items[r] = row;
    }
    /* A single splice adds every row, which is one items-changed instead of one per row. */
    g_list_store_splice(store, 0, 0, items, rows);
    /* The store keeps its own references, so the local ones are dropped. */
    for (guint r = 0; r < rows; ++r) g_object_unref(items[r]);
    g_free(items);
    GListModel* model = G_LIST_MODEL(store);
    if (list->look.filtered)
        model =
            G_LIST_MODEL(gtk_filter_list_model_new(model, GTK_FILTER(g_object_ref(list->filter))));
    if (list->look.sortable)
        model = G_LIST_MODEL(gtk_sort_list_model_new(
            model, GTK_SORTER(g_object_ref(gtk_column_view_get_sorter(list->view)))));
    return GTK_SELECTION_MODEL(gtk_single_selection_new(model));
}

/* Untimed: replaces the rows, waits for the paint, and drains what is left. */
void bare_list_set_rows(BareList* list, const char* const* texts, guint rows) {
    GtkSelectionModel* model = model_of(list, texts, rows);
    gtk_column_view_set_model(list->view, model);
    g_object_unref(model);
    until_painted(list, g_get_monotonic_time());
    drain();
}

/* The time starts before the model is built, so it covers the store, the wrappers and the first
   paint. */
double bare_list_new_model(BareList* list, const char* const* texts, guint rows) {
    const gint64 start = g_get_monotonic_time();
    GtkSelectionModel* model = model_of(list, texts, rows);
    gtk_column_view_set_model(list->view, model);
    g_object_unref(model);
    return until_painted(list, start);
}

/* The array is kept and not copied, so it must live as long as the list filters by it;
   CHANGE_DIFFERENT makes every row be tested again before the paint that ends the timing. */
double bare_list_filter(BareList* list, const gboolean* shown) {
    const gint64 start = g_get_monotonic_time();
    list->shown = shown;
    gtk_filter_changed(list->filter, GTK_FILTER_CHANGE_DIFFERENT);
    return until_painted(list, start);
}
