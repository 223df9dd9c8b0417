#pragma once
// The cells of a column: one label per cell, made when the view sets a cell up and given its
// row's text when it binds one. Rows are filled once and never change, so a cell reads its text
// once and keeps no watch on the row. Main thread only.
#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <string>

#include <glibmm/refptr.h>
#include <gtkmm/listitem.h>
#include <gtkmm/signallistitemfactory.h>

namespace tvk310_exporter::ui {

// What a double click on a client row does once the row's label is stored in SELECTED_CLIENT:
// told the row's position in the shown, sorted list and its label text (without markup).
using ClientPressed = std::function<void(std::uint32_t position, const std::string& label)>;

class LabelFactory : public Gtk::SignalListItemFactory {
  public:
    // Cells of the text property `property` of rows of `row_type`: markup labels, but for the
    // texts shown plain (and a text that holds no markup is shown plain: it looks the same). A
    // row of another type shows an empty text.
    static Glib::RefPtr<LabelFactory> create(GType row_type, std::string property);

  protected:
    LabelFactory(GType row_type, std::string property);
    // The widget a cell holds around its new `label`: the label itself here.
    virtual GtkWidget* make_cell(GtkWidget* label, GtkListItem* item);

  private:
    void on_setup(const Glib::RefPtr<Gtk::ListItem>& item);
    void on_bind(const Glib::RefPtr<Gtk::ListItem>& item);

    GType row_type_;
    std::string property_;
    bool markup_;  // its texts may be markup
};

// The client list's cells (GtkStringObject rows): the label in a box whose click gesture
// answers a double click with on_client_pressed and its own copy of `on_pressed`.
class ClientCellFactory : public LabelFactory {
  public:
    static Glib::RefPtr<ClientCellFactory> create(std::string property, ClientPressed on_pressed);

  protected:
    ClientCellFactory(std::string property, ClientPressed on_pressed);
    GtkWidget* make_cell(GtkWidget* label, GtkListItem* item) override;

  private:
    ClientPressed on_pressed_;
};

}  // namespace tvk310_exporter::ui
