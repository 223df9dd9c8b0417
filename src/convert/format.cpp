/*
 * Formats the raw values of an auto test for display. This covers dates from second timestamps,
 * strict float reading, first and last measurement dates, result counts and span markup with a
 * foreground colour. The date functions share to_civil and treat UNSET_TIMESTAMP as missing. The
 * counting functions walk step_holder and each step's measurements, and each text function only
 * formats what its counterpart computes.
 */
#include "convert/format.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include <fmt/format.h>

#include "json/writer.hpp"
#include "lang/lookup.hpp"
#include "lang/text.hpp"

namespace tvk310_exporter::convert {
namespace {

using models::autos::Auto;

struct CivilTime {
    std::int64_t year;
    unsigned month, day, hour, minute, second;
};

// Days since 1970-01-01 to the proleptic Gregorian date (H. Hinnant's civil_from_days), on
// 64-bit numbers so that no timestamp overflows.
CivilTime to_civil(std::int64_t t) {
    // Division truncates toward zero, so a negative time leaves a negative remainder, and the
    // correction moves it into the previous day. Example: t = -1 gives days 0 and secs -1,
    // corrected to days -1 and secs 86399, which is 23:59:59 on the day before day zero.
    std::int64_t days = t / 86400;
    std::int64_t secs = t % 86400;
    if (secs < 0) {
        secs += 86400;
        days -= 1;
    }
    std::int64_t z = days + 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t y = yoe + era * 400;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2) ++y;
    return {y,
            static_cast<unsigned>(m),
            static_cast<unsigned>(d),
            static_cast<unsigned>(secs / 3600),
            static_cast<unsigned>(secs % 3600 / 60),
            static_cast<unsigned>(secs % 60)};
}

std::string date_part(const CivilTime& c) {
    return fmt::format("{:02}.{:02}.{:04}", c.day, c.month, c.year);
}

// Lower-cases only the first argument, so the second must already be lower case; every call here
// passes a lower-case literal.
bool ascii_iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<float> read_f32(std::string_view s) {
    std::string_view body = s;
    bool negative = false;
    // The sign is removed here because from_chars rejects a leading plus; it is put back on the
    // result at the end.
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (ascii_iequals(body, "inf") || ascii_iequals(body, "infinity"))
        return negative ? -INFINITY : INFINITY;
    if (ascii_iequals(body, "nan")) return NAN;
    // The whole text is checked first: digits, an optional point and fraction, then an optional
    // exponent. So 5. and .5 pass, while 1e, a lone point or any trailing text give nothing.
    std::size_t i = 0;
    std::size_t int_digits = 0, frac_digits = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++int_digits;
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++frac_digits;
    }
    if (int_digits + frac_digits == 0) return std::nullopt;
    std::size_t mantissa_end = i;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
        std::size_t exp_digits = 0;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++exp_digits;
        if (exp_digits == 0) return std::nullopt;
    }
    if (i != body.size()) return std::nullopt;

    float value = 0;
    auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    // Example: 1e50 has magnitude 1 from its mantissa plus 50, so it reads as infinity. 0.001e-50
    // has -2 plus -50 and reads as zero. Capping the exponent at one million keeps the digit loop
    // from overflowing.
    if (ec == std::errc::result_out_of_range) {
        // Too large reads as infinity, too small as zero. The decimal magnitude tells which: the
        // significant digits' position before the exponent, plus the exponent.
        std::string_view mantissa = body.substr(0, mantissa_end);
        std::int64_t magnitude = 0;
        std::size_t first = mantissa.find_first_not_of("0.");
        std::size_t point = mantissa.find('.');
        if (point == std::string_view::npos) point = mantissa.size();
        if (first != std::string_view::npos)
            magnitude = first < point ? static_cast<std::int64_t>(point - first)
                                      : -static_cast<std::int64_t>(first - point - 1);
        if (mantissa_end < body.size()) {
            std::string_view exp = body.substr(mantissa_end + 1);
            bool exp_negative = !exp.empty() && exp[0] == '-';
            if (!exp.empty() && (exp[0] == '-' || exp[0] == '+')) exp.remove_prefix(1);
            std::int64_t e = 0;
            for (char c : exp) e = std::min<std::int64_t>(e * 10 + (c - '0'), 1'000'000);
            magnitude += exp_negative ? -e : e;
        }
        value = magnitude > 0 ? INFINITY : 0.0f;
    } else if (ec != std::errc() || ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::string format_date_time(std::int64_t timestamp) {
    // Unlike format_date, a timestamp of -1 is not treated as unset here; it is formatted as a
    // time.
    if (timestamp == UNSET_TIMESTAMP) return lang::tr("NOT_SPECIFIED");
    CivilTime c = to_civil(timestamp);
    return fmt::format("{} {:02}:{:02}:{:02}", date_part(c), c.hour, c.minute, c.second);
}

std::string format_date(std::int64_t timestamp) {
    if (timestamp == UNSET_TIMESTAMP || timestamp == -1) return lang::tr("NOT_SPECIFIED");
    return date_part(to_civil(timestamp));
}

std::expected<std::pair<std::int64_t, std::int64_t>, std::string> measurement_date_range(
    const Auto& test) {
    // Only the first measurement of the first step that has any decides whether a range exists. If
    // its time is unset, the result is the not-measured text even when later measurements have
    // times.
    const models::autos::Measurement* seed = nullptr;
    for (const auto& step : test.step_holder) {
        if (!step.step.measurement.empty()) {
            seed = &step.step.measurement.front().measurement;
            break;
        }
    }
    if (seed == nullptr || seed->date_time == UNSET_TIMESTAMP)
        return std::unexpected(lang::tr("NOT_MEASURED_YET"));
    std::int64_t first = seed->date_time;
    std::int64_t last = seed->date_time;
    // The seed is visited again, which changes nothing because it already holds both bounds; other
    // unset times are skipped.
    for (const auto& step : test.step_holder) {
        for (const auto& m : step.step.measurement) {
            std::int64_t t = m.measurement.date_time;
            if (t == UNSET_TIMESTAMP) continue;
            if (t > last) last = t;
            if (t < first) first = t;
        }
    }
    return std::pair{first, last};
}

std::expected<std::pair<std::string, std::string>, std::string> measurement_dates_text(
    const Auto& test) {
    auto range = measurement_date_range(test);
    if (!range) return std::unexpected(range.error());
    return std::pair{format_date(range->first), format_date(range->second)};
}

ResultCounts count_results(const Auto& test) {
    ResultCounts counts;
    for (const auto& step : test.step_holder) {
        // A step without measurements counts once as unmeasured. A measured step counts once per
        // measurement, by that measurement's first overall result. So two measurements with OK_RES
        // and NOT_OK_RES add one passed and one failed.
        if (step.step.measurement.empty()) {
            ++counts.unmeasured;
            continue;
        }
        for (const auto& m : step.step.measurement) {
            for (const auto& r : m.measurement.result) {
                if (!r.result.is_overall) continue;
                const std::string& state = r.result.state;
                if (state == "NOT_JUDGED" || state == "OK_RES" || state == "OK_YELLOW_RES") {
                    ++counts.passed;
                } else if (state == "NOT_OK_RES" || state == "NOT_FINISHED") {
                    ++counts.failed;
                } else if (state == "NO_RESULT") {
                    ++counts.unmeasured;
                }
                // States not listed above, and measurements without an overall result, add to no
                // count.
                break;
            }
        }
    }
    return counts;
}

std::string result_counts_text(const Auto& test) {
    ResultCounts c = count_results(test);
    return fmt::format("{}/{}/{}", c.unmeasured, c.passed, c.failed);
}

std::string escape_minimal(std::string_view text) {
    // Everything is escaped first, then only the exact escaped forms of <small> and </small> are
    // turned back. So a<small>b</small><b> keeps its small tags, while <b> stays escaped.
    std::string escaped = lang::escape_markup(text);
    std::string out;
    out.reserve(escaped.size());
    static constexpr std::string_view kOpen = "&lt;small&gt;";
    static constexpr std::string_view kClose = "&lt;/small&gt;";
    std::string_view rest = escaped;
    while (!rest.empty()) {
        if (rest.starts_with(kOpen)) {
            out += "<small>";
            rest.remove_prefix(kOpen.size());
        } else if (rest.starts_with(kClose)) {
            out += "</small>";
            rest.remove_prefix(kClose.size());
        } else {
            out += rest.front();
            rest.remove_prefix(1);
        }
    }
    return out;
}

std::string colour_markup(std::string_view text, std::string_view colour, bool escape) {
    // Without a colour, the text is always escaped, whatever escape says. With a colour, text that
    // already starts with <span is treated as markup and wrapped unchanged.
    if (colour.empty()) return escape_minimal(text);
    std::string inner =
        escape && !text.starts_with("<span") ? escape_minimal(text) : std::string(text);
    return fmt::format("<span foreground=\"{}\">{}</span>", colour, inner);
}

// NOT_JUDGED, NOT_FINISHED and any other state give no verdict.
std::optional<bool> state_passed(std::string_view state) {
    if (state == "OK_RES" || state == "OK_YELLOW_RES") return true;
    if (state == "NOT_OK_RES") return false;
    return std::nullopt;
}

std::string value_to_string(const nlohmann::json& value) {
    // Strings come back without JSON quotes, and other values as compact JSON text, so the number
    // 230 becomes 230.
    if (value.is_string()) return value.get<std::string>();
    return json::compact_text(value);
}

}  // namespace tvk310_exporter::convert
