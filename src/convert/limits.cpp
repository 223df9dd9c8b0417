/*
 * Turns a step's limits into display rows. convert_limits pairs each limit with the first measure
 * naming its number, picks a display name through limit_name and a value text through one of
 * several branches, then sorts the rows by the function's order list and only then translates
 * their names. Value texts come from limit_text for plain bounds or from limit_description for
 * limits with calculation parameters; both log unusable data and show "X" rather than failing the
 * auto test. A measured-reference limit takes its lower bound from the MEAS_LIM_RES measure and
 * erases that measure from the caller's vector.
 */
#include "convert/limits.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "convert/environment.hpp"
#include "convert/format.hpp"
#include "convert/order.hpp"
#include "lang/lookup.hpp"
#include "lang/text.hpp"
#include "log/log.hpp"

namespace tvk310_exporter::convert {
namespace {

// Compared verbatim against the CONN parameter's value, markup tags included, so only exactly
// these spellings count as three-phase.
constexpr std::string_view THREE_PHASE_N =
    "L<small>1</small>/L<small>2</small>/L<small>3</small>/N";
constexpr std::string_view THREE_PHASE = "L<small>1</small>/L<small>2</small>/L<small>3</small>";

constexpr auto& logger = log::of<log::target::CONVERT>;

// Reads only the text before the first space, so "0.2 Ω" yields 0.2 and a text without a space is
// read whole; a prefix that is not a number yields nothing.
std::optional<float> usable_bound(std::string_view text) {
    auto value = read_f32(text.substr(0, text.find(' ')));
    if (!value) return std::nullopt;
    return value;
}

// Non-finite values and magnitudes of 9999999 and above count as no bound: the 1000000000.0 upper
// bound written for a measured reference fails here.
bool is_usable(float v) { return std::isfinite(v) && std::fabs(v) < 9999999.0f; }

// The value text of the first parameter of that name; empty when there is none.
std::string parameter_text(const models::autos::Limit& limit, std::string_view name) {
    for (const auto& holder : limit.calc_parameters)
        if (holder.parameter.name == name) return value_to_string(holder.parameter.value);
    return std::string();
}

// The MEAS text for a limit description. A MEAS value that is no string is described by its
// JSON text instead of failing the whole auto test.
std::string description_mode(const StepSettings& settings) {
    const auto* meas = find_setting(settings, "MEAS");
    if (meas == nullptr) return {};
    if (!meas->value.is_string()) logger()->error("The MEAS wasn't String? O_o");
    return value_to_string(meas->value);
}

std::string described(std::string_view function, const StepSettings& settings,
                      const models::autos::Limit& limit) {
    auto text = limit_description(function, description_mode(settings), limit);
    if (text) return std::move(*text);
    // A limit that cannot be described is shown as "no limit", not as a failed auto test.
    logger()->error("{}", text.error());
    return "X";
}

std::string limit_name(std::string_view function, const std::string& key,
                       const StepSettings& settings, const std::vector<Parameter>& parameters) {
    // RCD keys are renamed only when MEAS is the string "AUTO"; a missing or non-string MEAS keeps
    // the key.
    if (function == "RCD") {
        const auto* meas = find_setting(settings, "MEAS");
        if (meas == nullptr || !meas->value.is_string() ||
            meas->value.get_ref<const std::string&>() != "AUTO")
            return key;
        // Longest prefix first: "X_1_2_DC_POS__ms" also starts with "X_1", so in the other order
        // it would become "Idelta1". Keys such as "X_2_SIN_POS__ms" match none and stay unchanged.
        if (key.starts_with("X_1_2")) return "Idelta1_2";
        if (key.starts_with("X_1")) return "Idelta1";
        if (key.starts_with("X_5")) return "Idelta5";
        if (key.starts_with("X_00")) return "tdelta6ma";
        return key;
    }
    if (function == "UP") {
        // Every per-line THD key, e.g. "THD_U_L1_N__%", collapses to the single "THD_U__%" that
        // the UP limit order lists.
        if (key.starts_with("THD_U_")) return "THD_U__%";
        // With either three-phase connection every key starting with "U_" becomes "T_U"; a
        // single-phase or missing CONN keeps the key.
        const auto conn = std::find_if(parameters.begin(), parameters.end(),
                                       [](const Parameter& p) { return p.raw_name == "CONN"; });
        if (conn != parameters.end() &&
            (conn->value == THREE_PHASE_N || conn->value == THREE_PHASE) && key.starts_with("U_"))
            return "T_U";
        return key;
    }
    if (function == "URES") {
        if (key == "T_RES__s") return "Ts_TRIP_OUT_TIME__ms";
        if (key == "U_RES__V") return "T_U";
    }
    return key;
}

bool measured_reference(const models::autos::Limit& limit) {
    // True only for an enabled limit with calculation parameters whose first
    // LIMIT_VOLTAGE_NOM_METHOD parameter is the string "MEASURED"; later parameters of that name
    // are never looked at.
    if (limit.calc_parameters.empty() || limit.enabled == "EVAL_DISABLED") return false;
    for (const auto& holder : limit.calc_parameters)
        if (holder.parameter.name == "LIMIT_VOLTAGE_NOM_METHOD")
            return holder.parameter.value.is_string() &&
                   holder.parameter.value.get_ref<const std::string&>() == "MEASURED";
    return false;
}

}  // namespace

std::string limit_text(const models::autos::Limit& limit, std::string_view /*unit*/) {
    std::string text;
    // Equal bounds are shown verbatim, even a non-numeric text, which the underscore test below
    // may translate.
    if (limit.value_low == limit.value_high) {
        text = limit.value_low;
    } else {
        // A side counts only when both sides parse: low "0.2", high "10" gives "0.2...10"; low
        // "0.2", high "1e9" gives "0.2"; low "0.2", high "abc" leaves neither usable and ends in
        // "X".
        auto low = usable_bound(limit.value_low);
        auto high = usable_bound(limit.value_high);
        bool low_ok = low && high && is_usable(*low);
        bool high_ok = low && high && is_usable(*high);
        if (low_ok && high_ok) {
            text = limit.value_low + "..." + limit.value_high;
        } else if (low_ok) {
            text = limit.value_low;
        } else if (high_ok) {
            text = limit.value_high;
        } else {
            logger()->error("No limits? O_o#");
            return "X";
        }
    }
    // Escaping comes before translation, so tr receives the escaped text; the "X" return above
    // gets neither escaping nor the "*" mark.
    text = lang::escape_markup(text);
    if (text.find('_') != std::string::npos) text = lang::tr(text);
    return limit.standard ? text : "*" + text;
}

std::expected<std::string, std::string> limit_description(std::string_view function,
                                                          std::string_view mode,
                                                          const models::autos::Limit& limit) {
    using lang::tr;
    // A calculation parameter that is absent shows as an empty text, leaving only the unit after
    // its colon, e.g. "m" for a missing LIMIT_LENGTH.
    if (function == "RPE") {
        return fmt::format("{}; {}:{}m, {}:{}, {}:{}mm², {}:{}Ω", limit_text(limit, "Ω"),
                           tr("LIMIT_LENGTH"), parameter_text(limit, "LIMIT_LENGTH"),
                           tr("LIMIT_MATERIAL"),
                           tr_if_known(parameter_text(limit, "LIMIT_MATERIAL")),
                           tr("LIMIT_SECTION"), parameter_text(limit, "LIMIT_SECTION"),
                           tr("LIMIT_TOLERANCE"), parameter_text(limit, "LIMIT_TOLERANCE"));
    }
    if (function == "LOOP") {
        // The tester's values are looked up as values: a fuse type "gG" no table knows stays
        // "gG" instead of the upper-cased miss of a key.
        return fmt::format("{}; {}: {}, {}: {}, {}: {}", limit_text(limit, "A"), tr("TYPE"),
                           tr_if_known(parameter_text(limit, "LIMIT_TYPE")), tr("MAINS_SYSTEM"),
                           tr_if_known(parameter_text(limit, "MAINS_SYSTEM")), tr("I_NOM"),
                           tr_if_known(parameter_text(limit, "LIMIT_CURRENT_NOM")));
    }
    // These two cases return the lower bound raw: no escaping, no translation, no "*" mark.
    if ((function == "UP" && mode == "VMETERS") || (function == "ILEAK" && mode == "ILOAD_CLAMP"))
        return limit.value_low;
    return std::unexpected(std::string("INVALID LIMIT!"));
}

std::vector<Limit> convert_limits(std::string_view function, const Limits& limits,
                                  const StepSettings& settings, std::vector<Measure>& measures,
                                  const std::vector<Parameter>& parameters) {
    std::vector<Limit> rows;
    for (const auto& holder : limits) {
        const auto& limit = holder.limit;
        // A negative limit_number never pairs. Limits with no pair, or paired with TRIPOUTS,
        // produce no row at all.
        const auto paired = std::find_if(measures.begin(), measures.end(), [&](const Measure& m) {
            return m.limit_number >= 0 &&
                   static_cast<std::uint32_t>(m.limit_number) == limit.number;
        });
        if (paired == measures.end() || paired->raw_name == "TRIPOUTS") continue;
        // Copies: the measured reference below may remove an element of `measures`.
        const std::string paired_name = paired->raw_name;
        const std::string paired_unit = paired->unit;
        const std::string paired_colour = paired->outcome_colour;

        Limit row;
        row.number = limit.number;
        row.name = limit_name(function, paired_name, settings, parameters);
        row.enabled = limit.enabled;
        row.remarks = limit.remarks;
        row.colour = paired_colour;

        // Only the first MEAS_LIM_RES is used and then erased, so a second measured-reference
        // limit in the same step finds none and falls through to the calculation-parameter branch.
        const auto reference =
            measured_reference(limit)
                ? std::find_if(measures.begin(), measures.end(),
                               [](const Measure& m) { return m.raw_name == "MEAS_LIM_RES"; })
                : measures.end();
        if (reference != measures.end()) {
            auto copy = limit;
            // The lower bound becomes the measured result with its unit, e.g. "230.0 V"; the upper
            // bound fails is_usable, so where the description shows bounds through limit_text only
            // "230.0 V" appears.
            copy.value_low = reference->result + " " + reference->unit;
            copy.value_high = "1000000000.0 " + reference->unit;
            measures.erase(reference);
            row.value = described(function, settings, copy);
        } else if (limit.enabled == "EVAL_DISABLED") {
            row.value = "X";
        } else if (!limit.calc_parameters.empty()) {
            row.value = described(function, settings, limit);
        } else if (paired_name == "VOLTAGE_RIPPLE__V") {
            // The suffix follows a space, so usable_bound still reads just the number while the
            // shown text keeps the suffix.
            auto copy = limit;
            const std::string suffix = " " + lang::tr("T_OF_Unom");
            copy.value_low += suffix;
            copy.value_high += suffix;
            row.value = limit_text(copy, paired_unit);
        } else {
            row.value = limit_text(limit, paired_unit);
        }
        rows.push_back(std::move(row));
    }

    // In pulse mode HV_ADAPT gains one extra row from the first limit numbered 0, named T_I_TRIP
    // and without a colour, even when that limit already produced a paired row.
    if (function == "HV_ADAPT" &&
        std::any_of(parameters.begin(), parameters.end(), [](const Parameter& p) {
            return p.raw_name == "MODE" && p.value == "PULSES";
        })) {
        for (const auto& holder : limits)
            if (holder.limit.number == 0) {
                Limit trip;
                trip.number = 0;
                trip.name = "T_I_TRIP";
                trip.value = limit_text(holder.limit, "mA");
                trip.enabled = holder.limit.enabled;
                trip.remarks = holder.limit.remarks;
                rows.push_back(std::move(trip));
                break;
            }
    }

    // Sorting must come before the translation below because the order lists hold untranslated
    // names. An empty limit list falls back to the function's result list; a function missing from
    // LIMIT_ORDER keeps the limits' own order.
    auto key = [](const Limit& l) -> const std::string& { return l.name; };
    if (auto order = LIMIT_ORDER.find(function)) {
        if (!order->empty())
            sort_by_order(*order, rows, key);
        else if (auto results = RESULT_ORDER.find(function))
            sort_by_order(*results, rows, key);
    }
    for (auto& row : rows) row.name = lang::tr_or_original(row.name);
    return rows;
}

}  // namespace tvk310_exporter::convert
