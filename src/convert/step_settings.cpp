/*
 * Turns the tester's settings of one step into Parameter rows for display. collect_unique reads
 * the MEAS setting once, then passes each setting to convert_setting. That function hides some
 * settings by function and measurement, maps the key to a display key, builds the value text,
 * appends a unit found by the setting's own name and translates name and value. Because
 * find_setting and setting_is search the whole list, one setting's row can depend on another, such
 * as RCD_IMD_MODE or MODE. Rows whose translated names repeat are dropped, and the first one is
 * kept.
 */
#include "convert/step_settings.hpp"

#include <fmt/format.h>

#include "convert/format.hpp"
#include "convert/units.hpp"
#include "lang/lookup.hpp"
#include "log/log.hpp"
#include "text/debug_quote.hpp"

namespace tvk310_exporter::convert {
namespace {

// A key wrapped in this markup has its unit looked up by the text between the prefix and the
// suffix.
constexpr std::string_view GREY_PREFIX = "<span foreground=\"#666666\">";
constexpr std::string_view GREY_SUFFIX = ":</span>";

constexpr auto& logger = log::of<log::target::CONVERT>;

// A non-string JSON value never matches, so a numeric setting never equals any text.
bool is_text(const models::autos::JsonValue& value, std::string_view text) {
    return value.is_string() && value.get_ref<const std::string&>() == text;
}

// Matches any setting with that name and text, not only the first of that name as find_setting
// does.
bool setting_is(const StepSettings& settings, std::string_view name, std::string_view text) {
    for (const auto& holder : settings)
        if (holder.setting_holder.name == name && is_text(holder.setting_holder.value, text))
            return true;
    return false;
}

bool skipped(std::string_view function, std::string_view name, std::string_view meas) {
    // TRUSTED is shown only for POWER_CLAMP.
    if (name == "TRUSTED" && function != "POWER_CLAMP") return true;
    if (name == "MIN_TIME_REQ") return true;
    // For URES with a T_RES measurement, the time limit and its mode are hidden; U_RES hides the
    // voltage pair on the next check.
    if ((name == "LIMIT_T" || name == "TIME_MODE") && function == "URES" && meas == "T_RES")
        return true;
    if ((name == "LIMIT_U" || name == "LIMIT_MODE") && function == "URES" && meas == "U_RES")
        return true;
    if (name == "HV_ADAPT_VOLTAGE_TYPE" || name == "HV_ADAPT_CIRCUIT_TYPE") return true;
    if (function == "LOOP" && name == "MAINS_SYSTEM") return true;
    // UDROP and RCD hide these nominal-voltage settings.
    if ((function == "UDROP" || function == "RCD") &&
        (name == "U_NOM_PHASE_TO_EARTH_L_PE" || name == "U_NOM_PHASE_TO_EARTH_L_L" ||
         name == "U_NOM_PHASE_TO_EARTH_L_N"))
        return true;
    return false;
}

std::string row_key(std::string_view function, const StepSettings& settings,
                    std::string_view name) {
    // The key depends on RCD_IMD_MODE: AUTO keeps the name, while any other value, a non-string or
    // a missing mode (logged) gives RCD_IMD_R_F.
    if (function == "RCD" && name == "RCD_IMD_R_START") {
        const auto* mode = find_setting(settings, "RCD_IMD_MODE");
        if (mode == nullptr) {
            logger()->error("RCD_IMD_MODE not found");
            return "RCD_IMD_R_F";
        }
        return is_text(mode->value, "AUTO") ? std::string(name) : "RCD_IMD_R_F";
    }
    // Renamed display keys; the unit lookup in convert_setting still uses the original setting
    // name.
    if (name == "U_NOM_PHASE_TO_EARTH_L_PE") return "T_Unom_L_PE";
    if (name == "U_NOM_PHASE_TO_PHASE_L_L") return "T_Unom_L_L";
    if (name == "U_NOM_PHASE_TO_EARTH_AUX") return "T_Unom_AUX_L_L";
    // T_ON becomes T_MIN_TIME when any MODE setting reads BURN.
    if (function == "HV_ADAPT" && name == "T_ON" && setting_is(settings, "MODE", "BURN"))
        return "T_MIN_TIME";
    return std::string(name);
}

std::string with_unit(std::string v, const UnitEntry& entry) {
    // An entry whose unit is nullopt leaves the value bare; "230" with V gives "230 V".
    if (entry.unit) v += " " + std::string(*entry.unit);
    return v;
}

}  // namespace

// The pointer refers into settings and stays valid only while that vector is unchanged.
const models::autos::Setting* find_setting(const StepSettings& settings, std::string_view name) {
    for (const auto& holder : settings)
        if (holder.setting_holder.name == name) return &holder.setting_holder;
    return nullptr;
}

std::string meas_text(const StepSettings& settings) {
    const auto* meas = find_setting(settings, "MEAS");
    // An absent or non-string MEAS gives an empty text, which matches none of the measurement
    // checks in skipped.
    if (meas == nullptr || !meas->value.is_string()) return {};
    return meas->value.get<std::string>();
}

std::optional<Parameter> convert_setting(std::string_view function, const StepSettings& settings,
                                         std::string_view meas, std::optional<bool> start_long,
                                         const models::autos::Setting& setting) {
    const std::string& name = setting.name;
    if (skipped(function, name, meas)) return std::nullopt;
    const std::string key = row_key(function, settings, name);

    Parameter row;
    // An absent start_long counts as false, so TIMER is greyed only on a known long start.
    if (start_long.value_or(false) && name == "TIMER") row.colour = GREY_COLOUR;

    std::string v;
    // RAMP gets a fixed, function-specific text for RISO and RCD; for other functions it is
    // printed as it came.
    if (name == "MEAS" && is_text(setting.value, "RAMP") && function == "RISO")
        v = "RINS RAMP";
    else if (name == "MEAS" && is_text(setting.value, "RAMP") && function == "RCD")
        v = "RCD RAMP";
    else if (name == "VOLTAGE_NOM_DC_SUPPLY")
        v = "\u00B1" + value_to_string(setting.value);
    else
        v = value_to_string(setting.value);

    // ENUM is tested before PULS, so an ENUM value keeps its text and never gets a unit.
    if (setting.type == "ENUM") {
        // a translation key: no unit
    } else if (is_text(setting.value, "PULS")) {
        v = "PULSE-TRIP";
    } else if (const UnitEntry* entry = SETTING_UNITS.find(name)) {
        v = with_unit(std::move(v), *entry);
    } else if (!key.starts_with(GREY_PREFIX)) {
        // A key the unit table lacks still shows what the tester sent, without a unit.
        logger()->error("Missing units for {}", text::debug_quoted(name));
    } else if (!key.ends_with(GREY_SUFFIX)) {
        logger()->error("Missing units for weirdly escaped setting {}", name);
    } else {
        // Worked example: the key <span foreground="#666666">TIMER:</span> gives the inner text
        // TIMER, whose unit is s.
        const std::string_view inner = std::string_view(key).substr(
            GREY_PREFIX.size(), key.size() - GREY_PREFIX.size() - GREY_SUFFIX.size());
        if (const UnitEntry* entry = SETTING_UNITS.find(inner)) {
            v = with_unit(std::move(v), *entry);
        } else {
            logger()->error("Missing units for correctly coloured setting {}", name);
        }
    }

    // Name and value are translated when a translation exists; raw_name keeps the untranslated
    // display key.
    row.name = lang::tr_or_original(key);
    row.raw_name = key;
    row.value = lang::tr_or_original(v);
    return row;
}

std::vector<Parameter> collect_unique(std::string_view function, const StepSettings& settings,
                                      std::optional<bool> start_long) {
    // Read once here so that each convert_setting call does not search the list again.
    const std::string meas = meas_text(settings);
    std::vector<Parameter> rows;
    for (const auto& holder : settings) {
        auto row = convert_setting(function, settings, meas, start_long, holder.setting_holder);
        if (!row) continue;
        bool repeated = false;
        // The duplicate check uses translated names, so two different keys with the same
        // translation collapse into the first row.
        for (const auto& kept : rows)
            if (kept.name == row->name) {
                repeated = true;
                break;
            }
        if (!repeated) rows.push_back(std::move(*row));
    }
    return rows;
}

}  // namespace tvk310_exporter::convert
