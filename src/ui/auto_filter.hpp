#pragma once
// The auto list's filter and its pinned selection: which of the list's rows show, held by a
// filter the view keeps, and the one row shown selected, the auto test an export takes. Main
// thread only.
#include <gtk/gtk.h>

#include <cstddef>
#include <optional>
#include <vector>

#include <gtkmm/columnview.h>

namespace tvk310_exporter::ui {

// Numbers `row` as the auto test at `position` of the list's auto tests.
void number_auto_row(GObject* row, std::size_t position);
// A filter (a new reference) that shows the numbered rows whose flag in `shown` is set.
GtkFilter* auto_filter(std::vector<bool> shown);
// The view keeps `filter` (null: none) for refilter_auto_view.
void keep_auto_filter(Gtk::ColumnView& view, GtkFilter* filter);
// Shows other rows of the list the view's kept filter filters, without making any again; does
// nothing and gives false for a view without a kept filter, or for flags of another number.
bool refilter_auto_view(Gtk::ColumnView& view, std::vector<bool> shown);

// Keeps the view's selection on the row show_selected_auto named, whatever the user clicks.
void pin_auto_selection(Gtk::ColumnView& view);
// Shows selected the numbered row of the auto test at `position`, or no row at all when there is
// none or the filter hides it; the filter, later builds, the user's clicks and arrow keys (which
// still move the focus) keep to it.
void show_selected_auto(Gtk::ColumnView& view, std::optional<std::size_t> position);

}  // namespace tvk310_exporter::ui
