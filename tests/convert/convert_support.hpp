#pragma once
// Builders for the tester's records and the small translation set that the conversion tests pin,
// so that no expected text depends on the shipped translation data.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lang/key_tables.hpp"
#include "lang/lookup.hpp"
#include "lang/text.hpp"
#include "models/autos.hpp"

namespace tvk310_exporter::test {

namespace autos = models::autos;

// Keys as stored (upper case), texts in markup form.
inline const std::unordered_map<std::string, std::string>& pinned_translation_texts() {
    static const std::unordered_map<std::string, std::string> texts = {
        {"NOT_SPECIFIED", "Not specified"},
        {"NOT_MEASURED_YET", "Not measured yet"},
        {"NOT_WELL_DEFINED", "Not well defined"},
        {"YES", "Yes"},
        {"NO", "No"},
        {"OVERALL_RES", "Overall result"},
        {"PULSE-TRIP", "Pulse trip"},
        {"TIMER", "Timer"},
        {"T_UNOM_L_PE", "U<small>nom L-PE</small>"},
        {"TEMPERATURE", "Temperature"},
        {"MAX_POWER", "Max. power"},
        {"FREQUENCY", "Frequency"},
        {"MAINS_SYSTEM", "Mains system"},
        {"CONTACT_VOLTAGE", "Contact voltage"},
        {"UF", "U<small>F</small>"},
        {"CURRENT", "Current"},
        {"CURRENT_NOM", "Current"},
        {"AUTO", "Automatic"},
        {"TN_S", "TN-S"},
        {"T_OF_UNOM", "of U<small>nom</small>"},
        {"IDELTA1_2", "I&#916;&#189;"},
        {"TYPE_RCM", "RCM type"},
        {"RCM", "RCM"},
        {"T_U", "U"},
    };
    return texts;
}

// Every name of the built-in alias table that the set above lacks is pinned to itself as the
// table writes it, so that no lookup follows an alias into the shipped texts. A name the set
// does not hold therefore comes back as it was written (or upper-cased by `tr`) whatever the
// alias table holds, except that a name listed there also comes back in its own case from `tr`.
inline void pin_translations(const std::unordered_map<std::string, std::string>& extra = {}) {
    auto texts = pinned_translation_texts();
    for (const auto& [key, text] : extra) texts.insert_or_assign(key, text);
    std::string_view table = lang::alias_table();
    while (!table.empty()) {
        const auto end = table.find('\n');
        std::string_view line = table.substr(0, end);
        table = end == std::string_view::npos ? std::string_view() : table.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto semicolon = line.find(';');
        if (semicolon == std::string_view::npos) continue;
        const std::string name(line.substr(semicolon + 1));
        texts.try_emplace(lang::to_upper_ascii(name), name);
    }
    lang::set_translations_for_testing(std::move(texts));
}

inline autos::Setting setting(std::string name, std::string type, autos::JsonValue value) {
    return {std::move(name), std::move(type), std::move(value)};
}

inline std::vector<autos::SettingHolder> settings(std::vector<autos::Setting> list) {
    std::vector<autos::SettingHolder> out;
    for (auto& s : list) out.push_back({std::move(s)});
    return out;
}

inline autos::Result result(std::string name, std::string state, std::string value,
                            std::string unit = "", bool is_main = false, bool is_overall = false,
                            std::int32_t limit_number = -1) {
    return {std::move(name), std::move(state), std::move(value), std::move(unit),
            is_main,         is_overall,       limit_number};
}

inline std::vector<autos::ResultHolder> results(std::vector<autos::Result> list) {
    std::vector<autos::ResultHolder> out;
    for (auto& r : list) out.push_back({std::move(r)});
    return out;
}

inline autos::Limit limit(std::uint32_t number, std::string low, std::string high,
                          bool standard = true, std::string enabled = "EVAL_ENABLED",
                          std::vector<autos::Parameter> calc = {}) {
    autos::Limit l;
    l.number = number;
    l.value_low = std::move(low);
    l.value_high = std::move(high);
    l.standard = standard;
    l.enabled = std::move(enabled);
    for (auto& p : calc) l.calc_parameters.push_back({std::move(p)});
    return l;
}

inline std::vector<autos::LimitHolder> limits(std::vector<autos::Limit> list) {
    std::vector<autos::LimitHolder> out;
    for (auto& l : list) out.push_back({std::move(l)});
    return out;
}

inline autos::EnvironmentItem item(std::string name, std::string type, autos::JsonValue value) {
    return {std::move(name), std::move(type), std::move(value)};
}

inline autos::EnvironmentHolder environment(std::vector<autos::EnvironmentItem> list) {
    autos::EnvironmentHolder holder;
    for (auto& i : list) holder.items.push_back({std::move(i)});
    return holder;
}

inline autos::Measurement measurement(std::vector<autos::Result> list,
                                      std::int64_t date_time = 1700000000) {
    autos::Measurement m;
    m.engineer = "Eve";
    m.date_time = date_time;
    m.temperature = 21;
    m.humidity = 40;
    m.altitude = 300;
    for (auto& r : list) m.result.push_back({std::move(r)});
    return m;
}

}  // namespace tvk310_exporter::test
