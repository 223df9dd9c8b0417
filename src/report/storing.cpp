#include "report/storing.hpp"

#include <string>

#include "lang/lookup.hpp"
#include "log/log.hpp"
#include "platform/message_box.hpp"

namespace tvk310_exporter::report {
namespace {

void report_failure(const std::expected<void, std::string>& written, std::string_view file) {
    if (written) return;
    log::get("tvk310_exporter::headers::client_header")
        ->error("Failed to write {}: {}", file, written.error());
    platform::show_message_box(platform::BoxKind::Warning, lang::tr("WARNING"),
                               lang::tr("ERROR") + "\n" + written.error());
}

}  // namespace

void store_report_preferences(const ReportPreferences& preferences) {
    report_failure(save_report_preferences(preferences), "config.toml");
    REPORT_PREFERENCES().set(preferences);
}

void store_client_preferences(const ClientPreferences& preferences) {
    CLIENT_PREFERENCES().set(preferences);
    report_failure(save_client_preferences(client_preferences_path(), preferences),
                   "current_client_selection.ron");
}

}  // namespace tvk310_exporter::report
