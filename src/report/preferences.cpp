#include "report/preferences.hpp"

#include <stdexcept>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <toml++/toml.h>

#include "json/escape.hpp"
#include "log/log.hpp"
#include "report/fields.hpp"
#include "report/io.hpp"
#include "state/ron.hpp"

namespace tvk310_exporter::report {
namespace {

using models::detail::Record;

constexpr std::string_view kReportFile = "config.toml";
constexpr std::string_view kClientFile = "current_client_selection.ron";

auto logger() { return log::get("tvk310_exporter::report"); }

using Text = std::expected<std::optional<std::string>, std::string>;

// A JSON string is a TOML basic string too, except that TOML also forbids a raw DEL.
void append_toml_string(std::string& out, std::string_view text) {
    std::string quoted;
    json::append_quoted(quoted, text);
    for (char c : quoted) {
        if (c == '\x7f') {
            out += "\\u007f";
        } else {
            out += c;
        }
    }
}

struct TomlSource {
    const toml::table& table;
    Text text(std::string_view key, bool) const {
        const toml::node* node = table.get(key);
        if (node == nullptr) return std::optional<std::string>();
        if (!node->is_string())
            return std::unexpected(fmt::format("invalid type for `{}`, expected a string", key));
        return std::optional<std::string>(node->as_string()->get());
    }
};

template <class R>
std::expected<R, std::string> read_toml(std::string_view text) {
    toml::table table;
    try {
        table = toml::parse(text);
    } catch (const toml::parse_error& error) {
        return std::unexpected(std::string(error.description()));
    }
    TomlSource source{table};
    return detail::read_fields<R>(source);
}

struct RonSource {
    const state::ron::Value& record;
    Text text(std::string_view key, bool optional) const {
        auto field = state::ron::optional_field(record, Record<ClientPreferences>::type_name, key);
        if (!field) return std::unexpected(field.error());
        const state::ron::Value* value = *field;
        if (value == nullptr) return std::optional<std::string>();
        if (optional) {
            auto option = value->as_option();
            if (!option) return std::unexpected(fmt::format("`{}` is not an option", key));
            value = *option;
            if (value == nullptr) return std::optional<std::string>();
        }
        if (value->kind != state::ron::Value::Kind::String)
            return std::unexpected(fmt::format("invalid type for `{}`, expected a string", key));
        return std::optional<std::string>(value->text);
    }
};

template <class R>
R load_or_default(const std::filesystem::path& path,
                  std::expected<R, std::string> (*read)(std::string_view)) {
    auto text = read_file(path);
    if (!text) return R{};
    if (!valid_utf8(*text)) {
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

std::string report_preferences_toml(const ReportPreferences& preferences) {
    std::string out;
    detail::for_each_field<ReportPreferences>([&](const auto& f) {
        const auto& value = preferences.*(f.member);
        if constexpr (requires { value.has_value(); }) {
            if (!value) return;
            out += f.key, out += " = ", append_toml_string(out, *value);
        } else {
            out += f.key, out += " = ", append_toml_string(out, value);
        }
        out += '\n';
    });
    return out;
}

std::expected<ReportPreferences, std::string> read_report_preferences_toml(std::string_view text) {
    return read_toml<ReportPreferences>(text);
}

std::expected<ClientPreferences, std::string> read_client_preferences_toml(std::string_view text) {
    return read_toml<ClientPreferences>(text);
}

std::string client_preferences_ron(const ClientPreferences& preferences) {
    std::vector<std::pair<std::string, std::string>> fields;
    detail::for_each_field<ClientPreferences>([&](const auto& f) {
        const auto& value = preferences.*(f.member);
        if constexpr (requires { value.has_value(); }) {
            fields.emplace_back(f.key, state::ron::write_optional_string(value));
        } else {
            fields.emplace_back(f.key, state::ron::write_string(value));
        }
    });
    return state::ron::write_struct(fields);
}

std::expected<ClientPreferences, std::string> read_client_preferences_ron(std::string_view text) {
    auto value = state::ron::parse(text);
    if (!value) return std::unexpected(value.error().message);
    if (auto ok = state::ron::expect_struct(*value, Record<ClientPreferences>::type_name); !ok)
        return std::unexpected(ok.error());
    RonSource source{*value};
    return detail::read_fields<ClientPreferences>(source);
}

std::string client_preferences_cprefs(const ClientPreferences& preferences) {
    std::string out = "{";
    detail::for_each_field<ClientPreferences>([&](const auto& f) {
        const auto& value = preferences.*(f.member);
        if (out.size() > 1) out += ',';
        json::append_quoted(out, f.key);
        out += ':';
        if constexpr (requires { value.has_value(); }) {
            if (value) {
                json::append_quoted(out, *value);
            } else {
                out += "null";
            }
        } else {
            json::append_quoted(out, value);
        }
    });
    out += '}';
    return out;
}

std::expected<ClientPreferences, std::string> read_client_preferences_cprefs(
    std::string_view text) {
    auto record = models::detail::read_text<ClientPreferences>(text);
    if (!record) {
        const auto& e = record.error();
        return std::unexpected(fmt::format("{} at line {} column {}", e.message, e.line, e.column));
    }
    return std::move(*record);
}

ReportPreferences load_report_preferences() {
    return load_or_default<ReportPreferences>(report_preferences_path(),
                                              &read_report_preferences_toml);
}

std::expected<void, std::string> save_report_preferences(const ReportPreferences& preferences) {
    return write_file(report_preferences_path(), report_preferences_toml(preferences));
}

ClientPreferences load_client_preferences(const std::filesystem::path& path) {
    // Exactly "ron": any other spelling of the extension is read as TOML.
    const bool ron = path.extension() == ".ron";
    return load_or_default<ClientPreferences>(
        path, ron ? &read_client_preferences_ron : &read_client_preferences_toml);
}

std::expected<void, std::string> save_client_preferences(const std::filesystem::path& path,
                                                         const ClientPreferences& preferences) {
    return write_file(path, client_preferences_ron(preferences));
}

std::filesystem::path client_preferences_path() { return state::APP_DATA_DIR() / kClientFile; }

std::expected<ClientPreferences, std::string> import_client_preferences(
    const std::filesystem::path& path) {
    auto text = read_file(path);
    if (!text) return std::unexpected(fmt::format("Cannot read {}", path.string()));
    if (!valid_utf8(*text)) return std::unexpected(std::string("invalid UTF-8"));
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
