#pragma once
// The input messages of the client selection screen and what it tells its parent, in a header of
// their own so that the root's messages can carry them without including the screen.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "selection/selection.hpp"

namespace tvk310_exporter::menus::client_selection {

// Translate the texts again at the next view pass.
struct Refresh {};
// The clients last received.
struct SetClients {
    selection::ClientMap clients;
};
// A double-clicked row: its position in the shown (sorted) list.
struct SelectClient {
    std::uint32_t position = 0;
};
// Open the client whose label the double click stored.
struct OpenSelectedClient {};
// Open the client at this position of the screen's client keys.
struct LoadClient {
    std::uint32_t position = 0;
};
// The search entry's text.
struct Search {
    std::string text;
};
// The LOAD button.
struct OpenFile {};
// Put the focus on the first client shown, if there is one (after a download).
struct FocusFirstClient {};

}  // namespace tvk310_exporter::menus::client_selection

namespace tvk310_exporter::menus::client_selection::out {

// Take the client of this label, with these machines, as the current one.
struct SetClientDevices {
    std::string label;
    std::optional<std::vector<models::clients::Device>> devices;
};
// Select the client of this label and show its auto tests.
struct SelectClient {
    std::string label;
    std::optional<std::vector<models::clients::Device>> devices;
};
// Ask for a ".client" file to open.
struct OpenClientDialog {};

}  // namespace tvk310_exporter::menus::client_selection::out

namespace tvk310_exporter::menus {

using ClientSelectionMsg =
    std::variant<client_selection::Refresh, client_selection::SetClients,
                 client_selection::SelectClient, client_selection::OpenSelectedClient,
                 client_selection::LoadClient, client_selection::Search, client_selection::OpenFile,
                 client_selection::FocusFirstClient>;

using ClientSelectionOutput =
    std::variant<client_selection::out::SetClientDevices, client_selection::out::SelectClient,
                 client_selection::out::OpenClientDialog>;

}  // namespace tvk310_exporter::menus
