/*
 * Builds the modal, scrollable report settings window over one ReportForm opened for a test and a
 * client, and keeps that form in REPORT_FORM under the test's key. Every row's handlers write into
 * the shared form, and store puts the key with a copy of the form into REPORT_FORM whenever the
 * window closes, whether by CANCEL, SAVE TO PDF or the title bar. SAVE TO PDF then asks for the
 * export, which reads REPORT_FORM. The next-inspection entry and a calendar in a popover follow
 * each other, and calendar_sync keeps the calendar's echo from rewriting the entry. The shared
 * state is allocated on the heap and deleted once the window has been hidden.
 */
#include "dialogs/report_settings_dialog.hpp"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <glibmm/datetime.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/calendar.h>
#include <gtkmm/entry.h>
#include <gtkmm/entrybuffer.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/popover.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <fmt/format.h>

#include "dialogs/form_widgets.hpp"
#include "lang/key_tables.hpp"
#include "lang/lookup.hpp"
#include "log/console.hpp"
#include "report/form.hpp"
#include "text/debug_quote.hpp"

namespace tvk310_exporter::dialogs {

using lang::tr;

namespace {

// The byte limit of the short entries and of each instrument's model and serial number;
// form_short_entry_row also makes those entries 17 widths of "X" wide.
constexpr std::size_t SHORT_LIMIT = 17;
// What the window manager's title bar and frame take of the work area.
constexpr int TITLE_BAR_ALLOWANCE = 64;

// The Gregorian rule: 2024 and 2000 are leap years, 1900 and 2023 are not.
bool leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1 to 12, which calendar_date checks before calling; (2024, 2) gives 29 and
// (2023, 2) gives 28.
int days_in_month(int year, int month) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap_year(year) ? 29 : DAYS[month - 1];
}

// Everything the window's handlers share; lives as long as the window and goes with it.
struct ReportSettings {
    Gtk::Window window;
    // The key that store files the form under in REPORT_FORM, taken from the test's auto_.
    report::FormKey key;
    // Shared with every row's handlers, which capture it, so edits land in this one form whatever
    // row made them.
    SharedForm form;
    SendExportPdf send_export_pdf;
    bool calendar_sync = false;  // set while the date entry moves the calendar
    // Both pointers point to managed widgets the window owns; date_row sets them before connecting
    // any handler that reads them.
    Gtk::Entry* date_entry = nullptr;
    Gtk::Calendar* calendar = nullptr;
};

// The date has passed calendar_date's range checks, so the UTC midnight built here is a real day.
void move_calendar(Gtk::Calendar& calendar, const CalendarDate& date) {
    calendar.select_day(Glib::DateTime::create_utc(date.year, date.month, date.day, 0, 0, 0));
}

// Keeps the order of `keys`, so option i lines up with state i of the group that goes with it.
std::vector<std::string> translated(std::initializer_list<const char*> keys) {
    std::vector<std::string> out;
    for (const char* key : keys) out.push_back(tr(key));
    return out;
}

// The builders take a vector with one state per option; this copies the form's fixed group into
// one.
template <std::size_t N>
std::vector<bool> states_of(const std::array<bool, N>& group) {
    return std::vector<bool>(group.begin(), group.end());
}

// The pair holds a copy of the form, so later edits reach REPORT_FORM only through another store.
void store(const ReportSettings& s) { report::REPORT_FORM().set(std::pair{s.key, *s.form}); }

// Instrument line `index`: `changed` is the buffer whose text changed.
void on_instrument_changed(const SharedForm& form, Gtk::EntryBuffer& changed,
                           Gtk::EntryBuffer& model, Gtk::EntryBuffer& serial, int index) {
    const std::string text = changed.get_text().raw();
    // The nested notification stores the shortened text.
    if (text.size() > SHORT_LIMIT) changed.set_text(cut_to_bytes(text, SHORT_LIMIT));
    report::set_form_field(
        *form, "used_instruments",
        fmt::format("{};{}:_:{}", index, model.get_text().raw(), serial.get_text().raw()));
}

// The model's buffer is the one that changed, so that is the one trimmed to 17 bytes.
void on_instrument_model_changed(const SharedForm& form, Gtk::EntryBuffer& model,
                                 Gtk::EntryBuffer& serial, int index) {
    on_instrument_changed(form, model, model, serial, index);
}

// The same as the model's handler, but here the serial buffer is the one trimmed.
void on_instrument_serial_changed(const SharedForm& form, Gtk::EntryBuffer& model,
                                  Gtk::EntryBuffer& serial, int index) {
    on_instrument_changed(form, serial, model, serial, index);
}

// The month from Glib::DateTime runs from 1 to 12 and nothing is zero-padded, so 5 March 2025
// becomes "5.3.2025". While the entry is moving the calendar, the entry keeps the text the user
// typed. Setting the entry runs on_next_inspection_changed, which moves the calendar back under
// calendar_sync, so the two do not loop.
void on_day_selected(ReportSettings& s) {
    const auto date = s.calendar->get_date();
    const std::string text =
        fmt::format("{}.{}.{}", date.get_day_of_month(), date.get_month(), date.get_year());
    if (s.calendar_sync) return;
    s.date_entry->set_text(text);
    log::print_err("[src/report:767:17] &date = {}", text::debug_quoted(text));
}

// Writes the field itself: REPORT_FORM sees it with the next stored change or at closing.
void on_next_inspection_changed(ReportSettings& s) {
    // Any text is stored, but only an exact three-part valid date moves the calendar: "5.3.2025"
    // moves it, "5.3" and "31.2.2025" leave it where it was.
    const std::string text = s.date_entry->get_text().raw();
    s.form->date_of_next_inspection = text;
    s.calendar_sync = true;
    if (auto date = calendar_date(text, true)) move_calendar(*s.calendar, *date);
    s.calendar_sync = false;
}

// Cancel keeps the edits too: it stores, and close runs close_report_settings, which stores again.
void cancel_report_settings(ReportSettings& s) {
    store(s);
    s.window.close();
}

// ExportPdf takes the form from REPORT_FORM, so it is stored before the send.
void save_report_settings(ReportSettings& s) {
    store(s);
    // When the send fails, the exception leaves the window open, because close is never reached.
    if (!s.send_export_pdf()) throw component::ReceiverDropped();
    s.window.close();
}

// Connected to run before the default handler; returning false lets the close go on.
bool close_report_settings(ReportSettings& s) {
    store(s);
    return false;  // let it close
}

Gtk::Label* plain_label(const std::string& text) { return Gtk::make_managed<Gtk::Label>(text); }

// One line per test standard; index i tells the builder which entry of test_in_accordance_with a
// toggle changes.
Gtk::Box* standards_row(const SharedForm& form) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 5);
    row->set_hexpand(true);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 5);
    for (std::size_t i = 0; i < form->test_in_accordance_with.size(); ++i) {
        const auto& entry = form->test_in_accordance_with[i];
        column->append(
            *form_standard_row(form, entry.checked, entry.standard, "test_in_accordance_with", i));
    }
    row->append(*form_row_label(tr("TEST_IN_ACCORDANCE_WITH")));
    row->append(*column);
    return row;
}

