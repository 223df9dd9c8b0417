/*
 * Loads and saves the report and client preference files in the data folder and keeps the
 * process-wide guarded copies, which are built on first use. Every load goes through
 * load_or_default, which turns any failure into the default record with a warning. The save
 * functions instead return the failure for the caller to show. set_report_preference and
 * set_client_preference change one named text field and refuse any other name.
 */
#include "report/preferences.hpp"

#include <stdexcept>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "log/log.hpp"
#include "platform/file_writer.hpp"
#include "ron/ron.hpp"
#include "text/utf8.hpp"

namespace tvk310_exporter::report {
namespace {

constexpr std::string_view kReportFile = "config.toml";
constexpr std::string_view kClientFile = "current_client_selection.ron";

constexpr auto& logger = log::of<log::target::REPORT>;

// A file that is there but gives nothing is worth a warning: the user's preferences look lost.
// A RON file is read no further than its bound, and one beyond it is refused as broken.
template <class R>
R load_or_default(const std::filesystem::path& path,
                  std::expected<R, std::string> (*read)(std::string_view), bool is_ron = false) {
    std::error_code ec;
    // Only a file that is surely absent gives the default silently. When the existence check
    // itself fails, the read below is tried and its failure is logged.
    if (!std::filesystem::exists(path, ec) && !ec) return R{};
    // One byte past the bound is enough for check_file_text below to see that a RON file is too
    // large.
    auto text = platform::read_file(path, is_ron ? ron::MAX_FILE_TEXT + 1 : std::string::npos);
    if (!text) {
        logger()->warn("{} cannot be read, so the preferences are empty: {}", path.string(),
                       text.error());
        return R{};
    }
    // The size check runs for every file but rejects only RON ones; a TOML file of any size goes
    // on.
    if (auto fits = ron::check_file_text(*text); is_ron && !fits) {
        logger()->warn("{} does not read, so the preferences are empty: {}", path.string(),
                       fits.error());
        return R{};
    }
    // Checked before parsing, so the readers only ever see UTF-8 text.
    if (!text::is_valid_utf8(*text)) {
        logger()->warn("{} is not UTF-8 text, so the preferences are empty", path.string());
        return R{};
    }
    auto record = read(*text);
    if (!record) {
        logger()->warn("{} does not read, so the preferences are empty: {}", path.string(),
                       record.error());
        return R{};
    }
    return std::move(*record);
}

std::filesystem::path report_preferences_path() { return state::APP_DATA_DIR() / kReportFile; }

}  // namespace

ReportPreferences load_report_preferences() {
    return load_or_default<ReportPreferences>(report_preferences_path(),
                                              &read_report_preferences_toml);
}

std::expected<void, std::string> save_report_preferences(const ReportPreferences& preferences,
                                                         platform::Files& files) {
    return files.write(report_preferences_path(), report_preferences_toml(preferences));
}

ClientPreferences load_client_preferences(const std::filesystem::path& path) {
    // Exactly "ron": any other spelling of the extension is read as TOML.
    const bool ron = path.extension() == ".ron";
    return load_or_default<ClientPreferences>(
        path, ron ? &read_client_preferences_ron : &read_client_preferences_toml, ron);
}

// Measures the exact text that save_client_preferences would write.
bool client_preferences_fit(const ClientPreferences& preferences) {
    return ron::check_file_text(client_preferences_ron(preferences)).has_value();
}

std::expected<void, std::string> save_client_preferences(const std::filesystem::path& path,
                                                         const ClientPreferences& preferences,
                                                         platform::Files& files) {
    std::string text = client_preferences_ron(preferences);
    // Refused before anything is written, so the old file stays as it was.
    if (auto fits = ron::check_file_text(text); !fits)
        return std::unexpected(fits.error() + ", so it would not be read back");
    return files.write(path, text);
}

std::filesystem::path client_preferences_path() { return state::APP_DATA_DIR() / kClientFile; }

std::expected<ClientPreferences, std::string> import_client_preferences(
    const std::filesystem::path& path) {
    auto text = platform::read_file(path);
    if (!text) return std::unexpected(text.error());
    // The exchanged file gets no size bound here, only the UTF-8 check before the JSON reader.
    if (!text::is_valid_utf8(*text))
        return std::unexpected(std::string("The file is not UTF-8 text"));
    return read_client_preferences_cprefs(*text);
}

void set_report_preference(ReportPreferences& preferences, std::string_view name,
                           std::string value) {
    // The logo name is not one of the names taken here.
    if (name == "contractor_address") {
        preferences.contractor_address = std::move(value);
    } else if (name == "contractor_contact_details") {
        preferences.contractor_contact_details = std::move(value);
    } else {
        throw std::logic_error(fmt::format("Unknown field name: {}", name));
    }
}

void set_client_preference(ClientPreferences& preferences, std::string_view name,
                           std::string value) {
    if (name == "client") {
        preferences.client = std::move(value);
    } else if (name == "client_representative") {
        preferences.client_representative = std::move(value);
    } else {
        throw std::logic_error(fmt::format("Unknown field name: {}", name));
    }
}

state::Guarded<ReportPreferences>& REPORT_PREFERENCES() {
    // A function-local static: the file is read on the first call, and C++ runs that first
    // initialisation once even when threads race to it.
    static state::Guarded<ReportPreferences> value(load_report_preferences());
    return value;
}

state::Guarded<ClientPreferences>& CLIENT_PREFERENCES() {
    static state::Guarded<ClientPreferences> value(
        load_client_preferences(client_preferences_path()));
    return value;
}

}  // namespace tvk310_exporter::report
