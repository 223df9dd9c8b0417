/* Anchors of the screens benchmark: the main screen's two list changes done on the bare toolkit,
 * with nothing of the program's own, in a window of their own. Each is given the texts of the
 * rows (row by row, column by column, as the program's rows hold them) and shows them as the
 * program's lists do, or in the plainest way for the anchors of bare GTK. Main thread only; GTK
 * is initialised by the caller. */
#pragma once

#include <glib.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct BareList BareList;

/* How the list is made. */
typedef struct {
    /* Labels ellipsized in the middle that show markup (parsed where a text has some),
     * resizable columns of which the last expands, column separators: as the program's lists
     * show their rows. Plain labels without. */
    gboolean decorated;
    /* A sorter on its text for every column, and a sort model on the view's sorter. */
    gboolean sortable;
    /* A filter model under the selection (bare_list_filter). */
    gboolean filtered;
} BareLook;

/* A 1280x720 window with a column view of `columns` columns titled `titles`, shown and
 * painted. */
BareList* bare_list_new(const char* const* titles, guint columns, BareLook look);

/* Closes the window. */
void bare_list_free(BareList* list);

/* The view's rows from now on: `rows` rows of `columns` texts each (texts[row * columns + col]),
 * behind the filter of a filtered list, which shows the rows whose flag in the last
 * bare_list_filter is set (all at first). The texts must outlive the list's use of them. */
void bare_list_set_rows(BareList* list, const char* const* texts, guint rows);

/* Milliseconds from a new model of `rows` rows to the next painted frame. */
double bare_list_new_model(BareList* list, const char* const* texts, guint rows);

/* Milliseconds from the filter's change to `shown` (one flag per row) to the next painted frame;
 * filtered lists only. */
double bare_list_filter(BareList* list, const gboolean* shown);

#ifdef __cplusplus
}
#endif