// The index is an int because on_instrument_changed formats it into the stored
// "index;model:_:serial" text.
Gtk::Box* instruments_row(const SharedForm& form) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 5);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 5);
    column->set_hexpand(true);
    for (int i = 0; i < static_cast<int>(form->used_instruments.size()); ++i) {
        const auto& instrument = form->used_instruments[static_cast<std::size_t>(i)];
        // The buffers get their texts before their handlers, so building stores nothing.
        auto model = Gtk::EntryBuffer::create(instrument ? instrument->model : "");
        auto serial = Gtk::EntryBuffer::create(instrument ? instrument->serial_number : "");
        auto* model_entry = Gtk::make_managed<Gtk::Entry>(model);
        auto* serial_entry = Gtk::make_managed<Gtk::Entry>(serial);
        model_entry->set_placeholder_text(tr("T_MODEL"));
        serial_entry->set_placeholder_text(tr("SERIAL"));
        // Line 0 is the tester chosen in the client header.
        model_entry->set_editable(i != 0);
        serial_entry->set_editable(i != 0);
        // The entries keep the buffers; the handlers hold them without a count, so that no
        // buffer keeps the other alive.
        Gtk::EntryBuffer* m = model.get();
        Gtk::EntryBuffer* n = serial.get();
        // The entries are destroyed with the window, and with them the buffers, so these raw
        // pointers are never used after the buffers have gone.
        model->property_text().signal_changed().connect(
            [form, m, n, i] { on_instrument_model_changed(form, *m, *n, i); });
        serial->property_text().signal_changed().connect(
            [form, m, n, i] { on_instrument_serial_changed(form, *m, *n, i); });
        auto* line = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 5);
        line->append(*model_entry);
        line->append(*serial_entry);
        column->append(*line);
    }
    row->append(*form_row_label(tr("USED_INSTRUMENTS")));
    row->append(*column);
    return row;
}

