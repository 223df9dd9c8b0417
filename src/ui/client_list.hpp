#pragma once
// The client list and client map made from the downloaded client packages, and the double click
// on a client row.
#include <gtk/gtk.h>

#include <string>
#include <utility>
#include <vector>

#include <gtkmm/gestureclick.h>

#include "component/component.hpp"
#include "menus/client_selection_msg.hpp"
#include "models/clients.hpp"
#include "selection/selection.hpp"

namespace tvk310_exporter::ui {

using selection::ClientList;

// Every client of the packages that read, in order (repeats included), and the map from each
// client key to the machines of its last occurrence. The map always holds a key of number -1:
// (-1, tr("DEFAULT_CLIENT")) with no machines when no client's code reads as -1. Texts that do
// not read as a client package are skipped without a message.
std::pair<ClientList, selection::ClientMap> parse_clients(const std::vector<std::string>& packages);

// The "pressed" handler of a client cell's click gesture. On a double click only: stores the
// row's label text (without markup) in SELECTED_CLIENT, then sends SelectClient with the row's
// position in the shown, sorted list and OpenSelectedClient. A send to a screen that is gone
// throws component::ReceiverDropped.
void on_client_pressed(Gtk::GestureClick& gesture, int n_press, double x, double y,
                       GtkListItem* list_item,
                       const component::Sender<menus::ClientSelectionMsg>& sender);

}  // namespace tvk310_exporter::ui
