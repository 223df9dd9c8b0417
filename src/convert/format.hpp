#pragma once
// Turning the tester's raw values into display texts: timestamps as UTC dates, the result
// counts of an auto test, colour markup, the pass flag of a result state, and JSON values as
// text.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "models/autos.hpp"

namespace tvk310_exporter::convert {

// The tester's "no date set".
inline constexpr std::int64_t UNSET_TIMESTAMP = 1240428288;

inline constexpr std::string_view OK_COLOUR = "#137B03";         // "OK_RES"
inline constexpr std::string_view NOT_OK_COLOUR = "#C01C28";     // "NOT_OK_RES"
inline constexpr std::string_view OK_YELLOW_COLOUR = "#FFAE00";  // "OK_YELLOW_RES"
inline constexpr std::string_view GREY_COLOUR = "#666666";       // secondary values

// "dd.mm.yyyy HH:MM:SS" in UTC, or tr("NOT_SPECIFIED") for the unset timestamp.
std::string format_date_time(std::int64_t timestamp);
// "dd.mm.yyyy" in UTC, or tr("NOT_SPECIFIED") for the unset timestamp and for -1.
std::string format_date(std::int64_t timestamp);

// First and last measurement timestamps (the unset one skipped), or tr("NOT_MEASURED_YET") when
// the first measured step's first measurement has no date, or nothing is measured.
std::expected<std::pair<std::int64_t, std::int64_t>, std::string> measurement_date_range(
    const models::autos::Auto& test);
// The same range as two format_date texts.
std::expected<std::pair<std::string, std::string>, std::string> measurement_dates_text(
    const models::autos::Auto& test);

struct ResultCounts {
    std::uint64_t unmeasured = 0;
    std::uint64_t passed = 0;
    std::uint64_t failed = 0;
    friend bool operator==(const ResultCounts&, const ResultCounts&) = default;
};
// A step without measurements is one unmeasured item; otherwise each measurement counts by the
// state of its first overall result.
ResultCounts count_results(const models::autos::Auto& test);
// "unmeasured/passed/failed", e.g. "2/10/1".
std::string result_counts_text(const models::autos::Auto& test);

// The five markup escapes, with "<small>" and "</small>" turned back into tags.
std::string escape_minimal(std::string_view text);
// `text` in a "<span foreground=\"colour\">" element; with an empty colour the escaped text alone.
// With a colour the text is escaped only when `escape` is set and it is not markup already
// (does not begin with "<span").
std::string colour_markup(std::string_view text, std::string_view colour, bool escape);

// "OK_RES", "OK_YELLOW_RES": true; "NOT_OK_RES": false; anything else: nothing.
std::optional<bool> state_passed(std::string_view state);

// A decimal text as a 32-bit float, locale-independent: optional sign, digits with an optional
// point, an optional exponent, or inf, infinity, nan in any case; nothing else, not even blanks.
// Read straight into a float (through a double it would round twice). Beyond the float range
// it is infinite when too large and zero when too small.
std::optional<float> read_f32(std::string_view text);

// A JSON string's content, or the compact JSON text of any other value.
std::string value_to_string(const nlohmann::json& value);

}  // namespace tvk310_exporter::convert
