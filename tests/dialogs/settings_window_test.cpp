// The report settings window driven through its widgets under a display, and the date reading
// that moves its calendar.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include <glibmm/datetime.h>
#include <gtkmm/calendar.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/viewport.h>

#include "dialogs/form_widgets.hpp"
#include "dialogs/report_settings_dialog.hpp"
#include "dialogs/window_probe.hpp"
#include "report/preferences.hpp"
#include "state/state.hpp"

namespace tvk310_exporter::dialogs {
namespace {

using report::CLIENT_PREFERENCES;
using report::forget_report_forms;
using report::form_key;
using report::Instrument;
using report::limit_lines;
using report::open_report_form;
using report::REPORT_FORM;
using report::REPORT_PREFERENCES;
using report::ReportForm;
using report::StandardEntry;
using test::all;
using test::click;

// Reads "day.month.year" text into a CalendarDate. With exact true the text must have exactly
// three dot-separated parts; with false, parts after the third are ignored. Either way the date
// must exist, with leap years counted, and the year must lie from 1 to 9999. The INT_MIN month
// checks that a month is rejected before one is subtracted from it, and 2147483648 checks that a
// year too large for 32 bits is rejected. A space inside a part is rejected.
TEST(CalendarDate, ReadsOnlyRealDatesInTheCalendarsRange) {
    struct Case {
        const char* text;
        bool exact;
        std::optional<CalendarDate> expected;
    };
    const std::vector<Case> cases = {
        {"9.4.2026", true, CalendarDate{2026, 4, 9}},
        {"07.03.2025", true, CalendarDate{2025, 3, 7}},
        {"29.2.2024", true, CalendarDate{2024, 2, 29}},
        {"29.2.2026", true, std::nullopt},  // no 29 February in 2026
        {"31.4.2026", true, std::nullopt},  // April has 30 days
        {"1.13.2026", true, std::nullopt},  // the month after December
        {"0.1.2026", true, std::nullopt},
        {"1.0.2026", true, std::nullopt},
        {"1.1.0", true, std::nullopt},  // the calendar starts at year 1
        {"31.12.9999", true, CalendarDate{9999, 12, 31}},
        {"1.1.10000", true, std::nullopt},
        {"1.-2147483648.2026", true, std::nullopt},  // the smallest month, not reducible by one
        {"1.1.2147483648", true, std::nullopt},      // beyond 32 bits
        {"15.10", true, std::nullopt},
        {"abc", true, std::nullopt},
        {"", true, std::nullopt},
        {"1. 2.2026", true, std::nullopt},
        {"15.10.2025.x", true, std::nullopt},                 // typed: exactly three parts
        {"15.10.2025.x", false, CalendarDate{2025, 10, 15}},  // stored: at least three
        {"15.10", false, std::nullopt},
        {"a.10.2025", false, std::nullopt},
    };
    // The text and the exact flag are streamed with each failure, because the same text appears
    // twice with different flags.
    for (const auto& c : cases)
        EXPECT_EQ(calendar_date(c.text, c.exact), c.expected) << c.text << " exact " << c.exact;
}

// Only code and name are set. The tests treat these two as the key under which a form is
// remembered.
models::autos::AutoWrapper auto_test(std::string code, std::string name) {
    models::autos::AutoWrapper wrapper;
    wrapper.auto_.code = std::move(code);
    wrapper.auto_.name = std::move(name);
    return wrapper;
}

// This client's code and name are what a fresh form shows in entries 2 and 3.
models::clients::Client a_client() {
    models::clients::Client c;
    c.code = "C-17";
    c.name = "Strojírny";
    return c;
}

// The form as REPORT_FORM holds it.
ReportForm stored_form() {
    // REPORT_FORM holds a (key, form) pair. When it is empty, the failure is recorded and a
    // default form is returned, so the calling test can go on comparing fields.
    auto stored = REPORT_FORM().get();
    EXPECT_TRUE(stored.has_value());
    return stored ? stored->second : ReportForm{};
}

// SetUp fills the global serial and preference state that a fresh form reads. TearDown closes any
// window still open and waits for it to go before resetting that state. The wait keeps late
// handlers from writing into the next test's state.
class SettingsWindow : public test::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // When the base SetUp skipped the test, no global state is touched and no window is
        // opened.
        if (IsSkipped()) return;
        state::SELECTED_SERIAL().set(state::QzSerialInfo{"TVK-310 - 240017", "COM3"});
        // The report preferences fill text views 7 and 17, and the client preferences fill views 6
        // and 16.
        REPORT_PREFERENCES().set({"Contractor\nStreet 1", "Engineer", std::nullopt});
        CLIENT_PREFERENCES().set({"Client\nRoad 2", "Representative", std::nullopt});
    }
    void TearDown() override {
        // A test may already have closed the window itself. gone tells whether it still exists, so
        // close is called only on a live window.
        if (window && !gone->gone()) {
            window->close();
            gone->wait();
        }
        state::SELECTED_SERIAL().set(std::nullopt);
        REPORT_PREFERENCES().set({});
        CLIENT_PREFERENCES().set({});
        // Dropping the remembered forms makes the next test's first opening build a fresh form.
        forget_report_forms();
    }

