#pragma once
// The input messages of the main screen, in a header of their own so that the root and the
// main-screen header can send them without including the screen.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "models/autos.hpp"

namespace tvk310_exporter::menus::main_screen {

// An activated auto row: the row's "code" and "name", and its position.
struct SelectAuto {
    std::string code;
    std::string name;
    std::int64_t index = 0;
};
// An activated step row: its "id", "hash" and "measurement", and its position.
struct SelectStep {
    std::string id;
    std::uint64_t hash = 0;
    std::int64_t measurement = 0;
    std::int64_t index = 0;
};
// SAVE_TO_PDF (csv false) or SAVE_TO_CSV (csv true) of the main-screen header.
struct CreateReport {
    bool verbose = true;
    bool csv = false;
};
// The auto tests of the client being shown.
struct SetAutos {
    std::vector<models::autos::AutoWrapper> autos;
};
// The machine search text.
struct Search {
    std::string text;
};
// The view step has rebuilt the flagged lists.
struct ListsRefreshed {};

}  // namespace tvk310_exporter::menus::main_screen

namespace tvk310_exporter::menus {

using MainScreenMsg =
    std::variant<main_screen::SelectAuto, main_screen::SelectStep, main_screen::CreateReport,
                 main_screen::SetAutos, main_screen::Search, main_screen::ListsRefreshed>;

}  // namespace tvk310_exporter::menus
