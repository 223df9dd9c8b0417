#pragma once
// The input messages of the main-screen header and what it tells its parent.
#include <string>
#include <variant>

#include "lang/language.hpp"

namespace tvk310_exporter::headers::main_screen_header {

// SAVE_TO_PDF (false) or SAVE_TO_CSV (true).
struct Export {
    bool csv = false;
};
// The label of the client shown.
struct SetClientName {
    std::string name;
};
// BACK: false returns to the client page.
struct SwitchScreen {
    bool main_screen = false;
};
// The search entry's whole text.
struct Search {
    std::string text;
};
// The language has been switched.
struct Activate {
    lang::Language language;
};
// SCARCE (false) or VERBOSE (true).
struct SetVerbose {
    bool verbose = true;
};
// Translate the texts again at the next view pass.
struct Retranslate {};
// The view step has translated the texts.
struct TextsTranslated {};
struct SetDarkMode {
    bool dark = false;
};
// The theme button: the appearance is now dark (or light).
struct ThemeToggled {
    bool dark = false;
};
struct SetBusy {
    bool busy = false;
};
// SAVE_CLIENT.
struct SaveClient {};

}  // namespace tvk310_exporter::headers::main_screen_header

namespace tvk310_exporter::headers::main_screen_header::out {

// SAVE_TO_PDF (csv false) or SAVE_TO_CSV (csv true), with the report detail chosen: the main
// screen knows the selected auto test.
struct CreateReport {
    bool verbose = true;
    bool csv = false;
};
// The machine search's whole text.
struct Search {
    std::string text;
};
// Show the main page (true) or the client page (false).
struct ShowClient {
    bool show = false;
};
struct ThemeChanged {
    bool dark = false;
};
// Ask where to save the client.
struct SaveClientDialog {};

}  // namespace tvk310_exporter::headers::main_screen_header::out

namespace tvk310_exporter::headers {

using MainScreenHeaderMsg =
    std::variant<main_screen_header::Export, main_screen_header::SetClientName,
                 main_screen_header::SwitchScreen, main_screen_header::Search,
                 main_screen_header::Activate, main_screen_header::SetVerbose,
                 main_screen_header::Retranslate, main_screen_header::TextsTranslated,
                 main_screen_header::SetDarkMode, main_screen_header::ThemeToggled,
                 main_screen_header::SetBusy, main_screen_header::SaveClient>;

using MainScreenHeaderOutput =
    std::variant<main_screen_header::out::CreateReport, main_screen_header::out::Search,
                 main_screen_header::out::ShowClient, main_screen_header::out::ThemeChanged,
                 main_screen_header::out::SaveClientDialog>;

}  // namespace tvk310_exporter::headers
