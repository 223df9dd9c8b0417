#pragma once
// Internal to the report library: the field tables of the two preference records, from which
// the three file forms are read and written.
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include <fmt/format.h>

#include "record/record.hpp"
#include "report/preferences.hpp"

namespace tvk310_exporter::record {

using report::ClientPreferences, report::ReportPreferences;

TVK_RECORD(ReportPreferences, TVK_FIELD(contractor_address), TVK_FIELD(contractor_contact_details),
           TVK_FIELD(logo_display_filename));
TVK_RECORD(ClientPreferences, TVK_FIELD(client), TVK_FIELD(client_representative),
           TVK_FIELD(imported_from));

}  // namespace tvk310_exporter::record

namespace tvk310_exporter::report::detail {

using record::Record;

// Calls `fn` with each field of R's table, in order.
template <class R, class F>
void for_each_field(F&& fn) {
    std::apply([&](const auto&... f) { (fn(f), ...); }, Record<R>::fields);
}

// What a source gives for one key.
using Text = std::expected<std::optional<std::string>, std::string>;

// Reads a record of text fields from any source that answers `Text text(key, optional)`
// with the text, nothing when the key is absent (or none for an optional one), or the reason
// the value is refused. A missing required text rejects the record.
template <class R, class Source>
std::expected<R, std::string> read_fields(Source& source) {
    static_assert(record::field_count<R> == record::aggregate_arity<R>(),
                  "field table does not cover the record");
    R out{};
    std::string error;
    for_each_field<R>([&](const auto& f) {
        if (!error.empty()) return;
        auto& member = out.*(f.member);
        constexpr bool optional = record::IsOptional<std::remove_cvref_t<decltype(member)>>::value;
        auto got = source.text(f.key, optional);
        if (!got) {
            error = std::move(got.error());
        } else if constexpr (optional) {
            member = std::move(*got);
        } else if (!*got) {
            error = fmt::format("missing field `{}`", f.key);
        } else {
            member = std::move(**got);
        }
    });
    if (!error.empty()) return std::unexpected(std::move(error));
    return out;
}

}  // namespace tvk310_exporter::report::detail
