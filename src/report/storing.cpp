#include "report/storing.hpp"

#include <string>

#include "lang/lookup.hpp"
#include "log/log.hpp"

namespace tvk310_exporter::report {
namespace {

constexpr auto& logger = log::of<log::target::CLIENT_HEADER>;

void report_failure(const std::expected<void, std::string>& written, std::string_view file,
                    platform::WarningBox& box) {
    if (written) return;
    logger()->error("Failed to write {}: {}", file, written.error());
    box.show(lang::tr("ERROR") + "\n" + written.error());
}

}  // namespace

void store_report_preferences(const ReportPreferences& preferences, platform::Files& files,
                              platform::WarningBox& box) {
    report_failure(save_report_preferences(preferences, files), "config.toml", box);
    REPORT_PREFERENCES().set(preferences);
}

void store_client_preferences(const ClientPreferences& preferences, platform::Files& files,
                              platform::WarningBox& box) {
    CLIENT_PREFERENCES().set(preferences);
    report_failure(save_client_preferences(client_preferences_path(), preferences, files),
                   "current_client_selection.ron", box);
}

}  // namespace tvk310_exporter::report