    // A fresh form takes its date (entry 29) from this clock. The tests therefore compare it with
    // the local date now.
    platform::SystemClock clock;  // a new form is dated today

    // The send callback counts its calls and returns send_result. The items are the children of
    // the box inside ScrolledWindow > Viewport, and their order is what the 1-based indices below
    // refer to.
    void open(const models::autos::AutoWrapper& test) {
        window = &report_settings_dialog(test, a_client(), false, clock, [this] {
            ++sends;
            return send_result;
        });
        // Each open replaces the previous tracker, so one test can open, close and reopen several
        // windows.
        gone.emplace(*window);
        auto* scrolled = dynamic_cast<Gtk::ScrolledWindow*>(window->get_child());
        auto* viewport = dynamic_cast<Gtk::Viewport*>(scrolled->get_child());
        items = test::children(*viewport->get_child());
    }
    // Clicks the button whose label is the translation of key, then requires the window to be
    // destroyed.
    void close_with(const char* key) {
        click(*test::button_labelled(*window, lang::tr(key)));
        ASSERT_TRUE(gone->wait());
    }
    void close_by_title_bar() {
        test::close_by_title_bar(*window);
        ASSERT_TRUE(gone->wait());
    }
    // The widgets of item n (1 to 33, as the window lists them).
    template <class T>
    std::vector<T*> in(std::size_t n) {
        // n is 1-based. at() throws for 0 or anything past the last item instead of reading out of
        // range.
        return all<T>(*items.at(n - 1));
    }
    Gtk::Entry& entry(std::size_t n) { return *in<Gtk::Entry>(n).at(0); }
    Gtk::TextView& text_view(std::size_t n) { return *in<Gtk::TextView>(n).at(0); }
    // Item 21 holds the date entry, the calendar and a MenuButton that shows the calendar.
    Gtk::Calendar& calendar() { return *in<Gtk::Calendar>(21).at(0); }
    Gtk::Entry& date_entry() { return entry(21); }
    // An ISO date string makes the comparisons independent of the calendar's locale.
    static std::string day_of(Gtk::Calendar& c) { return c.get_date().format("%Y-%m-%d").raw(); }

    Gtk::Window* window = nullptr;
    std::optional<test::Gone> gone;
    std::vector<Gtk::Widget*> items;
    int sends = 0;
    // A default-constructed expected holds a value, so a send succeeds unless a test sets an
    // error.
    std::expected<void, component::SendError> send_result;
};