// The handlers capture `s` by reference; that is valid because `s` is deleted only after the
// window has been hidden.
Gtk::Box* date_row(ReportSettings& s) {
    auto* entry = Gtk::make_managed<Gtk::Entry>();
    auto* calendar = Gtk::make_managed<Gtk::Calendar>();
    s.date_entry = entry;
    s.calendar = calendar;
    const std::string& stored = s.form->date_of_next_inspection;
    // The text is set before the changed handler is connected, so building the row writes nothing
    // to the form.
    entry->set_text(stored);
    if (stored.empty()) {
        log::print_out("Date of next inspection is empty!");
    } else {
        log::print_err("[src/report:754:9] &p.date_of_next_inspection = {}",
                       text::debug_quoted(stored));
        // The check is not exact here, so a stored "5.3.2025.x" still places the calendar by its
        // first three parts.
        if (auto date = calendar_date(stored, false)) move_calendar(*calendar, *date);
    }
    calendar->signal_day_selected().connect([&s] { on_day_selected(s); });
    entry->signal_changed().connect([&s] { on_next_inspection_changed(s); });

    auto* popover = Gtk::make_managed<Gtk::Popover>();
    popover->set_child(*calendar);
    auto* button = Gtk::make_managed<Gtk::MenuButton>();
    button->set_icon_name("dark-calendar");  // the same icon in both themes
    button->set_popover(*popover);

    auto* picker = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 5);
    picker->append(*entry);
    picker->append(*button);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 5);
    row->append(*form_row_label(tr("DATE_OF_NEXT_INSPECTION")));
    row->append(*picker);
    return row;
}

// A choice group lets at most one of the two results be checked.
Gtk::Box* results_row(const SharedForm& form) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 5);
    row->append(*form_row_label(tr("TEST_RESULTS")));
    row->append(*form_choice_group(form, translated({"NO_FAULTS_FOUND", "FAULTS_FOUND"}),
                                   states_of(form->results), "results"));
    return row;
}

// Homogeneous with spacing 0, so CANCEL and SAVE TO PDF share the width equally.
Gtk::Box* button_row(ReportSettings& s) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 0);
    row->set_homogeneous(true);
    row->set_hexpand(true);
    auto* cancel = Gtk::make_managed<Gtk::Button>(tr("T_CANCEL"));
    auto* save = Gtk::make_managed<Gtk::Button>(tr("SAVE_TO_PDF"));
    cancel->set_hexpand(true);
    save->set_hexpand(true);
    cancel->set_name("report-cancel");
    save->set_name("report-save-to-pdf");
    cancel->signal_clicked().connect([&s] { cancel_report_settings(s); });
    save->signal_clicked().connect([&s] { save_report_settings(s); });
    row->append(*cancel);
    row->append(*save);
    return row;
}

