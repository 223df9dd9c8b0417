#pragma once
// The twelve tables of the screens, each filled by its own builder through the build step of
// list_chain.hpp, and the auto list's filter (auto_filter.hpp). Main thread only.
#include <cstddef>
#include <string>
#include <vector>

#include <gtkmm/columnview.h>

#include "convert/converted.hpp"
#include "models/autos.hpp"
#include "selection/selection.hpp"
#include "ui/auto_filter.hpp"
#include "ui/cells.hpp"
#include "ui/list_chain.hpp"

namespace tvk310_exporter::ui {

// Code "0" and an empty name.
bool is_single_memory(const models::autos::AutoWrapper& wrapper);
// A copy in which the single-memory auto test (code "0", empty name) has an empty code and the
// name tr("SINGLE_MEMORY").
std::vector<models::autos::AutoWrapper> rename_single_memory(
    const std::vector<models::autos::AutoWrapper>& autos);

// The builders. Optional data is a pointer: null is absent. After build_client_view,
// build_auto_view and build_step_view the view's model is a GtkSingleSelection.
void build_client_view(const std::vector<selection::ClientKey>& keys, Gtk::ColumnView& view,
                       bool force, const ClientPressed& on_pressed);
void build_auto_view(const std::vector<models::autos::AutoWrapper>& autos, Gtk::ColumnView& view,
                     bool force);
// The auto list of all of `autos`, of which it shows those whose flag in `shown` is set (one
// flag per auto test): the rows, columns and models of build_auto_view, with a filter model
// between the store and the first selection model, and the selection pinned to the row
// show_selected_auto names. refilter_auto_view then shows other rows of the same list; a view
// that build_auto_view filled last has no filter to refilter.
void build_filtered_auto_view(const std::vector<models::autos::AutoWrapper>& autos,
                              std::vector<bool> shown, Gtk::ColumnView& view, bool force);
void build_machine_info_view(const convert::ConvertedAuto& converted, Gtk::ColumnView& view,
                             bool force);
void build_auto_info_view(const convert::ConvertedAuto* converted, Gtk::ColumnView& view,
                          bool force);
void build_environment_view(const convert::ConvertedAuto* converted, Gtk::ColumnView& view,
                            bool force);
void build_environment_changes_view(const std::vector<convert::Parameter>& changes,
                                    Gtk::ColumnView& view, bool force);
void build_step_view(const convert::ConvertedAuto* converted, Gtk::ColumnView& view, bool force);
void build_selected_step_view(bool auto_selected, const convert::Measurement& step,
                              const std::string& id, Gtk::ColumnView& view, bool force);
void build_position_view(const convert::Measurement* step, Gtk::ColumnView& view, bool force);
void build_parameter_view(const convert::Measurement* step, Gtk::ColumnView& view, bool force);
void build_result_view(const convert::Measurement& step, Gtk::ColumnView& view, bool force);
void build_limit_view(const convert::Measurement* step, Gtk::ColumnView& view, bool force);

}  // namespace tvk310_exporter::ui