// A first opening shows the client, the preferences, two default standards, the chosen tester and
// today's date. It stores exactly the form open_report_form would build, and it sends nothing.
TEST_F(SettingsWindow, FirstOpeningShowsTheDefaultsAndStoresNothingMore) {
    const auto test = auto_test("12", "Press");
    // Capture starts before open because the missing-date message is printed while the window is
    // built.
    testing::internal::CaptureStdout();
    open(test);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Date of next inspection is empty!\n");

    // ASSERT rather than EXPECT, so the indexed lookups below never run against a shorter list.
    ASSERT_EQ(items.size(), 33u);
    EXPECT_EQ(window->get_title().raw(), lang::tr("REPORT_SETTINGS"));
    EXPECT_TRUE(window->get_modal());
    EXPECT_TRUE(window->get_resizable());
    int w = 0, h = 0;
    window->get_size_request(w, h);
    EXPECT_EQ(w, 600);
    EXPECT_EQ(h, 400);
    // Headings and spacers are plain labels.
    for (auto [n, text] :
         std::vector<std::pair<std::size_t, std::string>>{{1, "GENERAL_INFORMATION"},
                                                          {18, "INSPECTION_AND_TEST_RESULTS"},
                                                          {26, "SIGNATURE"},
                                                          {9, ""},
                                                          {13, ""},
                                                          {15, ""},
                                                          {22, ""},
                                                          {24, ""},
                                                          {30, ""}}) {
        auto* label = dynamic_cast<Gtk::Label*>(items[n - 1]);
        ASSERT_NE(label, nullptr) << n;
        EXPECT_EQ(label->get_text().raw(), text) << n;
    }
    EXPECT_EQ(entry(2).get_text().raw(), "C-17");
    EXPECT_EQ(entry(3).get_text().raw(), "Strojírny");
    EXPECT_EQ(test::text_of(text_view(6)), "Client\nRoad 2");
    EXPECT_EQ(test::text_of(text_view(7)), "Contractor\nStreet 1");
    EXPECT_EQ(test::text_of(text_view(16)), "Representative");
    EXPECT_EQ(test::text_of(text_view(17)), "Engineer");
    // Standards: two defaults, unchecked.
    auto standards = in<Gtk::Entry>(12);
    ASSERT_EQ(standards.size(), 3u);
    EXPECT_EQ(standards[0]->get_text().raw(), "EN 60204-1");
    EXPECT_EQ(standards[1]->get_text().raw(), "EN 61439-1");
    for (auto* b : in<Gtk::CheckButton>(12)) EXPECT_FALSE(b->get_active());
    // Instrument line 0 holds the chosen tester and cannot be edited.
    auto instruments = in<Gtk::Entry>(14);
    ASSERT_EQ(instruments.size(), 6u);
    EXPECT_EQ(instruments[0]->get_text().raw(), "TVK-310");
    EXPECT_EQ(instruments[1]->get_text().raw(), "240017");
    EXPECT_FALSE(instruments[0]->get_editable());
    EXPECT_FALSE(instruments[1]->get_editable());
    for (std::size_t i = 2; i < 6; ++i) EXPECT_TRUE(instruments[i]->get_editable());
    EXPECT_EQ(instruments[2]->get_placeholder_text().raw(), lang::tr("T_MODEL"));
    EXPECT_EQ(instruments[3]->get_placeholder_text().raw(), lang::tr("SERIAL"));
    // Day and month carry no leading zeros, e.g. "9.4.2026".
    EXPECT_EQ(entry(29).get_text().raw(),
              Glib::DateTime::create_now_local().format("%-d.%-m.%Y").raw());
    EXPECT_EQ(in<Gtk::MenuButton>(21).at(0)->get_icon_name().raw(), "dark-calendar");
    // With no stored date of next inspection, the calendar starts on today.
    EXPECT_EQ(day_of(calendar()), Glib::DateTime::create_now_local().format("%Y-%m-%d").raw());
    // Building connected every handler after the values: the stored form is the opened one.
    const auto stored = REPORT_FORM().get();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->first, form_key(test.auto_));
    // If any handler had fired while the widgets were being filled, the stored form would differ
    // from a freshly built one.
    EXPECT_EQ(stored->second, open_report_form(test, a_client(), clock));
    EXPECT_EQ(sends, 0);
}

// Text view 25 keeps at most three lines; later lines are joined onto the third with ", ". For
// example, "1\n2\n3\n4\n5" becomes "1\n2\n3, 4, 5". A newline typed at the end of the third line
// is dropped. Line length never matters.
TEST_F(SettingsWindow, TextRowsJoinLinesPastTheThirdOfAnyLength) {
    struct Case {
        std::string typed;
        std::string kept;
    };
    const std::string long_line(500, 'x');
    const std::vector<Case> cases = {
        {"one\ntwo\nthree", "one\ntwo\nthree"},
        {"one\ntwo\nthree\n", "one\ntwo\nthree"},  // Enter on the third line: changes nothing
        {"1\n2\n3\n4\n5", "1\n2\n3, 4, 5"},        // five lines pasted
        {long_line + "\n" + long_line + "\n" + long_line,
         long_line + "\n" + long_line + "\n" + long_line},
        {"a\r\nb\r\nc\r\nd", "a\r\nb\r\nc, d"},  // the view keeps its CR LF; the field has LF
        {"tab\there\n\n\nfour", "tab\there\n\n, four"},  // joined to an empty third line
        {"\n\n\n\n", "\n\n"},
        {"a\rb\rc\rd", "a\rb\rc, d"},  // a lone CR breaks a line in the view
    };
    open(auto_test("12", "Press"));
    for (const auto& c : cases) {
        auto& view = text_view(25);  // NOTES
        // The buffer is cleared before each case so the typed text does not pile onto the previous
        // case's.
        view.get_buffer()->set_text("");
        test::type_at_end(view, c.typed);
        EXPECT_EQ(test::text_of(view), c.kept) << c.typed;
        // The stored field is compared with limit_lines of the kept text rather than with the kept
        // text itself. In the CR LF case the field holds LF while the view keeps CR LF.
        EXPECT_EQ(stored_form().notes, limit_lines(c.kept, 3)) << c.typed;
    }
}

