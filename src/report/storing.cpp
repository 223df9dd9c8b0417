/*
 * Saves the preferences a window confirms and updates the process-wide copy whatever the outcome.
 * Each failed write is logged and kept as a language key with the system's reason. All failures of
 * one confirmation therefore share a single warning box.
 */
#include "report/storing.hpp"

#include <vector>

#include "lang/filled.hpp"
#include "log/log.hpp"

namespace tvk310_exporter::report {
namespace {

constexpr auto& logger = log::of<log::target::CLIENT_HEADER>;

void add_failure(std::vector<lang::NotSaved>& failures,
                 const std::expected<void, std::string>& written, std::string_view file,
                 std::string_view key) {
    // A successful write adds nothing, so the box appears only when something failed.
    if (written) return;
    logger()->error("Failed to write {}: {}", file, written.error());
    failures.push_back({key, written.error()});
}

void show_failures(const std::vector<lang::NotSaved>& failures, platform::WarningBox& box) {
    if (!failures.empty()) box.show(lang::not_saved_text(failures));
}

}  // namespace

void store_report_preferences(const ReportPreferences& preferences, platform::Files& files,
                              platform::WarningBox& box,
                              const std::optional<std::string>& logo_not_stored) {
    std::vector<lang::NotSaved> failures;
    // The logo failure comes first in the box, ahead of the file failure.
    if (logo_not_stored) failures.push_back({"LOGO_NOT_SAVED", *logo_not_stored});
    add_failure(failures, save_report_preferences(preferences, files), "config.toml",
                "REPORT_PREFERENCES_NOT_SAVED");
    show_failures(failures, box);
    REPORT_PREFERENCES().set(preferences);
}

void store_client_preferences(const ClientPreferences& preferences, platform::Files& files,
                              platform::WarningBox& box) {
    // Set before the write, so the copy holds the new value even when writing fails.
    CLIENT_PREFERENCES().set(preferences);
    std::vector<lang::NotSaved> failures;
    add_failure(failures, save_client_preferences(client_preferences_path(), preferences, files),
                "current_client_selection.ron", "CLIENT_PREFERENCES_NOT_SAVED");
    show_failures(failures, box);
}

}  // namespace tvk310_exporter::report