void build(ReportSettings& s) {
    const SharedForm& form = s.form;
    const report::ReportForm& f = *form;
    s.window.set_modal(true);
    s.window.set_title(tr("REPORT_SETTINGS"));
    auto* main_box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 5);
    // The height of one text line on the main box, which form_text_row uses to size its 3-line
    // views.
    const int line_height = text_height_of_x(*main_box);

    auto short_entry = [&](const char* key, const std::string& value, const char* field) {
        return form_short_entry_row(*main_box, form, tr(key), value, field, SHORT_LIMIT);
    };
    auto text_row = [&](const char* key, const std::string& value, const char* field) {
        return form_text_row(form, line_height, tr(key), value, field, 3);
    };
    auto check_list = [&](const char* key, std::initializer_list<const char*> options,
                          std::vector<bool> states, const char* field) {
        return form_check_list_row(form, tr(key), translated(options), states, field);
    };
    auto spacer = [] { return plain_label(""); };

    // The rows in the order the window shows them; the empty labels only add vertical space
    // between groups.
    std::vector<Gtk::Widget*> items{
        plain_label(tr("GENERAL_INFORMATION")),
        short_entry("T_CLIENT_CODE", f.client_code, "client_code"),
        short_entry("T_CLIENT_NAME", f.client_name, "client_name"),
        short_entry("REPORT_NUMBER", f.report_number, "report_number"),
        short_entry("ORDER_NUMBER", f.order_number, "order_number"),
        text_row("CLIENT_ADDRESS", f.client, "client"),
        text_row("CONTRACTOR_ADDRESS", f.contractor_address, "contractor_address"),
        text_row("DESCRIPTION_TITLE", f.description, "description"),
        spacer(),
        check_list("TYPE_OF_EQUIPMENT", {"MACH", "SWITCH"}, states_of(f.type_of_equipment),
                   "type_of_equipment"),
        check_list("REASON_FOR_THE_TEST",
                   {"FIRST_INSPECTION", "SERVICE_REPAIR", "PERIODIC_TEST", "OTHER"},
                   states_of(f.reason_for_the_test), "reason_for_the_test"),
        standards_row(form),
        spacer(),
        instruments_row(form),
        spacer(),
        text_row("CLIENT_REPRESENTATIVE", f.client_representative, "client_representative"),
        text_row("TEST_ENGINEER", f.contractor_contact_details, "contractor_contact_details"),
        plain_label(tr("INSPECTION_AND_TEST_RESULTS")),
        form_entry_row(form, tr("START_OF_TESTING"), f.start_of_testing, "start_of_testing", false),
        form_entry_row(form, tr("END_OF_TESTING"), f.end_of_testing, "end_of_testing", false),
        date_row(s),
        spacer(),
        results_row(form),
        spacer(),
        text_row("NOTES", f.notes, "notes"),
        plain_label(tr("SIGNATURE")),
        text_row("ATTACHMENTS", f.attachments, "attachments"),
        form_entry_row(form, tr("T_LOCATION"), f.location, "location", true),
        form_entry_row(form, tr("T_DATE"), f.date, "date", false),
        spacer(),
        check_list("CLIENT", {"CLIENT_INFORMED_OF_RESULTS", "CLIENT_INFORMED_OF_STATE"},
                   states_of(f.client_confirmation), "client_confirmation"),
        check_list("TEST_ENGINEER",
                   {"ELECTRICAL_EQUIPMENT_WAS_TESTED_IN_ACCORDANCE_WITH",
                    "FAULTY_EQUIPMENT_PROPERLY_NOTED"},
                   states_of(f.operator_confirmation), "operator_confirmation"),
        button_row(s),
    };
    for (auto* item : items) main_box->append(*item);

    main_box->set_margin(10);
    auto* scrolled = Gtk::make_managed<Gtk::ScrolledWindow>();
    scrolled->set_hexpand(true);
    scrolled->set_child(*main_box);
    // Tall enough to show every item, as long as the screen has room; it scrolls beyond that.
    scrolled->set_propagate_natural_height(true);
    // The limit is set only when more than 400 pixels remain; with no monitor, work_area_height is
    // 0 and no maximum is set. A work area 1080 high gives 1016.
    if (const int room = work_area_height() - TITLE_BAR_ALLOWANCE; room > 400)
        scrolled->set_max_content_height(room);
    s.window.set_child(*scrolled);
    // At least 600 by 400, which matches the 400 that a maximum height must exceed.
    s.window.set_size_request(600, 400);
    s.window.set_resizable(true);
    // Runs before the default handler, so the form is stored however the window closes.
    s.window.signal_close_request().connect([&s] { return close_report_settings(s); }, false);
}

}  // namespace

// Splits on every dot. With `exact`, there must be exactly three parts; without it, three or more,
// and any after the third are ignored. "29.2.2023" fails because 2023 is not a leap year.
std::optional<CalendarDate> calendar_date(std::string_view text, bool exact) {
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const auto dot = text.find('.', from);
        // When there is no further dot, the length is npos, so the substring takes the rest of the
        // text.
        parts.push_back(text.substr(from, dot == std::string_view::npos ? dot : dot - from));
        if (dot == std::string_view::npos) break;
        from = dot + 1;
    }
    // A text without two dots, such as "5.3", has fewer than three parts and is refused in both
    // modes.
    if (exact ? parts.size() != 3 : parts.size() < 3) return std::nullopt;
    const auto day = lang::parse_decimal_i32(parts[0]);
    const auto month = lang::parse_decimal_i32(parts[1]);
    const auto year = lang::parse_decimal_i32(parts[2]);
    if (!day || !month || !year) return std::nullopt;
    // Checked before anything is moved: GTK would refuse a month that the current day does not
    // fit, and warn about values out of its range.
    if (*year < 1 || *year > 9999 || *month < 1 || *month > 12) return std::nullopt;
    if (*day < 1 || *day > days_in_month(*year, *month)) return std::nullopt;
    return CalendarDate{*year, *month, *day};
}

Gtk::Window& report_settings_dialog(const models::autos::AutoWrapper& test,
                                    const models::clients::Client& client,
                                    [[maybe_unused]] bool verbose, platform::Clock& clock,
                                    SendExportPdf send_export_pdf) {
    // Owned by nothing but the release callback below, which deletes it once the window has been
    // hidden.
    auto* s = new ReportSettings;
    s->key = report::form_key(test.auto_);
    // The form is opened with the injected clock, and every row is then built from this one copy.
    s->form = std::make_shared<report::ReportForm>(report::open_report_form(test, client, clock));
    s->send_export_pdf = std::move(send_export_pdf);
    build(*s);
    release_when_hidden(s->window, [s] { delete s; });
    s->window.present();
    return s->window;
}

}  // namespace tvk310_exporter::dialogs