// Entries 2 to 5 keep at most 17 UTF-8 bytes and cut back to a whole character. In
// "abcdefghijklmnopč", 16 ASCII bytes are followed by the two-byte "č", which would end at byte
// 18, so 16 bytes remain. "Příliš žluťo" is exactly 17 bytes.
TEST_F(SettingsWindow, ShortEntriesCutAtSeventeenBytesOnAWholeCharacter) {
    struct Case {
        std::string pasted;
        std::string kept;
    };
    const std::vector<Case> cases = {
        {"12345678901234567890", "12345678901234567"},
        {"12345678901234567", "12345678901234567"},
        {"abcdefghijklmnopč", "abcdefghijklmnop"},  // "č" would take bytes 17 and 18
        {"Příliš žluťoučký kůň", "Příliš žluťo"},   // 17 bytes end on a whole character
        {"Žlutý žluťoučký kůň", "Žlutý žluťou"},    // "č" would take bytes 17 and 18
        {"", ""},
    };
    open(auto_test("12", "Press"));
    // Entries 2 to 5 are the client code, client name, report number and order number.
    for (std::size_t n : {2u, 3u, 4u, 5u}) {
        for (const auto& c : cases) {
            entry(n).set_text(c.pasted);
            EXPECT_EQ(entry(n).get_text().raw(), c.kept) << n << " " << c.pasted;
        }
    }
    // The last case pasted "", so the client code entry ends up empty in the stored form.
    const auto form = stored_form();
    EXPECT_EQ(form.client_code, "");
    entry(4).set_text("Žlutý žluťoučký kůň");
    EXPECT_EQ(stored_form().report_number, "Žlutý žluťou");
    // The entries without a limit keep everything.
    const std::string long_text(300, 'y');
    entry(28).set_text(long_text);
    EXPECT_EQ(stored_form().location, long_text);
}

// The item 10 boxes are independent. The item 23 boxes act as one choice: checking one unchecks
// the other. Items 31 and 32 store two flags each.
TEST_F(SettingsWindow, CheckListsAndTheChoiceGroup) {
    open(auto_test("12", "Press"));
    auto equipment = in<Gtk::CheckButton>(10);
    ASSERT_EQ(equipment.size(), 2u);
    equipment[0]->set_active(true);
    equipment[1]->set_active(true);
    EXPECT_EQ(stored_form().type_of_equipment, (std::array{true, true}));
    equipment[0]->set_active(false);
    EXPECT_EQ(stored_form().type_of_equipment, (std::array{false, true}));
    // Option texts are labels of their own beside the boxes.
    auto labels = in<Gtk::Label>(10);
    EXPECT_EQ(labels.at(1)->get_text().raw(), lang::tr("MACH"));
    EXPECT_EQ(labels.at(2)->get_text().raw(), lang::tr("SWITCH"));
    EXPECT_EQ(in<Gtk::CheckButton>(11).size(), 4u);

    auto results = in<Gtk::CheckButton>(23);
    ASSERT_EQ(results.size(), 2u);
    results[1]->set_active(true);  // FAULTS_FOUND
    EXPECT_EQ(stored_form().results, (std::array{false, true}));
    results[0]->set_active(true);  // NO_FAULTS_FOUND
    EXPECT_EQ(stored_form().results, (std::array{true, false}));
    EXPECT_FALSE(results[1]->get_active());

    auto operator_boxes = in<Gtk::CheckButton>(32);
    operator_boxes.at(1)->set_active(true);
    EXPECT_EQ(stored_form().operator_confirmation, (std::array{false, true}));
    in<Gtk::CheckButton>(31).at(0)->set_active(true);
    EXPECT_EQ(stored_form().client_confirmation, (std::array{true, false}));
}

