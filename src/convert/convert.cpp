/*
 * Turns one auto test into a ConvertedAuto: a memory and machine summary, sorted environment rows,
 * and one Measurement record per stored measurement of each step, or one placeholder record for a
 * step that has none. convert_auto runs the three stages in order. convert_measurements compares
 * each step's environment against the rows convert_environment has already stored, so the
 * environment stage must run first. Each record carries the step counter's number, lettered when a
 * step has several measurements, and a flag marking where the panel position changes.
 */
#include "convert/convert.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "convert/counter.hpp"
#include "convert/environment.hpp"
#include "convert/format.hpp"
#include "convert/limits.hpp"
#include "convert/order.hpp"
#include "convert/results.hpp"
#include "convert/step_settings.hpp"
#include "lang/lookup.hpp"
#include "lang/text.hpp"
#include "log/console.hpp"
#include "log/log.hpp"

namespace tvk310_exporter::convert {
namespace {

using models::autos::AutoWrapper;
using models::autos::Step;

constexpr auto& logger = log::of<log::target::CONVERT>;

std::string dash_if_empty(std::string text) { return text.empty() ? "-" : text; }

// `unset` is the sentinel for "no value". For example, humidity -1 gives the translated
// NOT_SPECIFIED text, and 45 gives "45".
std::string number_or_not_specified(std::int64_t value, std::int64_t unset) {
    return value == unset ? lang::tr("NOT_SPECIFIED") : std::to_string(value);
}

Position position_of(const Step& step) {
    return {step.main_panel, step.sub_panel, step.control_panel, step.test_point};
}

std::string position_text_of(const Step& step) {
    return "Main panel: " + step.main_panel + " - Sub panel: " + step.sub_panel +
           " - Control panel: " + step.control_panel + " - Test point: " + step.test_point;
}

// A MEAS setting decides the name for any function. Without one, RPE is named by its CONN setting,
// or stays a bare "RPE" when that is missing. Every other function takes its translation, falling
// back to the raw function name.
std::string step_display_name(const Step& step) {
    const std::string& f = step.function;
    if (const auto* meas = find_setting(step.setting, "MEAS"))
        return test_display_name(f, value_to_string(meas->value));
    if (f == "RPE") {
        if (const auto* conn = find_setting(step.setting, "CONN"))
            return test_display_name(f, value_to_string(conn->value));
        return f;
    }
    return lang::try_tr(f).value_or(f);
}

// Only the keys of the environment rows decide which ones are unset temperatures.
void fix_unset_values(std::vector<Parameter>& changes) {
    for (auto& row : changes) {
        // The comparison is on text. Temperature has its own sentinel; every other row counts as
        // unset only at exactly "-1" or "-1.0", so "-1.00" is kept as it stands.
        const bool unset = row.raw_name == "TEMPERATURE" ? row.value == "-999999999"
                                                         : row.value == "-1" || row.value == "-1.0";
        if (unset) row.value = lang::tr("NOT_SPECIFIED");
    }
}

void set_environment(Measurement& record, std::optional<std::vector<Parameter>> changes,
                     bool fix_values) {
    // The flag records whether a change list came back at all, so an empty list still counts as a
    // change. Measured records pass fix_values as true and unmeasured ones as false.
    record.environment_change = changes.has_value();
    if (changes) {
        if (fix_values) fix_unset_values(*changes);
        record.environment_changes = std::move(*changes);
    }
}

std::string record_number(const Counter& counter, std::size_t index,
                          std::size_t measurement_count) {
    // A step with at most one measurement takes the plain number. With several, even index 0 gets
    // a letter, so a step with three measurements yields three lettered numbers and none plain.
    if (index == 0 && measurement_count <= 1) return counter.number();
    if (index < 26) return *counter.number_with_letter(static_cast<std::uint8_t>(index));
    // Testers are not expected to send this many; the letters go on (aa, ab, ...) instead of
    // refusing the auto test.
    logger()->error("There was never supposed to be more than {} measurements on a single step.",
                    25);
    return counter.number_with_letters(index);
}

void change_rcm_type(Measurement& record) {
    // Only the first TYPE_RCM parameter is changed: a value X becomes "RCM_X".
    if (record.name != "RCM") return;
    for (auto& p : record.parameters)
        if (p.raw_name == "TYPE_RCM") {
            log::print_out("Changing RCM type from {}", p.value);
            p.value = "RCM_" + p.value;
            log::print_out("Changed RCM type to {}", p.value);
            return;
        }
}

Measurement measured_record(const ConvertedAuto& converted, const Step& step,
                            const models::autos::Measurement& m, std::size_t index,
                            const Counter& counter, bool position_changed,
                            const std::string& display_name) {
    const std::string& f = step.function;
    Measurement record;

    std::optional<bool> start_long;
    // The first START_STATE result decides whether the start was long. Without one, start_long
    // stays empty and collect_unique receives nullopt.
    for (const auto& holder : m.result)
        if (holder.result.name == "START_STATE") {
            start_long = holder.result.result == "START_LONG";
            break;
        }

    record.parameters = collect_unique(f, step.setting, start_long);
    if (f == "URES") {
        auto& ps = record.parameters;
        // The loop walks backwards, so erasing at i leaves the indices still to be visited
        // unchanged. has_value rescans the current list on each pass. When any value is T_RES, the
        // LIMIT_T and TIME_MODE rows go; when any is U_RES, LIMIT_U and LIMIT_MODE go.
        for (std::size_t i = ps.size(); i-- > 0;) {
            const auto has_value = [&](std::string_view v) {
                return std::any_of(ps.begin(), ps.end(),
                                   [&](const Parameter& p) { return p.value == v; });
            };
            const std::string& key = ps[i].raw_name;
            if (((key == "LIMIT_T" || key == "TIME_MODE") && has_value("T_RES")) ||
                ((key == "LIMIT_U" || key == "LIMIT_MODE") && has_value("U_RES")))
                ps.erase(ps.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Functions without an entry in PARAMETER_ORDER keep the order collect_unique produced.
    if (auto order = PARAMETER_ORDER.find(f))
        sort_by_order(*order, record.parameters,
                      [](const Parameter& p) -> const std::string& { return p.raw_name; });

    // The order below matters. The colour is read before the results are translated. The limits
    // see the translated list. Both run on measures before take_main_result and
    // take_overall_result are applied to it, and only then does the list move into the record.
    auto measures = convert_results(f, m.result);
    order_results(f, measures);
    record.outcome_colour = overall_colour(measures);
    apply_start_state(measures, record.parameters);
    record.measurement_timestamp = format_date_time(m.date_time);
    translate_results(measures);
    record.limits = convert_limits(f, step.limit, step.setting, measures, record.parameters);
    record.main_result = take_main_result(measures);
    record.outcome = take_overall_result(measures);
    record.results = std::move(measures);

    record.position_text = position_text_of(step);
    record.position = position_of(step);

    // Changes are computed against the test-wide rows that convert_environment stored, and unset
    // values are replaced.
    set_environment(record,
                    environment_changes(converted.environment.rows,
                                        convert_step_environment(converted, step.environment)),
                    true);

    // When several results are flagged overall, the last one's state wins.
    for (const auto& holder : m.result)
        if (holder.result.is_overall) record.state = holder.result.state;

    record.engineer = m.engineer;
    record.raw_name = f;
    record.description = step.description;
    record.remarks = m.remarks;
    // Temperature uses the -999999999 sentinel, while humidity and altitude use -1.
    record.temperature = number_or_not_specified(m.temperature, -999999999);
    record.humidity = number_or_not_specified(m.humidity, -1);
    record.altitude = number_or_not_specified(m.altitude, -1);
    record.standard = step.standard;
    record.limit_off = m.limit_off;
    record.position_changed = position_changed;
    // Every measurement of a step shares the counter's current value and differs only by the index
    // passed here.
    record.number = record_number(counter, index, step.measurement.size());
    record.name = display_name;
    change_rcm_type(record);
    return record;
}

// A step with no measurement gets the plain counter number, an empty main result, parameters with
// no start state, and NOT_SPECIFIED for all three conditions. Its environment rows are taken
// unsorted, and unset values are not replaced.
Measurement unmeasured_record(const ConvertedAuto& converted, const Step& step,
                              const Counter& counter, bool position_changed,
                              const std::string& display_name) {
    Measurement record;
    record.position_changed = position_changed;
    record.position = position_of(step);
    record.position_text = position_text_of(step);
    record.raw_name = step.function;
    record.name = display_name;
    record.number = counter.number();
    record.main_result = Measure::empty_main();
    record.parameters = collect_unique(step.function, step.setting, std::nullopt);
    record.description = step.description;
    set_environment(record,
                    environment_changes(converted.environment.rows,
                                        unsorted_environment_rows(step.environment)),
                    false);
    record.temperature = lang::tr("NOT_SPECIFIED");
    record.humidity = record.temperature;
    record.altitude = record.temperature;
    record.standard = step.standard;
    return record;
}

}  // namespace

ConvertedAuto convert_auto(const AutoWrapper& wrapper) {
    // memory_info and convert_environment must run before convert_measurements, which reads
    // converted.environment.rows.
    ConvertedAuto converted = ConvertedAuto::create();
    memory_info(converted, wrapper);
    convert_environment(converted, wrapper);
    convert_measurements(converted, wrapper);
    return converted;
}

void memory_info(ConvertedAuto& converted, const AutoWrapper& wrapper) {
    const auto& a = wrapper.auto_;
    const auto& d = wrapper.machine;
    // Without a machine, the code, name, location and site all become "-".
    const std::string code = dash_if_empty(d ? d->code : "");
    const std::string name = dash_if_empty(d ? d->name : "");
    const std::string location = dash_if_empty(d ? d->location.name : "");
    const std::string site = dash_if_empty(d ? d->site.name : "");

    const ResultCounts counts = count_results(a);
    const std::uint64_t total = counts.unmeasured + counts.passed + counts.failed;

    MemoryInfo info;
    info.site = site;
    info.memory_code = a.code;
    info.memory_name = a.name;
    info.step_count = total;
    info.counts = result_counts_text(a);
    if (auto dates = measurement_dates_text(a)) {
        info.first_measurement_date = std::move(dates->first);
        info.last_measurement_date = std::move(dates->second);
    } else {
        info.first_measurement_date = "-";
        info.last_measurement_date = "-";
    }
    info.created_by = a.created_by;
    info.created_on = format_date_time(a.created_on);
    // Original information is "-" only when both the code and the name of the original are empty;
    // otherwise both are joined by " - ", even when one of them is empty.
    info.from_original = a.code_of_original.empty() && a.name_of_original.empty()
                             ? "-"
                             : a.code_of_original + " - " + a.name_of_original;
    info.standard = a.standard;
    // "PASS" is given only when every counted step is unmeasured, which also holds for a test with
    // no steps; otherwise the text is "/".
    info.overall = counts.unmeasured == total ? "PASS" : "/";
    converted.memory_info = MemoryInfo::or_dash(std::move(info));

    // Without a machine, any machine info already held is cleared, so converting into a reused
    // object leaves no stale machine behind.
    if (!d) {
        converted.machine_info.reset();
        return;
    }
    MachineInfo machine;
    machine.machine_code = code;
    machine.machine_name = name;
    machine.serial_number = d->serial_number;
    machine.inventory_number = d->inventory_number;
    machine.additional_information = d->additional_information;
    machine.construction_date = format_date(static_cast<std::int64_t>(d->construction_year));
    // -1 means no interval and gives "-". For example, a value of 12 with the unit "months" gives
    // "12 months".
    machine.test_interval = d->test_interval_value == -1 ? "-"
                                                         : std::to_string(d->test_interval_value) +
                                                               " " + d->test_interval_unit;
    machine.site_code = d->site.code;
    machine.site_name = d->site.name;
    machine.location = location;
    machine.manufacturer = d->manufacturer.name;
    converted.machine_info = MachineInfo::or_dash(std::move(machine));
}

void convert_environment(ConvertedAuto& converted, const AutoWrapper& wrapper) {
    // The items are sorted, then normalised, then turned into rows. The items themselves are kept
    // for environment_items.
    auto items = copy_items(wrapper.auto_.environment);
    sort_environment_items(items);
    normalise_items(items);
    converted.environment.rows = items_to_parameters(items);
    converted.environment_items = std::move(items);
}

void convert_measurements(ConvertedAuto& converted, const AutoWrapper& wrapper) {
    std::vector<Measurement> records;
    // previous_hash starts at 0, so the first step counts as a position change unless its own hash
    // is 0.
    std::uint64_t previous_hash = 0;
    Counter counter;
    for (const auto& holder : wrapper.auto_.step_holder) {
        const Step& step = holder.step;
        const std::uint64_t hash = step.position_hash();
        bool position_changed = hash != previous_hash;
        previous_hash = hash;
        // The counter advances once per step, not per measurement, so the letters of one step
        // share one number.
        counter.next(step.function);
        const std::string display_name = step_display_name(step);
        if (step.measurement.empty()) {
            records.push_back(
                unmeasured_record(converted, step, counter, position_changed, display_name));
            continue;
        }
        for (std::size_t i = 0; i < step.measurement.size(); ++i) {
            records.push_back(measured_record(converted, step, step.measurement[i].measurement, i,
                                              counter, position_changed, display_name));
            // Only the first record of a step can carry the position change.
            position_changed = false;
        }
    }
    converted.measurements = std::move(records);
}

std::string test_display_name(std::string_view function, std::string_view mode) {
    // RCD modes other than IMD, RCM and UF become "RCD " plus the untranslated mode, for example
    // "RCD A". UF is translated on its own. HV_ADAPT and RPE join the function's and the mode's
    // translations. Anything else takes the mode's translation, or the function name when the mode
    // has none.
    if (function == "RCD" && mode != "IMD" && mode != "RCM" && mode != "UF")
        return "RCD " + std::string(mode);
    if (function == "RCD" && mode == "UF") return lang::tr("UF");
    if (function == "HV_ADAPT" || function == "RPE")
        return lang::tr(function) + " " + lang::tr(mode);
    if (function == "RISO" && mode == "RAMP") return lang::db_text_to_markup("R\\/INS\\/ RAMP");
    return lang::try_tr(mode).value_or(std::string(function));
}

std::vector<models::autos::EnvironmentItem> environment_items(const ConvertedAuto& converted) {
    // Returns a copy, so callers can change it without touching the converted test.
    return converted.environment_items;
}

std::vector<std::string> accountable_engineers(const ConvertedAuto& converted) {
    // The result lists distinct, non-empty engineer names in sorted order. Sorting comes first
    // because std::unique removes only adjacent duplicates.
    std::vector<std::string> names;
    for (const auto& m : converted.measurements)
        if (!m.engineer.empty()) names.push_back(m.engineer);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace tvk310_exporter::convert
