#pragma once
// The rows of the report settings window. Each builder makes the widgets of one row, gives them
// the field's current value before any handler is connected (so building a row stores nothing),
// and passes every later change at once to set_form_field on the shared form.
//
// A row is a horizontal box, spacing 5: a row label (the text and ":", start-aligned, width 200,
// top-aligned with a top margin of 7) and the field. The builders return their outermost box,
// managed, for the caller to append.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "report/form.hpp"

namespace Gtk {
class Box;
class Label;
class TextView;
class Widget;
class Window;
}  // namespace Gtk

namespace tvk310_exporter::dialogs {

using SharedForm = std::shared_ptr<report::ReportForm>;

// Vertical alignment start and a top margin of 7.
void align_form_label(Gtk::Widget& widget);

// Multi-line text, `line_limit` lines (3 L high; Tab moves the focus).
Gtk::Box* form_text_row(const SharedForm& form, int line_height, const std::string& label,
                        const std::string& value, const std::string& field,
                        std::uint64_t line_limit);
// One-line text; `expand` is the entry's hexpand.
Gtk::Box* form_entry_row(const SharedForm& form, const std::string& label, const std::string& value,
                         const std::string& field, bool expand);
// One-line text of at most `limit` bytes, C x limit wide (C: the width of "X" on `main_box`).
Gtk::Box* form_short_entry_row(Gtk::Widget& main_box, const SharedForm& form,
                               const std::string& label, const std::string& value,
                               const std::string& field, std::size_t limit);
// Independent boxes, one per option; `states` has one entry per option.
Gtk::Box* form_check_list_row(const SharedForm& form, const std::string& label,
                              const std::vector<std::string>& options,
                              const std::vector<bool>& states, const std::string& field);
// One line of a check list: a box and a separate label (clicking the text does not toggle it).
Gtk::Box* form_check_box(const SharedForm& form, const std::string& text, bool state,
                         const std::string& field, std::uint64_t index);
// One test standard: a box and its text (17 bytes).
Gtk::Box* form_standard_row(const SharedForm& form, bool checked, const std::string& text,
                            const std::string& field, std::uint64_t index);
// Boxes of which at most one is checked; no row label.
Gtk::Box* form_choice_group(const SharedForm& form, const std::vector<std::string>& options,
                            const std::vector<bool>& states, const std::string& field);

// What the report rows and the preference windows share.

// The row label: `text` and ":", halign start, xalign 0, width request 200, aligned by
// align_form_label.
Gtk::Label* form_row_label(const std::string& text);
// The same label without align_form_label, for the preference windows' rows.
Gtk::Label* plain_row_label(const std::string& text);
// A row of the preference windows: a horizontal box, spacing 5, with plain_row_label and `field`.
Gtk::Box* preference_row(const std::string& label, Gtk::Widget& field);

// Height and width in pixels of "X" laid out with the Pango context of `widget`.
int text_height_of_x(Gtk::Widget& widget);
int text_width_of_x(Gtk::Widget& widget);

// The height in pixels of the work area of the monitor a new window opens on (the first
// monitor; where the windowing system gives no work area, the monitor's whole height); 0 when
// there is no monitor.
int work_area_height();

// The first `limit` bytes of `text`, shortened further to end at a whole UTF-8 character.
std::string cut_to_bytes(std::string_view text, std::size_t limit);

// A text view over a new buffer holding `value`, 3 L high, Tab moving the focus, hexpand, no
// wrapping. Lines past the `line_limit`th that hold text are joined to it (fold_lines_past), in
// the buffer at once with the cursor kept behind the same character; empty ones past it are
// dropped, so Enter at the end of the last line changes nothing. `store` gets the first
// `line_limit` lines with LF breaks on every change. A `value` of more lines is shown joined and
// stored so once. With `keeps`, an insertion whose stored text it refuses does not happen: the
// field keeps what it has, and `keeps` says why.
Gtk::TextView* limited_text_view(int line_height, const std::string& value,
                                 std::uint64_t line_limit, std::function<void(std::string)> store,
                                 std::function<bool(const std::string&)> keeps = {});

// The frame of a preference window: modal, not resizable, 800 wide, titled; its child a vertical
// main box, spacing 5, margin 10, which is returned for the rows.
Gtk::Box* preference_window(Gtk::Window& window, const std::string& title);
// The CANCEL and OK buttons in a homogeneous row that takes the height left; CANCEL closes
// `window`.
Gtk::Box* cancel_ok_row(Gtk::Window& window, std::function<void()> ok);
// Closing hides `window`; `release` then runs outside the signal that hid it.
void release_when_hidden(Gtk::Window& window, std::function<void()> release);

}  // namespace tvk310_exporter::dialogs
