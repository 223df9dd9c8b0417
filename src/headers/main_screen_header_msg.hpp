#pragma once
// The input messages of the main-screen header, in a header of their own so that the root can
// send them without including the header bar.
#include <string>
#include <variant>

#include "lang/language.hpp"

namespace tvk310_exporter::headers::main_screen_header {

// SAVE_TO_PDF (false) or SAVE_TO_CSV (true).
struct Export {
    bool csv = false;
};
// The selected client's label, shown beside BACK.
struct SetClientName {
    std::string name;
};
// BACK (false): back to the client page.
struct SwitchScreen {
    bool main_screen = false;
};
// The machine search entry's whole text.
struct Search {
    std::string text;
};
// After a language switch.
struct Activate {
    lang::Language language;
};
// SCARCE (false) or VERBOSE (true).
struct SetVerbose {
    bool verbose = true;
};
// Translate the fixed texts again at the next view pass.
struct Retranslate {};
// The view step has translated them.
struct TextsTranslated {};
// The theme of both headers changed.
struct SetDarkMode {
    bool dark = false;
};
// The header's own theme button; dark is the new state.
struct ThemeToggled {
    bool dark = false;
};
struct SetBusy {
    bool busy = false;
};
// SAVE_CLIENT.
struct SaveClient {};

}  // namespace tvk310_exporter::headers::main_screen_header

namespace tvk310_exporter::headers {

using MainScreenHeaderMsg =
    std::variant<main_screen_header::Export, main_screen_header::SetClientName,
                 main_screen_header::SwitchScreen, main_screen_header::Search,
                 main_screen_header::Activate, main_screen_header::SetVerbose,
                 main_screen_header::Retranslate, main_screen_header::TextsTranslated,
                 main_screen_header::SetDarkMode, main_screen_header::ThemeToggled,
                 main_screen_header::SetBusy, main_screen_header::SaveClient>;

}  // namespace tvk310_exporter::headers
