/*
 * Builds the form rows that the settings windows share, each wired so that every edit is written
 * at once into a shared form, through report::set_form_field, or into a store callback. The
 * multi-line rows rest on limited_text_view, which keeps a text buffer within a line limit by
 * folding the lines past it onto the last one; given a keeps check, it also refuses inserts before
 * they show. Entries cap their text in bytes, cutting at a UTF-8 character boundary. The window
 * helpers set up a modal fixed-width window, its CANCEL/OK row and its release on the idle after
 * it hides.
 */
#include "dialogs/form_widgets.hpp"

#include <algorithm>

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/textbuffer.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>
#include <pangomm/layout.h>

#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/x11/gdkx.h>
#endif

#include "lang/lookup.hpp"

#include <fmt/format.h>

namespace tvk310_exporter::dialogs {
namespace {

Gtk::Box* row_box() { return Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 5); }

std::string state_text(bool state) { return state ? "true" : "false"; }

// Unlike preference_row, its label is top-aligned and pushed down, for fields taller than one
// line.
Gtk::Box* labelled_row(const std::string& label, Gtk::Widget& field) {
    auto* row = row_box();
    row->append(*form_row_label(label));
    row->append(field);
    return row;
}

// A Pango layout of the single letter X in the widget's font gives the size of one character, the
// unit used for line heights and entry widths.
void measure_x(Gtk::Widget& widget, int& width, int& height) {
    auto layout = widget.create_pango_layout("X");
    layout->get_pixel_size(width, height);
}

}  // namespace

void align_form_label(Gtk::Widget& widget) {
    widget.set_valign(Gtk::Align::START);
    widget.set_margin_top(7);
}

Gtk::Label* plain_row_label(const std::string& text) {
    auto* label = Gtk::make_managed<Gtk::Label>(text + ":");
    label->set_halign(Gtk::Align::START);
    label->set_xalign(0);
    // A fixed width of 200 pixels lines up the fields of all rows in one column.
    label->set_size_request(200, -1);
    return label;
}

Gtk::Label* form_row_label(const std::string& text) {
    auto* label = plain_row_label(text);
    align_form_label(*label);
    return label;
}

Gtk::Box* preference_row(const std::string& label, Gtk::Widget& field) {
    auto* row = row_box();
    row->append(*plain_row_label(label));
    row->append(field);
    return row;
}

// Gives 0 when there is no display or no monitor; otherwise the first monitor's height, or its
// work area on X11.
int work_area_height() {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) return 0;
    GListModel* monitors = gdk_display_get_monitors(display);
    if (g_list_model_get_n_items(monitors) == 0) return 0;
    // g_list_model_get_item returns a new reference, which is released below.
    auto* monitor = static_cast<GdkMonitor*>(g_list_model_get_item(monitors, 0));
    GdkRectangle area{};
    gdk_monitor_get_geometry(monitor, &area);
#ifdef GDK_WINDOWING_X11
    // Without the window manager's work area X11 gives the whole monitor here too.
    if (GDK_IS_X11_MONITOR(monitor)) gdk_x11_monitor_get_workarea(monitor, &area);
#endif
    g_object_unref(monitor);
    return area.height;
}

int text_height_of_x(Gtk::Widget& widget) {
    int width = 0, height = 0;
    measure_x(widget, width, height);
    return height;
}

int text_width_of_x(Gtk::Widget& widget) {
    int width = 0, height = 0;
    measure_x(widget, width, height);
    return width;
}

