#include "menus/main_screen.hpp"

#include <string_view>

#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

#include "convert/convert.hpp"
#include "glib/auto_row.hpp"
#include "glib/row_type.hpp"
#include "glib/step_row.hpp"
#include "hash/calculate_hash.hpp"
#include "lang/lookup.hpp"
#include "lang/text.hpp"
#include "log/log.hpp"
#include "selection/selection.hpp"
#include "ui/auto_generator.hpp"
#include "ui/overlay_scrollbars.hpp"
#include "ui/pane_handle.hpp"
#include "ui/pressed_row.hpp"
#include "ui/rows_in_view.hpp"
#include "ui/tables.hpp"

namespace tvk310_exporter::menus {
namespace {

namespace ms = main_screen;
using models::autos::AutoWrapper;

constexpr auto& logger = log::of<log::target::MAIN_SCREEN>;

// One rule for one widget, above the application's style sheet.
void add_style_rule(Gtk::Widget& widget, std::string_view rule) {
    auto provider = Gtk::CssProvider::create();
    provider->load_from_data("*{" + std::string(rule) + "}");
    widget.get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

void paned(Gtk::Paned& p) {
    p.set_margin(5);
    p.set_wide_handle(true);
    p.set_shrink_start_child(false);
    p.set_shrink_end_child(false);
}

void expander(Gtk::Expander& e, Gtk::Widget& child) {
    e.set_expanded(true);
    e.set_child(child);
}

// GTK takes a list position as 32 bits: the low half of the stored index, so -1 selects nothing.
guint list_position(std::int64_t index) {
    return static_cast<guint>(static_cast<std::uint32_t>(index));
}

// Selects the row of a single-selection view; false when the view has a model of another kind.
bool select_row(Gtk::ColumnView& view, std::int64_t index) {
    GtkSelectionModel* model = gtk_column_view_get_model(view.gobj());
    if (model == nullptr) return true;
    if (!GTK_IS_SINGLE_SELECTION(model)) return false;
    gtk_single_selection_set_selected(GTK_SINGLE_SELECTION(model), list_position(index));
    return true;
}

// The row at `position` of the view, of the row type `type`; anything else is a fault of the
// view itself.
Glib::RefPtr<glib::RowObject> activated_row(Gtk::ColumnView& view, guint position, GType type,
                                            const char* type_fault) {
    GtkSelectionModel* model = gtk_column_view_get_model(view.gobj());
    if (model == nullptr) glib::programming_error("The model has to exist!");
    auto* item = static_cast<GObject*>(g_list_model_get_item(G_LIST_MODEL(model), position));
    if (item == nullptr) glib::programming_error("The item has to exist.");
    if (!G_TYPE_CHECK_INSTANCE_TYPE(item, type)) {
        g_object_unref(item);
        glib::programming_error(type_fault);
    }
    return glib::adopt_row<glib::RowObject>(item);  // takes the new reference
}

// An auto test's text as its row shows it: escaped for markup.
std::string as_shown(const std::string& text) {
    return glib::markup_safe(lang::escape_markup(text));
}

// The expander titles, in the language of the moment; the main result's is not among them.
void translate_titles(MainScreenView& tree) {
    const std::pair<Gtk::Expander*, const char*> titles[] = {
        {&tree.machine_expander, "MACHINE_INFO"},
        {&tree.auto_details_expander, "STEP_DETAILS"},
        {&tree.environment_expander, "AUTO_ENVIRONMENT"},
        {&tree.steps_expander, "STEPS"},
        {&tree.function_expander, "FUNCTION_NAME"},
        {&tree.sub_results_expander, "SUB_RESULTS"},
        {&tree.limits_expander, "LIMITS"},
        {&tree.position_expander, "POSITION"},
        {&tree.description_expander, "TEST_DESCRIPTION"},
        {&tree.parameters_expander, "TEST_PARAMETERS"},
        {&tree.environmental_changes_expander, "ENVIRONMENTAL_CHANGES"},
        {&tree.remarks_expander, "REMARKS"},
    };
    // GTK makes a new label widget at every set_label, and the panels are laid out again for it.
    for (const auto& [e, key] : titles) {
        const std::string title = lang::tr(key);
        if (e->get_label().raw() != title) e->set_label(title);
    }
}

}  // namespace

MainScreenView::MainScreenView() {
    main_box.set_vexpand(true);
    main_box.set_margin(10);
    main_box.append(outer_paned);

    paned(outer_paned);
    outer_paned.set_hexpand(true);
    outer_paned.set_vexpand(true);
    outer_paned.set_start_child(upper_paned);
    outer_paned.set_end_child(lower_paned);

    paned(upper_paned);
    column_view.set_single_click_activate(false);
    column_view.set_name("autos");
    auto_scroller.set_child(column_view);
    upper_paned.set_start_child(auto_scroller);
    upper_paned.set_end_child(auto_panels);
    auto_panels.set_child(auto_panels_box);
    expander(machine_expander, machine_view);
    expander(auto_details_expander, auto_details_view);
    auto_panels_box.append(machine_expander);
    auto_panels_box.append(auto_details_expander);

    paned(lower_paned);
    steps_scroller.set_child(steps_box);
    lower_paned.set_start_child(steps_scroller);
    lower_paned.set_end_child(step_panels);
    memory_label.set_halign(Gtk::Align::START);
    memory_label.set_use_markup(true);
    add_style_rule(memory_label, "font-size: 24px;");
    expander(environment_expander, environment_view);
    step_view.set_single_click_activate(false);
    step_view.set_name("steps");
    expander(steps_expander, step_view);
    // The step list lies below the environment, in the same scroller.
    ui::keep_rows_in_view(step_view, steps_scroller);
    steps_box.append(memory_label);
    steps_box.append(environment_expander);
    steps_box.append(steps_expander);

    step_panels.set_child(step_panels_inner);
    step_panels_inner.set_child(step_box);
    description_expander.set_halign(Gtk::Align::START);
    remarks_expander.set_halign(Gtk::Align::START);
    main_result_expander.set_use_markup(true);
    main_result_expander.set_label(lang::tr("MAIN_RES"));
    main_result_label.set_halign(Gtk::Align::START);
    main_result_label.set_use_markup(true);
    add_style_rule(main_result_label, "font-size: 36px;");
    expander(position_expander, position_view);
    expander(description_expander, description_label);
    expander(function_expander, selected_step_view);
    expander(main_result_expander, main_result_label);
    expander(sub_results_expander, result_view);
    expander(limits_expander, limit_view);
    expander(parameters_expander, parameter_view);
    expander(environmental_changes_expander, environmental_changes_view);
    expander(remarks_expander, remarks_label);
    for (Gtk::Expander* e :
         {&position_expander, &description_expander, &function_expander, &main_result_expander,
          &sub_results_expander, &limits_expander, &parameters_expander,
          &environmental_changes_expander, &remarks_expander})
        step_box.append(*e);
    // The panels come and go; where a hidden one's handle stood, the rows beside it take the
    // pointer.
    for (Gtk::Paned* p : {&outer_paned, &upper_paned, &lower_paned})
        ui::drag_handle_only_while_split(*p);
    // The rows reach the lists' edges under the overlay scrollbars: a double click there opens
    // the row unless the scrollbar has unfolded under the pointer.
    for (Gtk::ScrolledWindow* s :
         {&auto_scroller, &auto_panels, &steps_scroller, &step_panels, &step_panels_inner})
        ui::scrollbars_take_pointer_once_unfolded(*s);
    // A press on a row in part in view scrolls it under the pointer.
    ui::activate_pressed_row_on_double_click(column_view, auto_scroller);
    ui::activate_pressed_row_on_double_click(step_view, steps_scroller);
    translate_titles(*this);
}

MainScreen::Widgets MainScreen::init_view(Context& ctx) {
    Widgets widgets;
    widgets.tree = std::make_unique<MainScreenView>();
    MainScreenView& tree = *widgets.tree;
    // Only the auto list shows until a row is activated; the lists get their rows at the first
    // view pass.
    apply_selection_panels(tree);
    tree.column_view.signal_activate().connect(
        [&view = tree.column_view, self = ctx.self](guint position) {
            on_auto_selected(view, position, self);
        });
    tree.step_view.signal_activate().connect(
        [&view = tree.step_view, self = ctx.self](guint position) {
            on_step_selected(view, position, self);
        });
    return widgets;
}

void MainScreen::on_auto_selected(Gtk::ColumnView& view, guint position, const Sender& self) {
    const auto row = activated_row(view, position, glib::AutoRowObject::get_base_type(),
                                   "The item has to be an `AutoRowObject`.");
    namespace props = glib::auto_row;
    self.emit(ms::SelectAuto{row->get_text(props::code), row->get_text(props::name), position});
}

void MainScreen::on_step_selected(Gtk::ColumnView& view, guint position, const Sender& self) {
    const auto row = activated_row(view, position, glib::StepRowObject::get_base_type(),
                                   "The item has to be an `StepRowObject`.");
    namespace props = glib::step_row;
    self.emit(ms::SelectStep{row->get_text(props::id), row->get_uint64(props::hash),
                             row->get_int64(props::measurement), position});
}

void MainScreen::update(Input msg, Context& ctx) {
    // The step panels show the selected step and, in its one-row table, whether an auto test is
    // converted; the step list and the auto-test panels show the converted auto test.
    auto set_converted = [&](std::optional<convert::ConvertedAuto> converted) {
        if (converted.has_value() != converted_auto.has_value()) changes.mark(DETAILS);
        changes.set(converted_auto, std::move(converted), STEP_ROWS);
    };
    auto drop_step = [&] {
        if (selected_step) changes.mark(DETAILS);
        selected_step.reset();
    };
    component::dispatch(
        std::move(msg),
        [&](ms::SelectAuto m) {
            changes.hold(REFRESH_STEPS);
            selected_auto_index = m.index;
            // The row holds the texts escaped, and tr("NOT_SPECIFIED") for an empty one; the
            // single-memory auto test (code "0") shows an empty code.
            const std::string not_specified = lang::tr("NOT_SPECIFIED");
            const bool any_name = m.name == not_specified;
            const bool single_row = m.code == not_specified;
            const AutoWrapper* found = nullptr;
            for (const AutoWrapper& a : autos) {
                const bool same = as_shown(a.auto_.code) == m.code &&
                                  (any_name || as_shown(a.auto_.name) == m.name);
                if (same || (single_row && a.auto_.code == "0")) {
                    found = &a;
                    break;
                }
            }
            if (found) {
                convert::ConvertedAuto converted = convert::convert_auto(*found);
                if (single_row && found->auto_.code == "0")
                    converted.memory_info.memory_name = lang::tr("SINGLE_MEMORY");
                set_converted(std::move(converted));
                selected_auto = *found;
                ctx.output.emit(ms::out::SetSelectedAuto{*found});
            } else {
                set_converted(std::nullopt);
                selected_auto.reset();
            }
            selected_step_index = 0;
            drop_step();
        },
        [&](ms::SelectStep m) {
            selected_step_index = m.index;
            if (!converted_auto) return;
            for (const convert::Measurement& step : converted_auto->measurements) {
                if (hash::calculate_hash(step) == m.hash) {
                    changes.set(selected_step, SelectedStep{step, m.measurement}, DETAILS);
                    changes.set(selected_step_id, std::move(m.id), DETAILS);
                    return;
                }
            }
        },
        [&](ms::CreateReport m) {
            if (!selected_auto) {
                logger()->error("No auto selected");
                ctx.effects.warning_box().show(lang::tr("NO_AUTO_SELECTED"));
                return;
            }
            logger()->info("Exporting auto: {}", selected_auto->auto_.name);
            // This copy keys the report form; the export itself takes the root's own copy.
            ctx.output.emit(ms::out::RequestExport{*selected_auto, m.verbose, m.csv});
        },
        [&](ms::SetAutos m) {
            changes.hold(REFRESH_AUTOS);
            changes.hold(REFRESH_STEPS);
            set_converted(std::nullopt);
            drop_step();
            // A new client's list: an export must not go out with the previous client's test.
            selected_auto.reset();
            selected_auto_index = 0;
            selected_step_index = 0;
            changes.set(autos, m.autos, AUTO_TESTS);
            changes.set(filtered_autos, std::move(m.autos), AUTO_ROWS);
        },
        [&](ms::Search m) {
            changes.set(filtered_autos,
                        m.text.empty() ? autos : selection::filter_autos(autos, m.text), AUTO_ROWS);
        },
        // Kept in the sequence the program sends; it rebuilds nothing, it ends the sends.
        [&](ms::ListsRefreshed) { changes.release(REFRESH_AUTOS | REFRESH_STEPS); });
}

void MainScreen::apply_selection_panels(MainScreenView& tree) const {
    const bool selected = converted_auto.has_value();
    tree.auto_panels.set_visible(selected);
    tree.auto_details_view.set_visible(selected);
    tree.lower_paned.set_visible(selected);
    tree.machine_view.set_visible(selected && converted_auto->machine_info.has_value());
    // The memory name is the tester's text: escaped before it enters the markup.
    tree.memory_label.set_markup(
        selected ? "<small>" + lang::tr("MEMORY_NAME") + ": </small><big>" +
                       lang::escape_markup(converted_auto->memory_info.memory_name) + "</big>"
                 : std::string());
}

void MainScreen::view(Widgets& widgets, const Sender& self) const {
    apply_selection_panels(*widgets.tree);
    refresh_details(widgets, self);
}

void MainScreen::refresh_details(Widgets& widgets, const Sender& self) const {
    MainScreenView& tree = *widgets.tree;
    tree.step_panels.set_visible(selected_step.has_value());

    translate_titles(tree);

    // Rows hold translated texts too: a part built in other translations is built again.
    const std::uint64_t texts = lang::translations_generation();
    auto due = [&](Change mark, std::optional<std::uint64_t>& built) {
        if (!changes.changed(mark) && built == texts) return false;
        built = texts;
        return true;
    };
    // A list that is rebuilt gets new columns, unsorted, as it had when every pass rebuilt it. A
    // search shows other rows of the same auto tests: the list filters the rows it has.
    if (due(AUTO_TESTS, widgets.auto_rows_texts)) {
        refresh_auto_list(tree, true);
    } else if (changes.changed(AUTO_ROWS)) {
        logger()->debug("Refreshing auto list!");
        if (!ui::refilter_auto_view(tree.column_view, shown_autos())) refresh_auto_list(tree, true);
        select_auto_row(tree);
    } else {
        select_auto_row(tree);
    }
    if (due(STEP_ROWS, widgets.step_rows_texts)) refresh_step_list(tree, true);
    if (changes.changed(REFRESH_AUTOS)) self.emit(ms::ListsRefreshed{});
    if (changes.changed(REFRESH_STEPS)) self.emit(ms::ListsRefreshed{});

    if (!select_row(tree.step_view, selected_step_index))
        logger()->debug("step_view has a NoSelection model!");

    if (due(DETAILS, widgets.details_texts)) refresh_step_panels(tree);
}

void MainScreen::refresh_step_panels(MainScreenView& tree) const {
    const convert::Measurement* step = selected_step ? &selected_step->first : nullptr;
    tree.main_result_label.set_markup("");
    if (step) {
        ui::build_selected_step_view(converted_auto.has_value(), *step, selected_step_id,
                                     tree.selected_step_view, false);
        tree.selected_step_view.set_show_column_separators(true);
        ui::build_position_view(step, tree.position_view, true);
        tree.position_view.set_show_column_separators(true);
        tree.description_label.set_text(step->description);
        ui::build_environment_changes_view(step->environment_changes,
                                           tree.environmental_changes_view, false);
        tree.remarks_label.set_text(step->remarks);
        ui::main_result_markup(step->main_result, tree.main_result_label);
        tree.main_result_expander.set_label(step->main_result.name);
    }
    ui::build_parameter_view(step, tree.parameter_view, false);
    if (step) ui::build_result_view(*step, tree.result_view, false);
    ui::build_limit_view(step, tree.limit_view, false);
}

std::vector<bool> MainScreen::shown_autos() const {
    // `filtered_autos` holds copies of auto tests of `autos`, in their order: all of them, or
    // those a search kept, which looks at these texts only. Two auto tests alike in them are
    // kept or dropped together, so matching on them finds the rows that whole comparisons of
    // the auto tests (their steps and all, for every kept row of every keystroke) would find.
    auto searched_alike = [](const AutoWrapper& a, const AutoWrapper& b) {
        if (a.auto_.device_code != b.auto_.device_code ||
            a.machine.has_value() != b.machine.has_value())
            return false;
        return !a.machine ||
               (a.machine->code == b.machine->code && a.machine->name == b.machine->name);
    };
    std::vector<bool> shown(autos.size(), false);
    std::size_t next = 0;
    for (std::size_t i = 0; i < autos.size() && next < filtered_autos.size(); ++i) {
        if (searched_alike(autos[i], filtered_autos[next])) {
            shown[i] = true;
            ++next;
        }
    }
    return shown;
}

void MainScreen::refresh_auto_list(MainScreenView& tree, bool force) const {
    logger()->debug("Refreshing auto list!");
    ui::build_filtered_auto_view(autos, shown_autos(), tree.column_view, force);
    tree.column_view.set_show_column_separators(true);
    select_auto_row(tree);
}

void MainScreen::select_auto_row(MainScreenView& tree) const {
    GtkSelectionModel* model = gtk_column_view_get_model(tree.column_view.gobj());
    if (model != nullptr && !GTK_IS_SINGLE_SELECTION(model)) {
        logger()->debug("column_view has a NoSelection model!");
        return;
    }
    // The row shown selected is the auto test an export takes, wherever the search or the
    // sorting put it; none when the search hides it.
    std::optional<std::size_t> position;
    if (selected_auto) {
        for (std::size_t i = 0; i < autos.size() && !position; ++i)
            if (autos[i] == *selected_auto) position = i;
    }
    ui::show_selected_auto(tree.column_view, position);
}

void MainScreen::refresh_step_list(MainScreenView& tree, bool force) const {
    logger()->debug("Refreshing step list!");
    if (!converted_auto) return;
    ui::build_auto_info_view(&*converted_auto, tree.auto_details_view, force);
    ui::build_environment_view(&*converted_auto, tree.environment_view, force);
    ui::build_step_view(&*converted_auto, tree.step_view, force);
    tree.step_view.set_show_column_separators(true);
    if (converted_auto->machine_info)
        ui::build_machine_info_view(*converted_auto, tree.machine_view, force);
}

}  // namespace tvk310_exporter::menus