// Standard texts share the 17-byte cut: "EN 60204-1:2018+A" is exactly 17 bytes, so "1x" is
// dropped. The box and the text are stored together as one StandardEntry per line.
TEST_F(SettingsWindow, StandardsAndInstrumentLines) {
    open(auto_test("12", "Press"));
    auto checks = in<Gtk::CheckButton>(12);
    auto standards = in<Gtk::Entry>(12);
    checks[0]->set_active(true);
    EXPECT_EQ(stored_form().test_in_accordance_with[0], (StandardEntry{true, "EN 60204-1"}));
    standards[0]->set_text("EN 60204-1:2018+A1x");
    EXPECT_EQ(standards[0]->get_text().raw(), "EN 60204-1:2018+A");
    EXPECT_EQ(stored_form().test_in_accordance_with[0], (StandardEntry{true, "EN 60204-1:2018+A"}));
    standards[2]->set_text("ČSN 33 1500");
    EXPECT_EQ(stored_form().test_in_accordance_with[2], (StandardEntry{false, "ČSN 33 1500"}));

    // Entries 2k and 2k+1 are the model and serial of used_instruments[k]. The serial entry cuts
    // 16 "a" plus a two-byte "č" back to 16 bytes.
    auto instruments = in<Gtk::Entry>(14);
    instruments[2]->set_text("123456789012345678");  // an 18th character
    EXPECT_EQ(instruments[2]->get_text().raw(), "12345678901234567");
    instruments[3]->set_text("SN-1");
    EXPECT_EQ(stored_form().used_instruments[1], (Instrument{"12345678901234567", "SN-1"}));
    instruments[5]->set_text("aaaaaaaaaaaaaaaač");  // a cut inside "č"
    EXPECT_EQ(instruments[5]->get_text().raw(), "aaaaaaaaaaaaaaaa");
    EXPECT_EQ(stored_form().used_instruments[2], (Instrument{"", "aaaaaaaaaaaaaaaa"}));
    // Cleared again: the line stays present, with two empty texts.
    instruments[2]->set_text("");
    instruments[3]->set_text("");
    EXPECT_EQ(stored_form().used_instruments[1], (Instrument{"", ""}));
    EXPECT_EQ(stored_form().used_instruments[0], (Instrument{"TVK-310", "240017"}));
}

// A day picked in the calendar writes "d.m.yyyy" into the entry. Text typed into the entry moves
// the calendar only when it is a full, real date; otherwise the calendar stays where it was. In
// neither case is the entry rewritten or a GLib warning raised.
TEST_F(SettingsWindow, CalendarAndDateEntryFollowEachOther) {
    open(auto_test("12", "Press"));
    auto& cal = calendar();
    // Picked in the calendar: the entry and, at closing, the field.
    testing::internal::CaptureStderr();
    cal.select_day(Glib::DateTime::create_utc(2026, 4, 9, 0, 0, 0));
    // The picked date is echoed to stderr once, as the entry is written.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[src/report:767:17] &date = \"9.4.2026\"\n");
    EXPECT_EQ(date_entry().get_text().raw(), "9.4.2026");

    struct Typed {
        std::string text;
        std::string calendar_after;
    };
    const std::vector<Typed> typed = {
        {"15.10.2025", "2025-10-15"},
        {"15.10", "2025-10-15"},
        {"abc", "2025-10-15"},
        {"31.1.2026", "2026-01-31"},
        {"15.2.2026", "2026-02-15"},  // from 31 January, in one move
        {"31.4.2026", "2026-02-15"},
        {"1.13.2026", "2026-02-15"},
        {"1.-2147483648.2026", "2026-02-15"},
        {"0.0.0", "2026-02-15"},
        {"07.03.2025", "2025-03-07"},
    };
    for (const auto& t : typed) {
        // The warning count is compared before and after each typed text. A calendar moved through
        // an impossible date, such as 31 February on the way from 31 January to 15 February, would
        // show up here.
        const int warnings = test::glib_warnings();
        testing::internal::CaptureStderr();
        date_entry().set_text(t.text);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << t.text;  // no write-back
        EXPECT_EQ(day_of(cal), t.calendar_after) << t.text;
        EXPECT_EQ(date_entry().get_text().raw(), t.text);
        EXPECT_EQ(test::glib_warnings(), warnings) << t.text;
    }
    // The counter does see GLib's warnings: a month out of range set as a property warns.
    const int before = test::glib_warnings();
    Gtk::Calendar other;
    g_object_set(other.gobj(), "month", 12, nullptr);
    EXPECT_GT(test::glib_warnings(), before);

    // The field is written directly; REPORT_FORM has it after the next stored change.
    entry(5).set_text("order 1");
    EXPECT_EQ(stored_form().date_of_next_inspection, "07.03.2025");
    date_entry().set_text("15.10");
    close_with("T_CANCEL");
    EXPECT_EQ(stored_form().date_of_next_inspection, "15.10");
}

