#include "ui/pressed_row.hpp"

#include <cmath>

#include <gtk/gtk.h>

namespace tvk310_exporter::ui {
namespace {

struct PressedRow {
    GtkColumnView* view;
    GtkWidget* steady;
    GWeakRef row;  // the row the last first press hit, if it hit one
    guint32 time = 0;
    double x = 0, y = 0;  // where, in `steady`
};

void forget(gpointer data) {
    auto* pressed = static_cast<PressedRow*>(data);
    g_weak_ref_clear(&pressed->row);
    delete pressed;
}

// The row of `view` at (x, y) of `steady`, or null: the widget there or its ancestor that is a
// child of the view's rows.
GtkWidget* row_at(const PressedRow& pressed, double x, double y) {
    GtkWidget* rows = gtk_widget_get_last_child(GTK_WIDGET(pressed.view));  // after the header
    for (GtkWidget* w = gtk_widget_pick(pressed.steady, x, y, GTK_PICK_DEFAULT); w != nullptr;
         w = gtk_widget_get_parent(w)) {
        if (gtk_widget_get_parent(w) == rows) return w;
        if (w == GTK_WIDGET(pressed.view) || w == pressed.steady) break;
    }
    return nullptr;
}

// The presses are counted here rather than by a click gesture, whose count the scrolling ends.
gboolean on_event(GtkEventControllerLegacy*, GdkEvent* event, gpointer data) {
    auto& pressed = *static_cast<PressedRow*>(data);
    if (gdk_event_get_event_type(event) != GDK_BUTTON_PRESS ||
        gdk_button_event_get_button(event) != GDK_BUTTON_PRIMARY)
        return FALSE;
    GtkNative* native = gtk_widget_get_native(pressed.steady);
    double ex = 0, ey = 0, sx = 0, sy = 0;
    gdk_event_get_position(event, &ex, &ey);
    gtk_native_get_surface_transform(native, &sx, &sy);
    const graphene_point_t in_native = GRAPHENE_POINT_INIT(float(ex - sx), float(ey - sy));
    graphene_point_t at;
    if (!gtk_widget_compute_point(GTK_WIDGET(native), pressed.steady, &in_native, &at))
        return FALSE;
    int distance = 5, interval = 400;
    g_object_get(gtk_widget_get_settings(pressed.steady), "gtk-double-click-distance", &distance,
                 "gtk-double-click-time", &interval, nullptr);
    const guint32 time = gdk_event_get_time(event);
    auto* row = static_cast<GtkWidget*>(g_weak_ref_get(&pressed.row));
    const bool second = row != nullptr && time - pressed.time <= guint32(interval) &&
                        std::abs(at.x - pressed.x) < distance &&
                        std::abs(at.y - pressed.y) < distance;
    g_weak_ref_set(&pressed.row, second ? nullptr : row_at(pressed, at.x, at.y));
    pressed.time = time;
    pressed.x = at.x;
    pressed.y = at.y;
    if (!second) {
        if (row) g_object_unref(row);
        return FALSE;
    }
    // Taken here, the press does not reach the row, which would open it a second time.
    gtk_widget_activate(row);  // as Enter on the row
    g_object_unref(row);
    return TRUE;
}

}  // namespace

void activate_pressed_row_on_double_click(Gtk::ColumnView& view, Gtk::Widget& steady) {
    GtkEventController* controller = gtk_event_controller_legacy_new();
    // Before the rows, which would take the second press for a first one.
    gtk_event_controller_set_propagation_phase(controller, GTK_PHASE_CAPTURE);
    auto* pressed = new PressedRow{view.gobj(), steady.gobj(), {}};
    g_weak_ref_init(&pressed->row, nullptr);
    g_object_set_data_full(G_OBJECT(controller), "tvk-pressed-row", pressed, forget);
    g_signal_connect(controller, "event", G_CALLBACK(on_event), pressed);
    gtk_widget_add_controller(steady.gobj(), controller);
}

}  // namespace tvk310_exporter::ui
