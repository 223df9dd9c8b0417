#include "report/preferences.hpp"

#include <stdexcept>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "log/log.hpp"
#include "platform/file_writer.hpp"
#include "text/utf8.hpp"

namespace tvk310_exporter::report {
namespace {

constexpr std::string_view kReportFile = "config.toml";
constexpr std::string_view kClientFile = "current_client_selection.ron";

auto logger() { return log::get("tvk310_exporter::report"); }

template <class R>
R load_or_default(const std::filesystem::path& path,
                  std::expected<R, std::string> (*read)(std::string_view)) {
    auto text = platform::read_file(path);
    if (!text) return R{};
    if (!text::is_valid_utf8(*text)) {
        logger()->debug("{} is not UTF-8", path.string());
        return R{};
    }
    auto record = read(*text);
    if (!record) {
        logger()->debug("{} rejected: {}", path.string(), record.error());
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

std::expected<void, std::string> save_report_preferences(const ReportPreferences& preferences) {
    return platform::write_file(report_preferences_path(), report_preferences_toml(preferences));
}

ClientPreferences load_client_preferences(const std::filesystem::path& path) {
    // Exactly "ron": any other spelling of the extension is read as TOML.
    const bool ron = path.extension() == ".ron";
    return load_or_default<ClientPreferences>(
        path, ron ? &read_client_preferences_ron : &read_client_preferences_toml);
}

std::expected<void, std::string> save_client_preferences(const std::filesystem::path& path,
                                                         const ClientPreferences& preferences) {
    return platform::write_file(path, client_preferences_ron(preferences));
}

std::filesystem::path client_preferences_path() { return state::APP_DATA_DIR() / kClientFile; }

std::expected<ClientPreferences, std::string> import_client_preferences(
    const std::filesystem::path& path) {
    auto text = platform::read_file(path);
    if (!text) return std::unexpected(fmt::format("Cannot read {}", path.string()));
    if (!text::is_valid_utf8(*text)) return std::unexpected(std::string("invalid UTF-8"));
    return read_client_preferences_cprefs(*text);
}

void set_report_preference(ReportPreferences& preferences, std::string_view name,
                           std::string value) {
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
    static state::Guarded<ReportPreferences> value(load_report_preferences());
    return value;
}

state::Guarded<ClientPreferences>& CLIENT_PREFERENCES() {
    static state::Guarded<ClientPreferences> value(
        load_client_preferences(client_preferences_path()));
    return value;
}

}  // namespace tvk310_exporter::report
