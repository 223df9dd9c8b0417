/*
 * Turns the preference records into TOML and compact JSON text and back. The writers walk each
 * record's fields in declared order through detail::for_each_field. The TOML reader parses a whole
 * table and serves its keys to detail::read_fields through TomlSource. The JSON reader is
 * record::read_text.
 */
#include "report/preferences.hpp"

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <toml++/toml.h>

#include "json/escape.hpp"
#include "report/fields.hpp"
#include "text/utf8.hpp"

// The TOML and JSON forms of the preferences; no file, no log, so a fuzz target takes this file
// alone.
namespace tvk310_exporter::report {
namespace {

using record::Record;

using detail::Text;

// A JSON string is a TOML basic string too, except that TOML also forbids a raw DEL.
void append_toml_string(std::string& out, std::string_view text) {
    // Quoted into its own buffer first, so the DEL pass touches only this value and not what `out`
    // already holds.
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
    // The optional flag is ignored: TOML has no none value, so an absent key is the only way to
    // say none.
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
    // Broken text arrives as a toml::parse_error; its description becomes the reason, without the
    // source position.
    try {
        table = toml::parse(text);
    } catch (const toml::parse_error& error) {
        return std::unexpected(std::string(error.description()));
    }
    TomlSource source{table};
    return detail::read_fields<R>(source);
}

}  // namespace

std::string report_preferences_toml(const ReportPreferences& preferences) {
    std::string out;
    detail::for_each_field<ReportPreferences>([&](const auto& f) {
        const auto& value = preferences.*(f.member);
        if constexpr (requires { value.has_value(); }) {
            // A missing logo name writes no line at all, which reads back as none.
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

std::string client_preferences_cprefs(const ClientPreferences& preferences) {
    std::string out = "{";
    detail::for_each_field<ClientPreferences>([&](const auto& f) {
        const auto& value = preferences.*(f.member);
        // Only the opening brace has been written before the first field, so a size of 1 means no
        // comma yet. The first field gives {"client":..., and each later one adds ,"key":...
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
    // Exchanged files pass through editors, several of which put a mark in front on saving.
    auto record = record::read_text<ClientPreferences>(text::without_byte_order_mark(text));
    if (!record) {
        const auto& e = record.error();
        // The reader's line and column are added so the user can find the fault in the file.
        return std::unexpected(fmt::format("{} at line {} column {}", e.message, e.line, e.column));
    }
    return std::move(*record);
}

}  // namespace tvk310_exporter::report
