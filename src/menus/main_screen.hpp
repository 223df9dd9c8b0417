#pragma once
// The main page: the auto tests of the client shown, the panels of the selected auto test with
// its step list, and the panels of the selected step.
//
// An auto test and a step are selected by activating their rows (double click or Enter). The
// update step converts the auto test and keeps copies of what the panels show, and marks in
// `changes` which rows differ from those shown: the auto list, the step list with the auto-test
// panels, the step panels. The view step applies the small things (visibility, titles, the
// memory name, the selected rows) on every pass but rebuilds a list only when it is marked, or
// when the translations changed since it was built: a list left alone keeps its scroll position,
// its selection, its sorting and the keyboard focus on the row that was activated.
#include <gtk/gtk.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/columnview.h>
#include <gtkmm/expander.h>
#include <gtkmm/label.h>
#include <gtkmm/paned.h>
#include <gtkmm/scrolledwindow.h>

#include "component/component.hpp"
#include "convert/converted.hpp"
#include "menus/main_screen_msg.hpp"
#include "models/autos.hpp"

namespace tvk310_exporter::menus {

// The widget tree, in creation order; the view step and the tests reach every part by name.
struct MainScreenView {
    MainScreenView();

    Gtk::Box main_box;
    Gtk::Paned outer_paned{Gtk::Orientation::VERTICAL};
    Gtk::Paned upper_paned{Gtk::Orientation::HORIZONTAL};
    Gtk::ScrolledWindow auto_scroller;
    Gtk::ColumnView column_view;  // the auto list
    Gtk::ScrolledWindow auto_panels;
    Gtk::Box auto_panels_box{Gtk::Orientation::VERTICAL};
    Gtk::Expander machine_expander;
    Gtk::ColumnView machine_view;
    Gtk::Expander auto_details_expander;
    Gtk::ColumnView auto_details_view;
    Gtk::Paned lower_paned{Gtk::Orientation::HORIZONTAL};
    Gtk::ScrolledWindow steps_scroller;
    Gtk::Box steps_box{Gtk::Orientation::VERTICAL};
    Gtk::Label memory_label;
    Gtk::Expander environment_expander;
    Gtk::ColumnView environment_view;
    Gtk::Expander steps_expander;
    Gtk::ColumnView step_view;  // the step list
    Gtk::ScrolledWindow step_panels;
    Gtk::ScrolledWindow step_panels_inner;
    Gtk::Box step_box{Gtk::Orientation::VERTICAL};
    Gtk::Expander position_expander;
    Gtk::ColumnView position_view;
    Gtk::Expander description_expander;
    Gtk::Label description_label;
    Gtk::Expander function_expander;
    Gtk::ColumnView selected_step_view;
    Gtk::Expander main_result_expander;
    Gtk::Label main_result_label;
    Gtk::Expander sub_results_expander;
    Gtk::ColumnView result_view;
    Gtk::Expander limits_expander;
    Gtk::ColumnView limit_view;
    Gtk::Expander parameters_expander;
    Gtk::ColumnView parameter_view;
    Gtk::Expander environmental_changes_expander;
    Gtk::ColumnView environmental_changes_view;
    Gtk::Expander remarks_expander;
    Gtk::Label remarks_label;
};

class MainScreen {
  public:
    using Input = MainScreenMsg;
    using Output = MainScreenOutput;
    using Sender = component::Sender<MainScreenMsg>;
    using Context = component::Context<MainScreen>;
    struct Widgets {
        std::unique_ptr<MainScreenView> tree;
        // The translation set each part was last built in; none before its first build.
        std::optional<std::uint64_t> auto_rows_texts, step_rows_texts, details_texts;
        // The content widget the root puts into its window.
        Gtk::Widget& root() { return tree->main_box; }
    };
    // What the next view pass rebuilds.
    enum Change : std::uint8_t {
        AUTO_ROWS = 0x1,   // `filtered_autos`: the auto list shows other rows of its auto tests
        STEP_ROWS = 0x2,   // `converted_auto`: the step list and the auto-test panels
        DETAILS = 0x4,     // `selected_step` (and its id), and whether an auto test is converted
        AUTO_TESTS = 0x8,  // `autos`: the auto list's rows are made again
        // Held by SetAutos (both) and SelectAuto (steps): every pass sends ListsRefreshed once
        // per bit, whatever it rebuilt, until ListsRefreshed releases both.
        REFRESH_AUTOS = 0x10,
        REFRESH_STEPS = 0x20,
    };
    // The selected step: its converted record and the measurement number of its row.
    using SelectedStep = std::pair<convert::Measurement, std::int64_t>;

    // The model, fields in this order.
    std::vector<models::autos::AutoWrapper> autos;
    std::vector<models::autos::AutoWrapper> filtered_autos;
    std::string selected_step_id;
    std::optional<models::autos::AutoWrapper> selected_auto;
    std::optional<convert::ConvertedAuto> converted_auto;
    std::optional<SelectedStep> selected_step;
    std::int64_t selected_auto_index = -1;
    std::int64_t selected_step_index = -1;
    // Set by the update step only where rows differ; cleared after every view pass but for the
    // held bits.
    component::ChangeMask<std::uint8_t> changes;

    Widgets init_view(Context& ctx);
    void update(Input msg, Context& ctx);
    void view(Widgets& widgets, const Sender& self) const;

    // The row-activation handlers: send SelectAuto or SelectStep for the row at `position`.
    // A view without a model, a missing item or an item of another type is a programming
    // error (logged, then the process aborts).
    static void on_auto_selected(Gtk::ColumnView& view, guint position, const Sender& self);
    static void on_step_selected(Gtk::ColumnView& view, guint position, const Sender& self);

    // Parts of the view step. `refresh_details` rebuilds what is marked or was built in other
    // translations, and sends ListsRefreshed for the held marks; the other three
    // rebuild one part each, whatever the marks.
    void refresh_details(Widgets& widgets, const Sender& self) const;
    void refresh_auto_list(MainScreenView& tree, bool force) const;
    void refresh_step_list(MainScreenView& tree, bool force) const;
    void refresh_step_panels(MainScreenView& tree) const;

  private:
    // One flag per auto test of `autos`: whether the auto list shows it.
    std::vector<bool> shown_autos() const;
    void apply_selection_panels(MainScreenView& tree) const;
    void select_auto_row(MainScreenView& tree) const;
};

}  // namespace tvk310_exporter::menus
