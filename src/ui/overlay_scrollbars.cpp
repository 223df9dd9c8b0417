#include "ui/overlay_scrollbars.hpp"

#include <gtk/gtk.h>

namespace tvk310_exporter::ui {
namespace {

// About as long as GTK's unfolding of a scrollbar takes: a press before it lands on what the
// user saw, the row.
constexpr guint UNFOLDING_MS = 300;
constexpr const char* TIMER = "tvk-unfolding-timer";

// A scrollbar that is no overlay (overlay scrolling turned off) has its own strip and always shows.
bool unfolded(GtkWidget* bar) {
    return !gtk_widget_has_css_class(bar, "overlay-indicator") ||
           gtk_widget_has_css_class(bar, "hovering") || gtk_widget_has_css_class(bar, "dragging");
}

void stop_timer(GtkWidget* bar) {
    if (const guint id = GPOINTER_TO_UINT(g_object_steal_data(G_OBJECT(bar), TIMER)); id != 0)
        g_source_remove(id);
}

gboolean take_pointer(gpointer bar) {
    g_object_steal_data(G_OBJECT(bar), TIMER);  // this source ends here
    gtk_widget_set_can_target(GTK_WIDGET(bar), unfolded(GTK_WIDGET(bar)));
    return G_SOURCE_REMOVE;
}

void follow_classes(GtkWidget* bar) {
    if (!gtk_widget_has_css_class(bar, "overlay-indicator")) {
        stop_timer(bar);
        gtk_widget_set_can_target(bar, true);
    } else if (!unfolded(bar)) {
        stop_timer(bar);
        gtk_widget_set_can_target(bar, false);
    } else if (!gtk_widget_get_can_target(bar) &&
               g_object_get_data(G_OBJECT(bar), TIMER) == nullptr) {
        const guint id = g_timeout_add(UNFOLDING_MS, take_pointer, bar);
        g_object_set_data(G_OBJECT(bar), TIMER, GUINT_TO_POINTER(id));
    }
}

void on_classes(GObject* bar, GParamSpec*, gpointer) { follow_classes(GTK_WIDGET(bar)); }

void on_destroy(GtkWidget* bar, gpointer) { stop_timer(bar); }

void follow(GtkWidget* bar) {
    g_signal_connect(bar, "notify::css-classes", G_CALLBACK(on_classes), nullptr);
    // The timer must not outlive the scrollbar it points to.
    g_signal_connect(bar, "destroy", G_CALLBACK(on_destroy), nullptr);
    follow_classes(bar);
}

}  // namespace

void scrollbars_take_pointer_once_unfolded(Gtk::ScrolledWindow& scroller) {
    follow(gtk_scrolled_window_get_hscrollbar(scroller.gobj()));
    follow(gtk_scrolled_window_get_vscrollbar(scroller.gobj()));
}

}  // namespace tvk310_exporter::ui
