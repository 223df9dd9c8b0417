#pragma once
// The input messages of the main screen and what it tells its parent, in a header of their own so
// that the root's messages can name them without including the screen.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "models/autos.hpp"

namespace tvk310_exporter::menus::main_screen {

// An auto row was activated: its shown code and name, and its position in the list.
struct SelectAuto {
    std::string code;
    std::string name;
    std::int64_t index = 0;
};
// A step row was activated.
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
// The machine search's text.
struct Search {
    std::string text;
};
// The view step has rebuilt the flagged lists.
struct ListsRefreshed {};

}  // namespace tvk310_exporter::menus::main_screen

namespace tvk310_exporter::menus::main_screen::out {

// The auto test now selected.
struct SetSelectedAuto {
    models::autos::AutoWrapper selected;
};
// Export this auto test: a PDF (verbose or scarce) or, with `csv`, a CSV sheet.
struct RequestExport {
    models::autos::AutoWrapper selected;
    bool verbose = true;
    bool csv = false;
};

}  // namespace tvk310_exporter::menus::main_screen::out

namespace tvk310_exporter::menus {

using MainScreenMsg =
    std::variant<main_screen::SelectAuto, main_screen::SelectStep, main_screen::CreateReport,
                 main_screen::SetAutos, main_screen::Search, main_screen::ListsRefreshed>;

using MainScreenOutput =
    std::variant<main_screen::out::SetSelectedAuto, main_screen::out::RequestExport>;

}  // namespace tvk310_exporter::menus