// On opening, the stored date is read without exact, so trailing parts are allowed. Text that is
// not a real date leaves the calendar on today.
TEST_F(SettingsWindow, OpeningMovesTheCalendarToTheStoredDate) {
    struct Case {
        std::string stored;
        std::string calendar;  // empty: today
    };
    const std::vector<Case> cases = {
        {"15.10.2025", "2025-10-15"},
        {"15.10.2025.extra", "2025-10-15"},
        {"abc", ""},
        {"31.4.2026", ""},
        {"1.-2147483648.2026", ""},
    };
    const auto test = auto_test("12", "Press");
    for (const auto& c : cases) {
        // The store is cleared and then given a form under this test's key, so open finds exactly
        // this date.
        forget_report_forms();
        auto form = open_report_form(test, a_client(), clock);
        form.date_of_next_inspection = c.stored;
        REPORT_FORM().set(std::pair{form_key(test.auto_), form});
        const int warnings = test::glib_warnings();
        testing::internal::CaptureStderr();
        open(test);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "[src/report:754:9] &p.date_of_next_inspection = \"" + c.stored + "\"\n");
        EXPECT_EQ(date_entry().get_text().raw(), c.stored);
        EXPECT_EQ(day_of(calendar()),
                  c.calendar.empty() ? Glib::DateTime::create_now_local().format("%Y-%m-%d").raw()
                                     : c.calendar)
            << c.stored;
        EXPECT_EQ(test::glib_warnings(), warnings) << c.stored;
        // Closing between cases lets the next open replace the tracker on a fresh window.
        close_by_title_bar();
    }
}

// Cancel, export and the title bar all keep the edits; only SAVE_TO_PDF calls the send callback. A
// reopened window shows the remembered form, not preferences changed since.
TEST_F(SettingsWindow, EveryWayOfClosingKeepsTheForm) {
    const auto a = auto_test("12", "Press");
    for (const char* way : {"T_CANCEL", "SAVE_TO_PDF", "title bar"}) {
        forget_report_forms();
        sends = 0;
        open(a);
        text_view(25).get_buffer()->set_text(std::string("notes by ") + way);
        date_entry().set_text("1.2.2027");
        if (std::string(way) == "title bar")
            close_by_title_bar();
        else
            close_with(way);
        EXPECT_EQ(sends, std::string(way) == "SAVE_TO_PDF" ? 1 : 0) << way;
        EXPECT_EQ(stored_form().notes, std::string("notes by ") + way);
        EXPECT_EQ(stored_form().date_of_next_inspection, "1.2.2027");

        // Reopened for the same auto test: the edits, not the preferences changed meanwhile.
        REPORT_PREFERENCES().set({"Other contractor", "Other engineer", std::nullopt});
        open(a);
        EXPECT_EQ(test::text_of(text_view(25)), std::string("notes by ") + way);
        EXPECT_EQ(date_entry().get_text().raw(), "1.2.2027");
        EXPECT_EQ(test::text_of(text_view(7)), "Contractor\nStreet 1");
        close_by_title_bar();
        // Restores the preferences that SetUp set, for the next iteration.
        REPORT_PREFERENCES().set({"Contractor\nStreet 1", "Engineer", std::nullopt});
    }
}

