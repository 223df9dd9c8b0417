#include "ui/cells.hpp"

#include <cstring>
#include <utility>

#include <gtkmm/gestureclick.h>
#include <gtkmm/stringobject.h>

#include "ui/open_client_row.hpp"

namespace tvk310_exporter::ui {
namespace {

// Labels of these properties show their text plain; no table binds one.
bool plain_property(const std::string& property) {
    return property == "INSTRUCTION" || property == "REMARKS" || property == "INSTRUCTION_NAME";
}

GtkWidget* cell_label(bool markup) {
    GtkWidget* label = gtk_label_new(nullptr);
    gtk_label_set_use_markup(GTK_LABEL(label), markup);
    gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_MIDDLE);
    gtk_widget_set_halign(label, GTK_ALIGN_START);
    return label;
}

}  // namespace

Glib::RefPtr<LabelFactory> LabelFactory::create(GType row_type, std::string property) {
    return Glib::make_refptr_for_instance(new LabelFactory(row_type, std::move(property)));
}

LabelFactory::LabelFactory(GType row_type, std::string property)
    : row_type_(row_type), property_(std::move(property)), markup_(!plain_property(property_)) {
    signal_setup().connect(sigc::mem_fun(*this, &LabelFactory::on_setup));
    signal_bind().connect(sigc::mem_fun(*this, &LabelFactory::on_bind));
}

GtkWidget* LabelFactory::make_cell(GtkWidget* label, GtkListItem*) { return label; }

void LabelFactory::on_setup(const Glib::RefPtr<Gtk::ListItem>& item) {
    GtkListItem* list_item = item->gobj();
    gtk_list_item_set_child(list_item, make_cell(cell_label(markup_), list_item));
}

void LabelFactory::on_bind(const Glib::RefPtr<Gtk::ListItem>& item) {
    GtkListItem* list_item = item->gobj();
    GtkWidget* label = gtk_list_item_get_child(list_item);
    if (!GTK_IS_LABEL(label)) label = gtk_widget_get_first_child(label);
    char* text = nullptr;
    if (gpointer row = gtk_list_item_get_item(list_item);
        row != nullptr && G_TYPE_CHECK_INSTANCE_TYPE(row, row_type_))
        g_object_get(row, property_.c_str(), &text, nullptr);
    const char* shown = text ? text : "";
    // A text without these characters is its own markup, without attributes, and looks the same
    // in a plain label; parsing it took GTK more than the rest of showing the cell.
    if (markup_ && std::strpbrk(shown, "<&\r") != nullptr)
        gtk_label_set_markup(GTK_LABEL(label), shown);
    else
        gtk_label_set_text(GTK_LABEL(label), shown);
    g_free(text);
}

Glib::RefPtr<ClientCellFactory> ClientCellFactory::create(std::string property,
                                                          ClientPressed on_pressed) {
    return Glib::make_refptr_for_instance(
        new ClientCellFactory(std::move(property), std::move(on_pressed)));
}

ClientCellFactory::ClientCellFactory(std::string property, ClientPressed on_pressed)
    : LabelFactory(GTK_TYPE_STRING_OBJECT, std::move(property)),
      on_pressed_(std::move(on_pressed)) {}

GtkWidget* ClientCellFactory::make_cell(GtkWidget* label, GtkListItem* item) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_widget_set_hexpand(label, TRUE);
    gtk_widget_set_vexpand(label, TRUE);
    // Through gtkmm's signal, so that an exception (a send to a screen that is gone) reaches the
    // application's exception handler rather than unwinding through GTK.
    Glib::RefPtr<Gtk::GestureClick> gesture = Gtk::GestureClick::create();
    gesture->signal_pressed().connect(
        [g = gesture.get(), item, on_pressed = on_pressed_](int n_press, double x, double y) {
            on_client_pressed(*g, n_press, x, y, item, on_pressed);
        });
    gtk_widget_add_controller(box, GTK_EVENT_CONTROLLER(gesture->gobj_copy()));
    gtk_box_append(GTK_BOX(box), label);
    return box;
}

}  // namespace tvk310_exporter::ui