std::string cut_to_bytes(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    // For example, "abcdé" with the é in bytes 4 and 5 and a limit of 5: text[5] is a continuation
    // byte, so end moves back to 4 and the result is "abcd".
    std::size_t end = limit;
    // Back to the first byte of the character that the limit falls into.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

namespace {

// What the field would store after `inserted` went in at byte `at` of `text`.
std::string stored_after(const std::string& text, std::size_t at, std::string_view inserted,
                         std::uint64_t line_limit) {
    // Builds the whole text as it would be after the insert, then folds it around the insertion
    // point exactly as the changed handler will. This way keeps judges the text that would really
    // be stored.
    std::string after = text.substr(0, at);
    after += inserted;
    after += std::string_view(text).substr(at);
    if (auto folded = report::fold_lines_past(after, at + inserted.size(), line_limit))
        after = std::move(folded->text);
    return report::limit_lines(after, line_limit);
}

}  // namespace

Gtk::TextView* limited_text_view(int line_height, const std::string& value,
                                 std::uint64_t line_limit, std::function<void(std::string)> store,
                                 std::function<bool(const std::string&)> keeps) {
    auto* view = Gtk::make_managed<Gtk::TextView>();
    auto buffer = Gtk::TextBuffer::create();
    const std::string shown = report::join_lines_past(value, line_limit);
    buffer->set_text(shown);
    // Three lines tall, whatever line_limit is.
    view->set_size_request(-1, 3 * line_height);
    view->set_accepts_tab(false);
    view->set_hexpand(true);
    view->set_wrap_mode(Gtk::WrapMode::NONE);
    // A stored text of more lines is shown joined, and the field holds what is shown.
    if (shown != value) store(report::limit_lines(shown, line_limit));
    // The handler holds the buffer weakly: the buffer owns the handler.
    Gtk::TextBuffer* raw = buffer.get();
    // Shared by both handlers and set while the changed handler rewrites the buffer. Its own erase
    // and insert are then neither checked by keeps nor stored half done.
    auto joining = std::make_shared<bool>(false);
    if (keeps) {
        // Ahead of the buffer's own handler, so that a refused text never shows.
        buffer->signal_insert().connect(
            [raw, line_limit, joining, keeps = std::move(keeps)](
                const Gtk::TextBuffer::iterator& at, const Glib::ustring& inserted, int) {
                if (*joining) return;
                const std::string text = raw->get_text(raw->begin(), raw->end(), true).raw();
                // The insertion point as a byte offset, since stored_after works on the bytes of
                // the UTF-8 text.
                const std::size_t bytes = raw->get_text(raw->begin(), at, true).bytes();
                if (!keeps(stored_after(text, bytes, inserted.raw(), line_limit)))
                    g_signal_stop_emission_by_name(raw->gobj(), "insert-text");
            },
            false);
    }
    // Runs after every change, deletions included.
    buffer->signal_changed().connect([raw, line_limit, joining, store = std::move(store)] {
        if (*joining) return;
        const std::string text = raw->get_text(raw->begin(), raw->end(), true).raw();
        const std::size_t cursor =
            raw->get_text(raw->begin(), raw->get_insert()->get_iter(), true).bytes();
        // When a fold comes back, the buffer is rewritten to the folded text and the cursor moves
        // to the fold's byte offset; otherwise the text is stored as it is.
        if (auto folded = report::fold_lines_past(text, cursor, line_limit)) {
            // Only what changed is replaced, from the first character that differs.
            const auto differs =
                std::mismatch(text.begin(), text.end(), folded->text.begin(), folded->text.end());
            auto same = static_cast<std::size_t>(differs.first - text.begin());
            while (same > 0 && (static_cast<unsigned char>(text[same]) & 0xC0) == 0x80) --same;
            // Buffer offsets count characters, not bytes, so byte positions are converted with
            // g_utf8_strlen.
            const auto chars = [](const std::string& s, std::size_t bytes) {
                return static_cast<int>(g_utf8_strlen(s.data(), static_cast<gssize>(bytes)));
            };
            *joining = true;
            raw->erase(raw->get_iter_at_offset(chars(text, same)), raw->end());
            raw->insert(raw->end(), folded->text.substr(same));
            *joining = false;
            raw->place_cursor(raw->get_iter_at_offset(chars(folded->text, folded->cursor)));
        }
        // Stores the buffer's text as it is after any rewrite, limited again to line_limit.
        store(report::limit_lines(raw->get_text(raw->begin(), raw->end(), true).raw(), line_limit));
    });
    view->set_buffer(buffer);
    return view;
}

Gtk::Box* form_text_row(const SharedForm& form, int line_height, const std::string& label,
                        const std::string& value, const std::string& field,
                        std::uint64_t line_limit) {
    // No keeps check here: a form row takes any text within its line limit.
    auto* view = limited_text_view(line_height, value, line_limit, [form, field](std::string text) {
        report::set_form_field(*form, field, std::move(text));
    });
    return labelled_row(label, *view);
}

Gtk::Box* form_entry_row(const SharedForm& form, const std::string& label, const std::string& value,
                         const std::string& field, bool expand) {
    auto* entry = Gtk::make_managed<Gtk::Entry>();
    entry->set_text(value);
    entry->set_hexpand(expand);
    entry->signal_changed().connect(
        [form, field, entry] { report::set_form_field(*form, field, entry->get_text().raw()); });
    return labelled_row(label, *entry);
}

Gtk::Box* form_short_entry_row(Gtk::Widget& main_box, const SharedForm& form,
                               const std::string& label, const std::string& value,
                               const std::string& field, std::size_t limit) {
    auto* entry = Gtk::make_managed<Gtk::Entry>();
    entry->set_text(value);
    // As wide as limit letters X, for example room for three characters when limit is 3.
    entry->set_size_request(text_width_of_x(main_box) * static_cast<int>(limit), -1);
    entry->set_hexpand(false);
    entry->signal_changed().connect([form, field, limit, entry] {
        // The cut is by bytes, so a limit of 4 holds fewer than 4 characters when any of them is
        // multi-byte.
        std::string text = entry->get_text().raw();
        // The nested "changed" stores the shortened text.
        if (text.size() > limit) entry->set_text(cut_to_bytes(text, limit));
        report::set_form_field(*form, field, entry->get_text().raw());
    });
    return labelled_row(label, *entry);
}

Gtk::Box* form_check_box(const SharedForm& form, const std::string& text, bool state,
                         const std::string& field, std::uint64_t index) {
    auto* line = row_box();
    auto* button = Gtk::make_managed<Gtk::CheckButton>();
    button->set_active(state);
    // The field gets "index;true" or "index;false"; for example, "2;true" when the third box of
    // the list is ticked.
    button->property_active().signal_changed().connect([form, field, index, button] {
        report::set_form_field(*form, field,
                               fmt::format("{};{}", index, state_text(button->get_active())));
    });
    auto* caption = Gtk::make_managed<Gtk::Label>(text);
    caption->set_wrap(true);
    caption->set_wrap_mode(Pango::WrapMode::WORD);
    caption->set_halign(Gtk::Align::START);
    caption->set_xalign(0);
    line->append(*button);
    line->append(*caption);
    return line;
}

Gtk::Box* form_check_list_row(const SharedForm& form, const std::string& label,
                              const std::vector<std::string>& options,
                              const std::vector<bool>& states, const std::string& field) {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 5);
    for (std::size_t i = 0; i < options.size(); ++i)
        column->append(*form_check_box(form, options[i], states.at(i), field, i));
    column->append(*Gtk::make_managed<Gtk::Label>(""));
    auto* row = labelled_row(label, *column);
    row->set_hexpand(true);
    return row;
}

