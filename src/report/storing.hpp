#pragma once
// How the client header stores the preferences that its two windows confirm, through `files`
// (the effects' files). A write that fails is logged at error level and shown in `box` (the
// effects' warning box): which setting was not saved, in the user's language, over the system's
// reason; one confirmation raises one box at most. The process-wide copy keeps the new value
// either way.
#include <optional>
#include <string>

#include "platform/files.hpp"
#include "platform/warning_box.hpp"
#include "report/preferences.hpp"

namespace tvk310_exporter::report {

// Writes "config.toml", then replaces REPORT_PREFERENCES. `logo_not_stored`: why the window
// could not store the new "logo.jpg" of the same OK, said in the same box.
void store_report_preferences(const ReportPreferences& preferences, platform::Files& files,
                              platform::WarningBox& box,
                              const std::optional<std::string>& logo_not_stored = std::nullopt);
// Replaces CLIENT_PREFERENCES, then writes "current_client_selection.ron".
void store_client_preferences(const ClientPreferences& preferences, platform::Files& files,
                              platform::WarningBox& box);

}  // namespace tvk310_exporter::report
