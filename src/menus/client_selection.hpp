#pragma once
// The body of the client page: the LOAD button, the client search and the client list. A double
// click on a client opens its auto tests on the main page.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/columnview.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/searchentry.h>

#include "component/component.hpp"
#include "menus/client_selection_msg.hpp"
#include "selection/selection.hpp"
#include "ui/column_views.hpp"

namespace tvk310_exporter::menus {

inline constexpr const char* CLIENT_SELECTION_TARGET = "tvk310_exporter::menus::client_selection";

struct ClientSelectionView {
    ClientSelectionView();

    Gtk::Box root_box{Gtk::Orientation::VERTICAL};
    Gtk::Box load_row{Gtk::Orientation::HORIZONTAL};
    Gtk::Button load_button;
    Gtk::SearchEntry search_entry;
    // A column view asks for the height of all its rows: the scroller keeps the list within the
    // window.
    Gtk::ScrolledWindow client_scroller;
    Gtk::ColumnView client_list;
};

// What a double click on a client row sends the screen: SelectClient with the row's position,
// then OpenSelectedClient (which reads the label the cell stored in SELECTED_CLIENT).
ui::ClientPressed client_pressed(component::Sender<ClientSelectionMsg> self);

class ClientSelection {
  public:
    using Input = ClientSelectionMsg;
    using Output = ClientSelectionOutput;
    using Sender = component::Sender<ClientSelectionMsg>;
    using Context = component::Context<ClientSelection>;
    struct Widgets {
        std::unique_ptr<ClientSelectionView> tree;
        Gtk::Widget& root() { return tree->root_box; }
    };

    // The model, fields in this order.
    std::vector<selection::ClientKey> client_keys;
    std::vector<selection::ClientKey> filtered_keys;
    std::string search_text;
    selection::ClientMap clients;
    std::uint32_t selected_index = 0;
    // Set whenever `filtered_keys` changes; never cleared, so every later pass rebuilds the rows.
    bool client_list_mark = false;

    Widgets init_view(Context& ctx);
    void update(Input msg, Context& ctx);
    void view(Widgets& widgets, const Sender& self) const;

  private:
    void set_filtered(std::vector<selection::ClientKey> keys);
};

}  // namespace tvk310_exporter::menus