Gtk::Box* form_standard_row(const SharedForm& form, bool checked, const std::string& text,
                            const std::string& field, std::uint64_t index) {
    auto* line = row_box();
    auto* button = Gtk::make_managed<Gtk::CheckButton>();
    auto* entry = Gtk::make_managed<Gtk::Entry>();
    button->set_active(checked);
    entry->set_text(text);
    // Written as "index;state:_:text", for example "0;true:_:EN 1234" for a ticked first row.
    auto store = [form, field, index, button, entry] {
        report::set_form_field(*form, field,
                               fmt::format("{};{}:_:{}", index, state_text(button->get_active()),
                                           entry->get_text().raw()));
    };
    button->property_active().signal_changed().connect(store);
    entry->signal_changed().connect([entry, store] {
        std::string standard = entry->get_text().raw();
        // Capped at 17 bytes. The changed signal nested in set_text stores the cut text, and the
        // call below stores it again.
        if (standard.size() > 17) entry->set_text(cut_to_bytes(standard, 17));
        store();
    });
    line->append(*button);
    line->append(*entry);
    return line;
}

Gtk::Box* form_choice_group(const SharedForm& form, const std::vector<std::string>& options,
                            const std::vector<bool>& states, const std::string& field) {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 5);
    std::vector<Gtk::CheckButton*> buttons;
    for (std::size_t i = 0; i < options.size(); ++i) {
        auto* line = row_box();
        auto* button = Gtk::make_managed<Gtk::CheckButton>();
        // Every button joins the first one's group, so at most one of them stays checked.
        if (!buttons.empty()) button->set_group(*buttons.front());
        button->set_active(states.at(i));
        buttons.push_back(button);
        line->append(*button);
        line->append(*Gtk::make_managed<Gtk::Label>(options[i]));
        column->append(*line);
    }
    // Only now: setting a later button active unchecks an earlier one.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* button = buttons[i];
        // A switch fires for both buttons: the one turned off writes false and the one turned on
        // writes true, each under its own index.
        button->signal_toggled().connect([form, field, i, button] {
            report::set_form_field(*form, field,
                                   fmt::format("{};{}", i, state_text(button->get_active())));
        });
    }
    return column;
}

Gtk::Box* preference_window(Gtk::Window& window, const std::string& title) {
    window.set_modal(true);
    window.set_resizable(false);
    // 800 pixels wide, with the height taken from the content.
    window.set_size_request(800, -1);
    window.set_title(title);
    auto* main_box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 5);
    main_box->set_margin(10);
    window.set_child(*main_box);
    return main_box;
}

Gtk::Box* cancel_ok_row(Gtk::Window& window, std::function<void()> ok) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 0);
    row->set_homogeneous(true);
    row->set_vexpand(true);
    auto* cancel = Gtk::make_managed<Gtk::Button>(lang::tr("CANCEL"));
    auto* confirm = Gtk::make_managed<Gtk::Button>(lang::tr("OK"));
    cancel->set_name("cancel");
    confirm->set_name("ok");
    // CANCEL only closes the window; with hide-on-close set, the window hides and
    // release_when_hidden frees it.
    cancel->signal_clicked().connect([&window] { window.close(); });
    // OK does only what ok does, so closing the window is left to it.
    confirm->signal_clicked().connect(std::move(ok));
    row->append(*cancel);
    row->append(*confirm);
    return row;
}

void release_when_hidden(Gtk::Window& window, std::function<void()> release) {
    // Closing only hides the window, so it outlives the close and is released afterwards.
    window.set_hide_on_close(true);
    // Released on the next idle, not in the hide handler itself, because the release may destroy
    // the window whose signal is still running.
    window.signal_hide().connect(
        [release = std::move(release)] { Glib::signal_idle().connect_once(release); });
}

}  // namespace tvk310_exporter::dialogs
