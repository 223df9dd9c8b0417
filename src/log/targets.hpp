#pragma once
// Every log target of the program, each written once, floor by floor from the bottom. A target is
// part of the program's contract: the lines of "latest.log" are read by their target, so a target
// keeps its text when code moves. A module's target is its namespace path; where a file's folder
// says otherwise, the note says why. A module names its logger once with
// `constexpr auto& logger = log::of<log::target::CONVERT>;`.
#include <string_view>

namespace tvk310_exporter::log::target {

// src/state/state.cpp.
inline constexpr std::string_view STATE = "tvk310_exporter::state";

// src/state/config.cpp (namespace state): the theme setting, logged as a module of its own at
// the top of the namespace, as it always was.
inline constexpr std::string_view CONFIG = "tvk310_exporter::config";

// src/platform/message_box.cpp: the line that stands in for a box where the system shows none.
inline constexpr std::string_view MESSAGE_BOX = "tvk310_exporter::platform::message_box";

// src/lang/key_tables.cpp (the built-in key tables) and src/lang/lookup.cpp (the translation
// databases it loads): the language data counts as one database.
inline constexpr std::string_view LANG_DATABASE = "tvk310_exporter::lang::database";

// src/convert/*.cpp.
inline constexpr std::string_view CONVERT = "tvk310_exporter::convert";

// src/communication/uart.cpp: the tester link.
inline constexpr std::string_view UART = "tvk310_exporter::communication::uart";

// src/download/download.cpp.
inline constexpr std::string_view DOWNLOAD = "tvk310_exporter::download";

// src/glib/row_type.cpp: the aborts inside GLib callbacks.
inline constexpr std::string_view GLIB = "tvk310_exporter::glib";

// src/report/preferences.cpp.
inline constexpr std::string_view REPORT = "tvk310_exporter::report";

// src/export/pdf/export.cpp, page_decorator.cpp and step_tables.cpp. The namespace is
// `exports::pdf` only because `export` is a C++ keyword.
inline constexpr std::string_view PDF = "tvk310_exporter::export::pdf";

// src/ui/open_client_row.cpp and src/ui/columns.cpp: the list helpers that the screens share
// count as one utility module.
inline constexpr std::string_view UI_UTILS = "tvk310_exporter::ui::utils";

// src/menus/main_screen.cpp.
inline constexpr std::string_view MAIN_SCREEN = "tvk310_exporter::menus::main_screen";

// src/menus/client_selection.cpp.
inline constexpr std::string_view CLIENT_SELECTION = "tvk310_exporter::menus::client_selection";

// src/open_save/client_file.cpp: its one line tells of a saved file.
inline constexpr std::string_view SAVE = "tvk310_exporter::open_save::save";

// src/headers/main_screen_header.cpp.
inline constexpr std::string_view MAIN_SCREEN_HEADER =
    "tvk310_exporter::headers::main_screen_header";

// src/headers/client_header.cpp, and what the client header does or opens, wherever it lives now:
// the two preference windows (src/dialogs/client_preferences_dialog.cpp,
// src/dialogs/report_preferences_dialog.cpp), the storing of the report preferences
// (src/report/storing.cpp) and the decoding of the report logo (src/export/pdf/report_logo.cpp).
inline constexpr std::string_view CLIENT_HEADER = "tvk310_exporter::headers::client_header";

// src/app/*.cpp: the root component, its worker, dialogs and start-up log as the program itself.
inline constexpr std::string_view ROOT = "tvk310_exporter";

}  // namespace tvk310_exporter::log::target