// Forms are remembered per auto test. Exporting B leaves A's order number, description and notes
// in place, and reopening A makes its form the stored one again.
TEST_F(SettingsWindow, EachAutoTestKeepsItsEditsWhenAnotherIsExported) {
    const auto a = auto_test("101", "Press");
    const auto b = auto_test("102", "Lathe");
    open(a);
    entry(5).set_text("ORD-7");                           // ORDER_NUMBER
    text_view(8).get_buffer()->set_text("Main cabinet");  // DESCRIPTION_TITLE
    text_view(25).get_buffer()->set_text("A's notes");    // NOTES
    close_with("SAVE_TO_PDF");
    open(b);
    EXPECT_EQ(entry(5).get_text().raw(), "");
    EXPECT_EQ(test::text_of(text_view(25)), "");
    text_view(25).get_buffer()->set_text("B's notes");
    close_with("SAVE_TO_PDF");
    open(a);
    EXPECT_EQ(entry(5).get_text().raw(), "ORD-7");
    EXPECT_EQ(test::text_of(text_view(8)), "Main cabinet");
    EXPECT_EQ(test::text_of(text_view(25)), "A's notes");
    EXPECT_EQ(stored_form().notes, "A's notes");  // what the export of A now takes
    close_with("T_CANCEL");
    open(b);
    EXPECT_EQ(test::text_of(text_view(25)), "B's notes");
    close_with("T_CANCEL");
    // Code and name are kept apart: "1" + "23" is not "12" + "3".
    open(auto_test("1", "23"));
    text_view(25).get_buffer()->set_text("first");
    close_with("T_CANCEL");
    open(auto_test("12", "3"));
    EXPECT_EQ(test::text_of(text_view(25)), "");
}

// Even with an empty code and name, an empty store yields a form built from the client and the
// preferences.
TEST_F(SettingsWindow, AnEmptyCodeAndNameOnAnEmptyStoreGetAFreshForm) {
    open(auto_test("", ""));
    EXPECT_EQ(entry(2).get_text().raw(), "C-17");
    EXPECT_EQ(test::text_of(text_view(7)), "Contractor\nStreet 1");
}

TEST_F(SettingsWindow, OpensTallEnoughForItsItemsUpToTheWorkArea) {
    open(auto_test("12", "Press"));
    auto* scrolled = dynamic_cast<Gtk::ScrolledWindow*>(window->get_child());
    int minimum = 0, natural = 0, ignored = 0;
    // Height is measured at width 600, the window's requested width.
    scrolled->get_child()->measure(Gtk::Orientation::VERTICAL, 600, minimum, natural, ignored,
                                   ignored);
    const int room = work_area_height();
    ASSERT_GT(room, 400);
    // Every item, or as much as the screen holds (a title bar's worth left over).
    const int wanted = std::min(natural, room - 64);
    // iterate_until runs the main loop until the window reaches that height or gives up.
    ASSERT_TRUE(test::iterate_until([&] { return window->get_height() >= wanted; }))
        << window->get_height() << " of " << wanted << " (items " << natural << ", screen " << room
        << ")";
    EXPECT_LE(window->get_height(), room);
}

TEST_F(SettingsWindow, WindowScrollsAndGrows) {
    open(auto_test("12", "Press"));
    // Even at 900 by 700, the items are taller than the visible page, so the vertical adjustment's
    // upper bound exceeds its page size.
    window->set_default_size(900, 700);
    ASSERT_TRUE(test::iterate_until([&] { return window->get_width() >= 900; }));
    auto* scrolled = dynamic_cast<Gtk::ScrolledWindow*>(window->get_child());
    auto adjustment = scrolled->get_vadjustment();
    ASSERT_TRUE(test::iterate_until([&] { return adjustment->get_upper() > 0; }));
    EXPECT_GT(adjustment->get_upper(), adjustment->get_page_size());  // more than one page
}

using SettingsWindowDeathTest = SettingsWindow;

// A send that returns an error ends the process with "Receiver was dropped!". The threadsafe style
// re-executes the test binary, so the child process builds its own GTK state from scratch.
TEST_F(SettingsWindowDeathTest, AFailedExportSendIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            send_result = std::unexpected(component::SendError{});
            open(auto_test("12", "Press"));
            click(*test::button_labelled(*window, lang::tr("SAVE_TO_PDF")));
        },
        "Receiver was dropped!");
}

}  // namespace
}  // namespace tvk310_exporter::dialogs
