#include "ui/pane_handle.hpp"

#include <utility>
#include <vector>

namespace tvk310_exporter::ui {
namespace {

// The paned's own drag gestures (the mouse's, and the touch pan, which is a drag too) with the
// phase GTK gave them; the paned holds them as long as it lives.
using HandleGestures = std::vector<std::pair<GtkEventController*, GtkPropagationPhase>>;

bool shows(GtkWidget* child) { return child != nullptr && gtk_widget_get_visible(child); }

void follow_children(GtkPaned* paned) {
    const bool split =
        shows(gtk_paned_get_start_child(paned)) && shows(gtk_paned_get_end_child(paned));
    auto* gestures =
        static_cast<HandleGestures*>(g_object_get_data(G_OBJECT(paned), "tvk-handle-gestures"));
    for (const auto& [gesture, phase] : *gestures)
        gtk_event_controller_set_propagation_phase(gesture, split ? phase : GTK_PHASE_NONE);
}

}  // namespace

void drag_handle_only_while_split(Gtk::Paned& paned) {
    GtkPaned* p = paned.gobj();
    auto* gestures = new HandleGestures;
    GListModel* controllers = gtk_widget_observe_controllers(GTK_WIDGET(p));
    for (guint i = 0; i < g_list_model_get_n_items(controllers); ++i) {
        auto* c = static_cast<GtkEventController*>(g_list_model_get_item(controllers, i));
        if (GTK_IS_GESTURE_DRAG(c))
            gestures->emplace_back(c, gtk_event_controller_get_propagation_phase(c));
        g_object_unref(c);
    }
    g_object_unref(controllers);
    g_object_set_data_full(G_OBJECT(p), "tvk-handle-gestures", gestures,
                           [](gpointer g) { delete static_cast<HandleGestures*>(g); });
    for (GtkWidget* child : {gtk_paned_get_start_child(p), gtk_paned_get_end_child(p)})
        g_signal_connect_object(child, "notify::visible", G_CALLBACK(follow_children), p,
                                G_CONNECT_SWAPPED);
    follow_children(p);
}

}  // namespace tvk310_exporter::ui
