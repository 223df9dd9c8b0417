#pragma once
// How the client header stores the preferences that its two windows confirm, through `files`
// (the effects' files). A write that fails is logged at error level and shown in `box` (the
// effects' warning box), tr("ERROR") and the system's reason; the process-wide copy keeps the new
// value either way.
#include "platform/files.hpp"
#include "platform/warning_box.hpp"
#include "report/preferences.hpp"

namespace tvk310_exporter::report {

// Writes "config.toml", then replaces REPORT_PREFERENCES.
void store_report_preferences(const ReportPreferences& preferences, platform::Files& files,
                              platform::WarningBox& box);
// Replaces CLIENT_PREFERENCES, then writes "current_client_selection.ron".
void store_client_preferences(const ClientPreferences& preferences, platform::Files& files,
                              platform::WarningBox& box);

}  // namespace tvk310_exporter::report
