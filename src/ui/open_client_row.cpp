#include "ui/open_client_row.hpp"

#include "log/log.hpp"
#include "state/state.hpp"

namespace tvk310_exporter::ui {
namespace {
constexpr auto& logger = log::of<log::target::UI_UTILS>;

// What opening a row does, however it was asked for.
void open_client(const std::string& text, guint position, const ClientPressed& on_pressed) {
    const auto& log = logger();
    log->info("Client {} has been pressed!", text);
    state::SELECTED_CLIENT().set(text);  // the lock is released before the callback
    // The two steps the client selection screen takes, in its order: select, then open.
    log->debug("Selecting client {}...", position);
    log->debug("Opening selected client...");
    if (on_pressed) on_pressed(position, text);
}

// The text a label shows for `markup`, as gtk_label_get_text gives it.
std::string text_of_markup(const char* markup) {
    char* text = nullptr;
    if (!pango_parse_markup(markup, -1, 0, nullptr, &text, nullptr, nullptr)) return markup;
    std::string out = text;
    g_free(text);
    return out;
}
}  // namespace

void on_client_pressed(Gtk::GestureClick& gesture, int n_press, double, double,
                       GtkListItem* list_item, const ClientPressed& on_pressed) {
    if (n_press != 2) return;
    gesture.set_state(Gtk::EventSequenceState::CLAIMED);
    GtkWidget* box = gesture.get_widget() ? gesture.get_widget()->gobj() : nullptr;
    GtkWidget* label = box ? gtk_widget_get_first_child(box) : nullptr;
    const std::string text =
        label && GTK_IS_LABEL(label) ? gtk_label_get_text(GTK_LABEL(label)) : "";
    open_client(text, gtk_list_item_get_position(list_item), on_pressed);
}

void on_client_activated(Gtk::ColumnView& view, guint position, const ClientPressed& on_pressed) {
    GtkSelectionModel* model = gtk_column_view_get_model(view.gobj());
    auto* row = model ? g_list_model_get_item(G_LIST_MODEL(model), position) : nullptr;
    if (row == nullptr || !GTK_IS_STRING_OBJECT(row)) {
        logger()->error("No client row at {} to open.", position);
        if (row) g_object_unref(row);
        return;
    }
    const std::string text = text_of_markup(gtk_string_object_get_string(GTK_STRING_OBJECT(row)));
    g_object_unref(row);
    open_client(text, position, on_pressed);
}

}  // namespace tvk310_exporter::ui
