// The row constructors: which property gets which display text.
#include <fmt/format.h>

#include "convert/converted.hpp"
#include "convert/format.hpp"
#include "convert/order.hpp"
#include "glib/auto_details_row.hpp"
#include "glib/auto_row.hpp"
#include "glib/environment_row.hpp"
#include "glib/measurement_limit.hpp"
#include "glib/measurement_result.hpp"
#include "glib/measurement_setting.hpp"
#include "glib/position.hpp"
#include "glib/step_row.hpp"
#include "lang/lookup.hpp"
#include "lang/text.hpp"
#include "text/replace.hpp"

namespace tvk310_exporter::glib {

using text::replace_all;

namespace {

// Empty input becomes the translated NOT_SPECIFIED text; any other text is returned unchanged.
std::string or_not_specified(std::string text) {
    return text.empty() ? lang::tr("NOT_SPECIFIED") : std::move(text);
}

// Appends exactly one colon, whether or not the text already ends in one: "Name" gives "Name:".
std::string with_colon(std::string text) {
    text += ':';
    return text;
}

// The content is inserted unescaped, so callers make it markup-safe first; colour "red" and
// content "OK" give <span foreground="red">OK</span>.
std::string colour_span(std::string_view colour, std::string_view content) {
    return fmt::format("<span foreground=\"{}\">{}</span>", colour, content);
}

}  // namespace

namespace {
// The accessor's static is the once-flag of the type's registration.
template <class T, RowTypeIndex I>
GType registered() {
    static const GType type = register_row_type(I, &wrap_row<T>);
    return type;
}
}  // namespace

// Each register_* function returns its row class's GType and registers it on the first call only.
GType register_auto_row_type() { return registered<AutoRowObject, AUTO_ROW>(); }
GType register_step_row_type() { return registered<StepRowObject, STEP_ROW>(); }
GType register_auto_details_row_type() {
    return registered<AutoDetailsRowObject, AUTO_DETAILS_ROW>();
}
GType register_environment_row_type() {
    return registered<EnvironmentRowObject, ENVIRONMENT_ROW>();
}
GType register_position_row_type() { return registered<PositionRowObject, POSITION_ROW>(); }
GType register_measurement_result_row_type() {
    return registered<MeasurementResultRowObject, MEASUREMENT_RESULT_ROW>();
}
GType register_measurement_setting_row_type() {
    return registered<MeasurementSettingRowObject, MEASUREMENT_SETTING_ROW>();
}
GType register_measurement_limit_row_type() {
    return registered<MeasurementLimitRowObject, MEASUREMENT_LIMIT_ROW>();
}

Glib::RefPtr<AutoRowObject> AutoRowObject::create(std::string code, std::string name,
                                                  std::string machine_code, std::string site_code,
                                                  std::string site_name, std::string location,
                                                  std::string machine_name, std::string standard,
                                                  std::string counts) {
    // All nine properties are set; an empty field shows the NOT_SPECIFIED text, and only the
    // standard is passed through translation.
    return make_row<AutoRowObject>({
        {auto_row::code, or_not_specified(std::move(code))},
        {auto_row::name, or_not_specified(std::move(name))},
        {auto_row::machinecode, or_not_specified(std::move(machine_code))},
        {auto_row::sitecode, or_not_specified(std::move(site_code))},
        {auto_row::sitename, or_not_specified(std::move(site_name))},
        {auto_row::location, or_not_specified(std::move(location))},
        {auto_row::machinename, or_not_specified(std::move(machine_name))},
        {auto_row::standard, lang::tr(or_not_specified(std::move(standard)))},
        {auto_row::counts, or_not_specified(std::move(counts))},
    });
}

Glib::RefPtr<AutoRowObject> AutoRowObject::from_wrapper(const models::autos::AutoWrapper& wrapper) {
    const auto& test = wrapper.auto_;
    const auto& machine = wrapper.machine;
    // Test and machine texts are escaped for markup here, because create does not escape.
    auto text = [](const std::string& s) { return lang::escape_markup(s); };
    // Without a machine its five fields are empty, and create shows them as NOT_SPECIFIED; the
    // standard stays unescaped for translation, and counts come from convert::result_counts_text.
    return create(text(test.code), text(test.name), machine ? text(machine->code) : "",
                  machine ? text(machine->site.code) : "", machine ? text(machine->site.name) : "",
                  machine ? text(machine->location.name) : "", machine ? text(machine->name) : "",
                  test.standard, convert::result_counts_text(test));
}

Glib::RefPtr<AutoDetailsRowObject> AutoDetailsRowObject::create(const std::string& name,
                                                                const std::string& value,
                                                                bool value_is_markup) {
    // An untranslated value is a tester text: shown as written, so escaped.
    std::string shown = lang::tr_or_original(value);
    // try_tr decides whether a translation exists; a value flagged as markup keeps its tags even
    // when it has none.
    if (!value_is_markup && !lang::try_tr(value)) shown = lang::escape_markup(shown);
    // The name is translated when it can be, always gets a colon added and is never escaped.
    return make_row<AutoDetailsRowObject>({
        {name_value::name, with_colon(lang::tr_or_original(name))},
        {name_value::value, std::move(shown)},
    });
}

Glib::RefPtr<EnvironmentRowObject> EnvironmentRowObject::create(const std::string& name,
                                                                const std::string& value) {
    // Name and value go in as given, with no translation or escaping; only the colon is added to
    // the name.
    return make_row<EnvironmentRowObject>(
        {{name_value::name, with_colon(name)}, {name_value::value, value}});
}

Glib::RefPtr<PositionRowObject> PositionRowObject::create(const std::string& main_panel,
                                                          const std::string& sub_panel,
                                                          const std::string& control_panel,
                                                          const std::string& test_point) {
    // Escaping comes before the empty check, so the NOT_SPECIFIED text itself is never escaped.
    auto text = [](const std::string& s) { return or_not_specified(lang::escape_markup(s)); };
    return make_row<PositionRowObject>({
        {position_row::mainPanel, text(main_panel)},
        {position_row::subPanel, text(sub_panel)},
        {position_row::controlPanel, text(control_panel)},
        {position_row::testPoint, text(test_point)},
    });
}

Glib::RefPtr<StepRowObject> StepRowObject::create(const std::string& id,
                                                  const std::string& standard,
                                                  const std::string& function,
                                                  const std::string& status, std::uint64_t index,
                                                  const StepRowState& state, std::uint64_t hash) {
    // The status is the converted step's outcome, a display text already.
    std::string shown_status = markup_safe(status);
    // Only a known outcome colours the status: true picks OK_COLOUR, false picks NOT_OK_COLOUR,
    // and an empty optional leaves it uncoloured.
    if (state.passed)
        shown_status =
            colour_span(*state.passed ? convert::OK_COLOUR : convert::NOT_OK_COLOUR, shown_status);
    // The standard is translated; id and function go in unchanged.
    return make_row<StepRowObject>({
        {step_row::id, id},
        {step_row::standard, lang::tr(standard)},
        {step_row::function, function},
        {step_row::status, std::move(shown_status), true},
        {step_row::index, index},
        {step_row::measurement, state.measurement},
        {step_row::measurementTimestamp, state.measurement_timestamp},
        {step_row::hash, hash},
    });
}

Glib::RefPtr<StepRowObject> StepRowObject::from_measurement(const std::string& id,
                                                            const convert::Measurement& step) {
    // The state is built in member order: the step's timestamp, measurement 0, and passed from
    // convert::state_passed of the step's state.
    return create(id, step.standard, step.name, step.outcome, 0,
                  StepRowState{step.measurement_timestamp, 0, convert::state_passed(step.state)},
                  0);
}

// The unit is escaped first and then converted from database text to markup.
std::string unit_markup(std::string_view unit) {
    return lang::db_text_to_markup(escaped_unit(unit));
}

Glib::RefPtr<MeasurementResultRowObject> MeasurementResultRowObject::create(
    std::string_view function, const convert::Measure& measure) {
    // Computed before the branches, although the unit-less branch does not use it.
    const std::string unit = unit_markup(measure.unit);
    std::string value;
    // Name, result and outcome were translated by the conversion; they are shown as they are.
    if (measure.unit.empty()) {
        // Without a unit the result stands alone with no space added; the cases are tried in this
        // order, so this one wins even for a NO_RESULT state.
        value = measure.result;
    } else if (measure.state == "NO_RESULT") {
        // A NO_RESULT measure with a unit shows dots in place of the number, followed by the unit.
        value = ". . . . " + unit;
    } else if (measure.result.empty()) {
        // A unit with an empty result gives NOT_SPECIFIED, and the unit is dropped.
        value = lang::tr("NOT_SPECIFIED");
    } else if (measure.name == "DURATION") {
        // Decimals come from the function's entry in DURATION_PRECISION, or 0 when it has none;
        // with 2 decimals, result "1.5" and unit "s" give "1.50 s", and a result read_f32 cannot
        // parse is shown as written plus the unit.
        const unsigned decimals = convert::DURATION_PRECISION.find(function).value_or(0);
        // fmt's fixed notation rounds the float's exact value, so a tie goes to the even digit.
        if (const auto number = convert::read_f32(measure.result))
            value = fmt::format("{:.{}f} {}", *number, decimals, unit);
        else
            value = measure.result + " " + unit;
    } else {
        // Other measures join result and unit with one space: "230" and "V" give "230 V".
        value = measure.result + " " + unit;
    }
    // The chosen value is coloured with the measure's outcome colour; the name gets a colon, and
    // the state column shows the outcome text.
    return make_row<MeasurementResultRowObject>({
        {measurement_result_row::name, with_colon(measure.name)},
        {measurement_result_row::state, measure.outcome},
        {measurement_result_row::result,
         convert::colour_markup(value, measure.outcome_colour, true)},
        {measurement_result_row::limitNr, measure.limit_number},
    });
}

Glib::RefPtr<MeasurementSettingRowObject> MeasurementSettingRowObject::create(
    const std::string& name, const std::string& value, const std::string& colour) {
    // Without a colour both texts go in plain, neither escaped nor flagged; with one, the name and
    // the value get the same colour.
    if (colour.empty())
        return make_row<MeasurementSettingRowObject>(
            {{name_value::name, with_colon(name)}, {name_value::value, value}});
    // The content is made safe before the span goes round it, or the span would be escaped too.
    return make_row<MeasurementSettingRowObject>({
        {name_value::name, colour_span(colour, markup_safe(with_colon(name))), true},
        {name_value::value, colour_span(colour, markup_safe(value)), true},
    });
}

Glib::RefPtr<MeasurementLimitRowObject> MeasurementLimitRowObject::create(
    const convert::Limit& limit) {
    // The limit value is converted from database text to markup, and then three escaped sequences
    // are turned back.
    std::string value = lang::db_text_to_markup(limit.value);
    // The ampersand goes first, so a small tag escaped once or twice still ends as a tag:
    // "&amp;lt;small&amp;gt;" becomes "&lt;small&gt;" and then "<small>".
    replace_all(value, "&amp;", "&");
    replace_all(value, "&lt;small&gt;", "<small>");
    replace_all(value, "&lt;/small&gt;", "</small>");
    // A colon is added to the name only when it has none anywhere: "Max" becomes "Max:", while
    // "Max: peak" stays; enabled is translated, remarks are escaped, and the number goes in as is.
    return make_row<MeasurementLimitRowObject>({
        {measurement_limit_row::name,
         limit.name.find(':') != std::string::npos ? limit.name : with_colon(limit.name)},
        {measurement_limit_row::number, limit.number},
        {measurement_limit_row::value, std::move(value)},
        {measurement_limit_row::enabled, lang::tr(limit.enabled)},
        {measurement_limit_row::remarks, lang::escape_markup(limit.remarks)},
    });
}

}  // namespace tvk310_exporter::glib
