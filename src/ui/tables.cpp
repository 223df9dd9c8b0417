/*
 * Fills each of the program's column views from its data. Each table is a constexpr Table (row
 * type, selection of the inner and outer selection models, column rule, columns, sorting). The
 * file-local build turns it into a ListShape with shape_of and hands it to build_list, together
 * with a RowRule. Each public builder makes its rule as a lambda over its own data and passes no
 * rule and no data when the data is absent. The view is then left without model and columns.
 */
#include "ui/tables.hpp"

#include <utility>

#include <gtkmm/stringobject.h>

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
#include "ui/auto_generator.hpp"

namespace tvk310_exporter::ui {
namespace {

// The client list's rows: GTK's string objects, whose one text is "string".
struct StringRow {
    // Only declared: it serves as the tag type of the string column's Prop, so StringRow can take
    // a Table like the glib row classes.
    struct Props;
    static constexpr glib::Prop<Props> string{"string", glib::PropKind::Text};
    // build takes the store's row type from here, so the client store holds GtkStringObject rows.
    static GType get_base_type() { return GTK_TYPE_STRING_OBJECT; }
};

using S = Selection;
using W = ColumnsWhen;
namespace nv = glib::name_value;

constexpr TableColumn<StringRow::Props> CLIENT_COLUMNS[] = {
    {.title = "CLIENT", .property = StringRow::string},
};
constexpr TableColumn<glib::auto_row::Props> AUTO_COLUMNS[] = {
    {.title = "DEVICE_CODE", .property = glib::auto_row::machinecode},
    {.title = "MACHINE_NAME", .property = glib::auto_row::machinename},
    {.title = "SITE_CODE", .property = glib::auto_row::sitecode},
    {.title = "SITE_NAME", .property = glib::auto_row::sitename},
    {.title = "LOCATION", .property = glib::auto_row::location},
    {.title = "MEMORY_CODE", .property = glib::auto_row::code},
    {.title = "MEMORY_NAME", .property = glib::auto_row::name},
    {.title = "TODO_PASS_FAIL", .property = glib::auto_row::counts},
};
constexpr TableColumn<nv::Props> NAME_VALUE_COLUMNS[] = {
    {.title = "COLUMN_NAME", .property = nv::name},
    {.title = "VALUE", .property = nv::value},
};
constexpr TableColumn<glib::step_row::Props> STEP_COLUMNS[] = {
    {.title = "ID", .property = glib::step_row::id},
    {.title = "STANDARD", .property = glib::step_row::standard},
    {.title = "FUNCTION", .property = glib::step_row::function},
    {.title = "STATUS", .property = glib::step_row::status},
    {.title = "TIMESTAMP", .property = glib::step_row::measurementTimestamp},
};
constexpr TableColumn<glib::position_row::Props> POSITION_COLUMNS[] = {
    {.title = "MAIN_PANEL", .property = glib::position_row::mainPanel},
    {.title = "SUB_PANEL", .property = glib::position_row::subPanel},
    {.title = "CONTROL_PANEL", .property = glib::position_row::controlPanel},
    {.title = "TEST_POINT", .property = glib::position_row::testPoint},
};
constexpr TableColumn<glib::measurement_result_row::Props> RESULT_COLUMNS[] = {
    {.title = "COLUMN_NAME", .property = glib::measurement_result_row::name},
    {.title = "RESULT", .property = glib::measurement_result_row::result},
};
constexpr TableColumn<glib::measurement_limit_row::Props> LIMIT_COLUMNS[] = {
    {.title = "COLUMN_NAME", .property = glib::measurement_limit_row::name},
    {.title = "VALUE", .property = glib::measurement_limit_row::value},
};

// Client and auto lists both select one row inside and outside the sort model, and sort; their
// columns come whenever the view has none, since their builders always pass data.
constexpr Table<StringRow> CLIENT_TABLE{
    .fill = S::Single, .wrapped = S::Single, .columns = CLIENT_COLUMNS, .sortable = true};
constexpr Table<glib::AutoRowObject> AUTO_TABLE{
    .fill = S::Single, .wrapped = S::Single, .columns = AUTO_COLUMNS, .sortable = true};
constexpr Table<glib::AutoDetailsRowObject> MACHINE_INFO_TABLE{.columns = NAME_VALUE_COLUMNS};
// Made only when a build has data, so a view built first without an auto keeps no columns until
// one comes.
constexpr Table<glib::AutoDetailsRowObject> AUTO_INFO_TABLE{.when = W::DataAndNoColumns,
                                                            .columns = NAME_VALUE_COLUMNS};
constexpr Table<glib::EnvironmentRowObject> ENVIRONMENT_TABLE{.when = W::DataAndNoColumns,
                                                              .columns = NAME_VALUE_COLUMNS};
constexpr Table<glib::EnvironmentRowObject> ENVIRONMENT_CHANGES_TABLE{.columns =
                                                                          NAME_VALUE_COLUMNS};
// The step list selects one row in both selection models, unlike the selected step table below,
// whose outer model selects nothing.
constexpr Table<glib::StepRowObject> STEP_TABLE{
    .fill = S::Single, .wrapped = S::Single, .when = W::DataAndNoColumns, .columns = STEP_COLUMNS};
// Its column rule asks whether an auto test is selected, passed in place of the data.
constexpr Table<glib::StepRowObject> SELECTED_STEP_TABLE{
    .fill = S::Single, .when = W::DataAndNoColumns, .columns = STEP_COLUMNS};
constexpr Table<glib::PositionRowObject> POSITION_TABLE{.when = W::DataAndNoColumns,
                                                        .columns = POSITION_COLUMNS};
constexpr Table<glib::MeasurementSettingRowObject> PARAMETER_TABLE{.when = W::DataAndNoColumns,
                                                                   .columns = NAME_VALUE_COLUMNS};
constexpr Table<glib::MeasurementResultRowObject> RESULT_TABLE{.columns = RESULT_COLUMNS};
constexpr Table<glib::MeasurementLimitRowObject> LIMIT_TABLE{.columns = LIMIT_COLUMNS};

// The build step for `table`; `builder` is the name of the builder that calls (g++ fills it in).
template <class Row>
void build(Gtk::ColumnView& view, const Table<Row>& table, const RowRule* rule, bool have_data,
           bool force, const ClientPressed* on_pressed = nullptr, GtkFilter* filter = nullptr,
           const char* builder = __builtin_FUNCTION()) {
    // shape_of copies each column's title key and property name, so the Table's span need not
    // outlive this call.
    build_list(view, shape_of(table), rule, have_data, force, builder, on_pressed, filter);
}

// Each RefPtr<T> is upcast to RefPtr<Glib::Object> on push_back; the rows stay shared, not copied.
template <class T>
void append_all(Rows& rows, const std::vector<Glib::RefPtr<T>>& made) {
    rows.reserve(rows.size() + made.size());
    for (const auto& row : made) rows.push_back(row);
}

// The auto list's rows; each `numbered` row knows its position in `autos`, for the filter.
RowRule auto_rows(const std::vector<models::autos::AutoWrapper>& autos, bool numbered) {
    // Captures `autos` by reference, so the vector must outlive every run of the returned rule.
    return [&autos, numbered](Rows& rows) {
        rows.reserve(autos.size());
        // rename_single_memory one test at a time: only a renamed one is copied, steps and all.
        for (const auto& wrapper : autos) {
            // A single memory row is renamed through a one-element copy. With 1000 autos of which
            // 3 are single memories, only those 3 wrappers are copied.
            if (is_single_memory(wrapper))
                rows.push_back(
                    glib::AutoRowObject::from_wrapper(rename_single_memory({wrapper}).front()));
            else
                rows.push_back(glib::AutoRowObject::from_wrapper(wrapper));
            // One row per wrapper, so rows.size() - 1 is the wrapper's index: the third wrapper is
            // numbered 2.
            if (numbered) number_auto_row(rows.back()->gobj(), rows.size() - 1);
        }
    };
}

}  // namespace

// A wrapper counts as a single memory when its code is exactly "0" and its name is empty; a code
// of "00" or any name does not qualify.
bool is_single_memory(const models::autos::AutoWrapper& wrapper) {
    return wrapper.auto_.code == "0" && wrapper.auto_.name.empty();
}

// Returns a full copy in which each single memory gets an empty code and the translated
// SINGLE_MEMORY name; the others are left as they are.
std::vector<models::autos::AutoWrapper> rename_single_memory(
    const std::vector<models::autos::AutoWrapper>& autos) {
    std::vector<models::autos::AutoWrapper> out = autos;
    for (auto& wrapper : out) {
        if (is_single_memory(wrapper)) {
            wrapper.auto_.code.clear();
            wrapper.auto_.name = lang::tr("SINGLE_MEMORY");
        }
    }
    return out;
}

void build_client_view(const std::vector<selection::ClientKey>& keys, Gtk::ColumnView& view,
                       bool force, const ClientPressed& on_pressed) {
    // Each key's label is markup-escaped, so on_client_activated, which strips markup from the
    // row's string, gets the label back unchanged. A label like "A<B" is stored as "A&lt;B" and
    // opened as "A<B".
    const RowRule rule = [&keys](Rows& rows) {
        rows.reserve(keys.size());
        // Labels are shown as written; their text without markup is the label again.
        for (const auto& key : keys)
            rows.push_back(Gtk::StringObject::create(lang::escape_markup(key.label)));
    };
    // have_data is always true here, so an empty key list still gets its columns and an empty
    // store.
    build(view, CLIENT_TABLE, &rule, true, force, &on_pressed);
}

void build_auto_view(const std::vector<models::autos::AutoWrapper>& autos, Gtk::ColumnView& view,
                     bool force) {
    // Clears any filter that a filtered build kept on this view before, so the unfiltered list
    // does not keep it.
    keep_auto_filter(view, nullptr);
    const RowRule rule = auto_rows(autos, false);
    build(view, AUTO_TABLE, &rule, true, force);
}

void build_filtered_auto_view(const std::vector<models::autos::AutoWrapper>& autos,
                              std::vector<bool> shown, Gtk::ColumnView& view, bool force) {
    // Rows are numbered in auto_rows so they can be matched to their entries in `shown`.
    GtkFilter* filter = auto_filter(std::move(shown));
    const RowRule rule = auto_rows(autos, true);
    // The filter sits between the store and the first selection model, so positions in the view
    // are those of the shown rows.
    build(view, AUTO_TABLE, &rule, true, force, nullptr, filter);
    keep_auto_filter(view, filter);
    // Drops this function's own reference once build_list and keep_auto_filter have had the
    // filter.
    g_object_unref(filter);
    // Runs after the build, on the selection models that this build has just set.
    pin_auto_selection(view);
}

void build_machine_info_view(const convert::ConvertedAuto& converted, Gtk::ColumnView& view,
                             bool force) {
    const RowRule rule = [&converted](Rows& rows) {
        append_all(rows, machine_info_pairs(*converted.machine_info));
    };
    // Without machine info the rule is not passed, because it would dereference the empty
    // optional.
    const bool present = converted.machine_info.has_value();
    build(view, MACHINE_INFO_TABLE, present ? &rule : nullptr, present, force);
}

void build_auto_info_view(const convert::ConvertedAuto* converted, Gtk::ColumnView& view,
                          bool force) {
    const RowRule rule = [converted](Rows& rows) { append_all(rows, auto_info_pairs(*converted)); };
    // A null `converted` passes no rule, so the lambda's dereference never runs on null; the same
    // holds for the other pointer-taking builders below.
    build(view, AUTO_INFO_TABLE, converted ? &rule : nullptr, converted != nullptr, force);
}

void build_environment_view(const convert::ConvertedAuto* converted, Gtk::ColumnView& view,
                            bool force) {
    const RowRule rule = [converted](Rows& rows) {
        append_all(rows, auto_environment_rows(*converted));
    };
    build(view, ENVIRONMENT_TABLE, converted ? &rule : nullptr, converted != nullptr, force);
}

void build_environment_changes_view(const std::vector<convert::Parameter>& changes,
                                    Gtk::ColumnView& view, bool force) {
    const RowRule rule = [&changes](Rows& rows) { append_all(rows, environment_rows(changes)); };
    build(view, ENVIRONMENT_CHANGES_TABLE, &rule, true, force);
}

void build_step_view(const convert::ConvertedAuto* converted, Gtk::ColumnView& view, bool force) {
    const RowRule rule = [converted](Rows& rows) { append_all(rows, auto_step_rows(*converted)); };
    build(view, STEP_TABLE, converted ? &rule : nullptr, converted != nullptr, force);
}

// Always one row. Whether it is shown at all depends on `auto_selected`, which is passed as
// have_data and so also decides when columns are made.
void build_selected_step_view(bool auto_selected, const convert::Measurement& step,
                              const std::string& id, Gtk::ColumnView& view, bool force) {
    const RowRule rule = [&](Rows& rows) {
        rows.push_back(glib::StepRowObject::from_measurement(id, step));
    };
    // The rule captures `id` and `step` by reference, so both must outlive the build.
    build(view, SELECTED_STEP_TABLE, &rule, auto_selected, force);
}

void build_position_view(const convert::Measurement* step, Gtk::ColumnView& view, bool force) {
    const RowRule rule = [step](Rows& rows) {
        const auto& p = step->position;
        rows.push_back(glib::PositionRowObject::create(p.main_panel, p.sub_panel, p.control_panel,
                                                       p.test_point));
    };
    build(view, POSITION_TABLE, step ? &rule : nullptr, step != nullptr, force);
}

void build_parameter_view(const convert::Measurement* step, Gtk::ColumnView& view, bool force) {
    const RowRule rule = [step](Rows& rows) {
        for (const auto& p : step->parameters)
            rows.push_back(glib::MeasurementSettingRowObject::create(p.name, p.value, p.colour));
    };
    build(view, PARAMETER_TABLE, step ? &rule : nullptr, step != nullptr, force);
}

void build_result_view(const convert::Measurement& step, Gtk::ColumnView& view, bool force) {
    std::vector<std::pair<convert::Measure, std::string>> pairs;
    pairs.reserve(step.results.size());
    for (const auto& measure : step.results) pairs.emplace_back(measure, step.raw_name);
    // When RESULT_ORDER has an entry for this step's function, the pairs are put in that order by
    // each measure's own raw_name. Otherwise they keep the order of step.results.
    if (const auto order = convert::RESULT_ORDER.find(step.raw_name))
        convert::sort_by_order(*order, pairs, [](const auto& pair) -> const std::string& {
            return pair.first.raw_name;
        });
    const RowRule rule = [&pairs](Rows& rows) {
        for (const auto& [measure, function] : pairs) {
            // Overall and main measures are left out of the table even though they are sorted
            // above.
            if (measure.is_overall || measure.is_main) continue;
            rows.push_back(glib::MeasurementResultRowObject::create(function, measure));
        }
    };
    // have_data is always true, so a step whose measures are all overall or main still gets
    // columns but no rows.
    build(view, RESULT_TABLE, &rule, true, force);
}

void build_limit_view(const convert::Measurement* step, Gtk::ColumnView& view, bool force) {
    const RowRule rule = [step](Rows& rows) {
        for (const auto& limit : step->limits)
            rows.push_back(glib::MeasurementLimitRowObject::create(limit));
    };
    // Like the position and parameter views: a null step leaves the view without model and
    // columns.
    build(view, LIMIT_TABLE, step ? &rule : nullptr, step != nullptr, force);
}

}  // namespace tvk310_exporter::ui
