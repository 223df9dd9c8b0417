#pragma once
// The body of the client page: the LOAD button, the client search and the client list. A double
// click on a client, or Enter on it, opens its auto tests on the main page.
#include <cstdint>
#include <memory>
#include <optional>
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
#include "ui/cells.hpp"

namespace tvk310_exporter::menus {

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

// What a double click on a client row, or Enter on it, sends the screen: SelectClient with the
// row's position, then OpenSelectedClient (which reads the label stored in SELECTED_CLIENT).
ui::ClientPressed client_pressed(component::Sender<ClientSelectionMsg> self);

class ClientSelection {
  public:
    using Input = ClientSelectionMsg;
    using Output = ClientSelectionOutput;
    using Sender = component::Sender<ClientSelectionMsg>;
    using Context = component::Context<ClientSelection>;
    struct Widgets {
        std::unique_ptr<ClientSelectionView> tree;
        // The translation set the rows were last built in; none before their first build.
        std::optional<std::uint64_t> rows_texts;
        Gtk::Widget& root() { return tree->root_box; }
    };
    // What the next view pass rebuilds.
    enum Change : std::uint8_t {
        CLIENT_ROWS = 0x1,  // `filtered_keys`
        FIRST_FOCUS = 0x2,  // by FocusFirstClient, once the rows are built
    };

    // The model, fields in this order.
    std::vector<selection::ClientKey> client_keys;
    std::vector<selection::ClientKey> filtered_keys;
    std::string search_text;
    selection::ClientMap clients;
    std::uint32_t selected_index = 0;
    // CLIENT_ROWS is set whenever `filtered_keys` changes; cleared after every view pass, so the
    // Refresh pass that follows a search leaves the rows as they are.
    component::ChangeMask<std::uint8_t> changes;

    Widgets init_view(Context& ctx);
    void update(Input msg, Context& ctx);
    void view(Widgets& widgets, const Sender& self) const;

  private:
    void set_filtered(std::vector<selection::ClientKey> keys);
};

}  // namespace tvk310_exporter::menus
