#include "ui/client_list.hpp"

#include "log/log.hpp"
#include "state/state.hpp"

namespace tvk310_exporter::ui {
namespace {
constexpr std::string_view LOG_TARGET = "tvk310_exporter::ui::utils";
}  // namespace

void on_client_pressed(Gtk::GestureClick& gesture, int n_press, double, double,
                       GtkListItem* list_item, const ClientPressed& on_pressed) {
    if (n_press != 2) return;
    GtkWidget* box = gesture.get_widget() ? gesture.get_widget()->gobj() : nullptr;
    GtkWidget* label = box ? gtk_widget_get_first_child(box) : nullptr;
    const std::string text =
        label && GTK_IS_LABEL(label) ? gtk_label_get_text(GTK_LABEL(label)) : "";
    auto log = log::get(LOG_TARGET);
    log->info("Client {} has been pressed!", text);
    state::SELECTED_CLIENT().set(text);  // the lock is released before the callback
    const guint position = gtk_list_item_get_position(list_item);
    // The two steps the client selection screen takes, in its order: select, then open.
    log->debug("Selecting client {}...", position);
    log->debug("Opening selected client...");
    if (on_pressed) on_pressed(position, text);
}

}  // namespace tvk310_exporter::ui
