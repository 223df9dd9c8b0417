/*
 * Writes ClientPreferences as one RON struct and reads it back. Writing walks the fields in their
 * declared order and hands key and value pairs to ron::write_struct. Reading bounds the text size,
 * parses it and checks that the record is the ClientPreferences struct. It then lets
 * detail::read_fields ask RonSource for each key.
 */
#include "report/preferences.hpp"

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "report/fields.hpp"
#include "ron/ron.hpp"

// The RON form of the client preferences.
namespace tvk310_exporter::report {
namespace {

using record::Record;

using detail::Text;

struct RonSource {
    const ron::Value& record;
    // A missing key gives an empty optional, and read_fields decides whether that is allowed; a
    // key given twice fails inside optional_field. With `optional` set, the value must be None,
    // which also gives empty, or Some(...) around a string.
    Text text(std::string_view key, bool optional) const {
        auto field = ron::optional_field(record, Record<ClientPreferences>::type_name, key);
        if (!field) return std::unexpected(field.error());
        const ron::Value* value = *field;
        if (value == nullptr) return std::optional<std::string>();
        if (optional) {
            auto option = value->as_option();
            if (!option) return std::unexpected(fmt::format("`{}` is not an option", key));
            value = *option;
            if (value == nullptr) return std::optional<std::string>();
        }
        if (value->kind != ron::Value::Kind::String)
            return std::unexpected(fmt::format("invalid type for `{}`, expected a string", key));
        return std::optional<std::string>(value->text);
    }
};

}  // namespace

std::string client_preferences_ron(const ClientPreferences& preferences) {
    std::vector<std::pair<std::string, std::string>> fields;
    detail::for_each_field<ClientPreferences>([&](const auto& f) {
        const auto& value = preferences.*(f.member);
        // Optional members become Some("...") or None; plain strings become a quoted text.
        if constexpr (requires { value.has_value(); }) {
            fields.emplace_back(f.key, ron::write_optional_string(value));
        } else {
            fields.emplace_back(f.key, ron::write_string(value));
        }
    });
    return ron::write_struct(fields);
}

std::expected<ClientPreferences, std::string> read_client_preferences_ron(std::string_view text) {
    if (auto fits = ron::check_file_text(text); !fits) return std::unexpected(fits.error());
    auto value = ron::parse(text);
    if (!value) return std::unexpected(value.error().message);
    if (auto ok = ron::expect_struct(*value, Record<ClientPreferences>::type_name); !ok)
        return std::unexpected(ok.error());
    RonSource source{*value};
    return detail::read_fields<ClientPreferences>(source);
}

}  // namespace tvk310_exporter::report
