// Both header bars shown in a window under Xvfb: texts, the report popover and its exports, the
// spinners, the tester and language drop-downs, the settings menu, and bars that outlive a swap.
#include <adwaita.h>
#include <gtk/gtk.h>

#include <chrono>
#include <memory>
#include <string>

#include <gtkmm/window.h>

#include "app/app_model.hpp"
#include "component/component.hpp"
#include "headers/client_header.hpp"
#include "headers/main_screen_header.hpp"
#include "lang/lookup.hpp"
#include "menus/shown_fixture.hpp"
#include "support/effects.hpp"
#include "support/frames.hpp"
#include "support/main_loop.hpp"
#include "support/markup.hpp"
#include "support/recording_sender.hpp"
#include "tester_sim/simulator.hpp"

namespace tvk310_exporter::headers {
namespace {

namespace mh = main_screen_header;
namespace ch = client_header;
using test::iterate_until;

// Maps every key that the headers look up to the key plus a suffix, so a widget's label shows
// which key it came from and whether it was translated again; PORT_STILL_SENDING keeps its "{}" so
// that the port name is filled in, as in "COM3 still sending".
std::unordered_map<std::string, std::string> texts(const std::string& suffix) {
    std::unordered_map<std::string, std::string> t;
    for (const char* key :
         {"BACK", "CREATE_REPORT", "SAVE_CLIENT", "SCARCE", "VERBOSE", "SAVE_TO_PDF", "SAVE_TO_CSV",
          "SEARCH_MACHINES", "DOWNLOAD", "SEARCH_INSTRUMENT", "REPORT_SETTINGS", "CLIENT_SETTINGS",
          "NO_INSTRUMENT_FOUND"})
        t[key] = std::string(key) + suffix;
    t["PORT_STILL_SENDING"] = "{} still sending" + suffix;
    return t;
}

// "clicked" at once (a button's "activate" clicks it only after its press animation).
void click(Gtk::Widget& button) { g_signal_emit_by_name(button.gobj(), "clicked"); }

// Gives "" when the button's child is missing, is not an image, or has no icon name, so the test
// compares strings and never reads a null pointer.
std::string icon_of(Gtk::Button& button) {
    GtkWidget* child = gtk_button_get_child(GTK_BUTTON(button.gobj()));
    if (child == nullptr || !GTK_IS_IMAGE(child)) return "";
    const char* name = gtk_image_get_icon_name(GTK_IMAGE(child));
    return name ? name : "";
}

template <class C>
class Shown : public test::ShownComponent<C> {
  protected:
    // The translations are set before the component is built, so its first texts are the bare keys
    // that the tests expect.
    void show(C model) {
        lang::set_translations_for_testing(texts(""));
        test::ShownComponent<C>::show(std::move(model), 1200, 300, true);
    }
    template <class M>
    void send(M msg) {
        // Blocks until the message has been handled and the window has redrawn, so the widgets can
        // be read right after.
        ASSERT_TRUE(test::send_and_wait(*this->controller, std::move(msg), *this->window));
    }
};

using MainHeaderShown = Shown<MainScreenHeader>;
using ClientHeaderShown = Shown<ClientHeader>;

TEST_F(MainHeaderShown, TextsClientNameAndBusy) {
    bool toggled = false;
    show(MainScreenHeader("dark-mode-symbolic",
                          [&](const component::Effects&) { return toggled = true; }));
    send(mh::SetBusy{false});  // the first view pass comes with the first message
    // The view pass clears the TEXTS change bit once it has applied the texts, so a bit that is
    // still set means no pass has run yet.
    ASSERT_TRUE(iterate_until([&] {
        return !controller->model().changes.changed(MainScreenHeader::TEXTS);
    })) << "no first pass";
    EXPECT_EQ(tree().back_button.get_label(), "BACK");
    EXPECT_EQ(tree().report_menu.get_label(), "CREATE_REPORT");
    EXPECT_EQ(tree().search_entry.property_placeholder_text().get_value(), "SEARCH_MACHINES");
    EXPECT_EQ(tree().client_label.get_text(), "Placeholder Client");
    EXPECT_TRUE(tree().header_bar.show_end_title_buttons());
    EXPECT_EQ(icon_of(tree().theme_button), "dark-mode-symbolic");

    send(mh::SetClientName{"5 - Smith & Sons <GmbH>"});
    EXPECT_EQ(tree().client_label.get_text(), "5 - Smith & Sons <GmbH>");
    send(mh::SetBusy{true});
    // While busy the header hides the client label and the search field and disables saving the
    // client.
    EXPECT_FALSE(tree().client_label.get_visible());
    EXPECT_FALSE(tree().search_entry.get_visible());
    EXPECT_FALSE(tree().save_client.get_sensitive());
    send(mh::SetBusy{false});
    EXPECT_TRUE(tree().search_entry.get_visible());

    // Showing the main page again: the texts in the new language, the search emptied.
    tree().search_entry.set_text("M-1");
    // New translations on their own change nothing; only Retranslate makes the header take them
    // and clear the search.
    lang::set_translations_for_testing(texts(" (cz)"));
    send(mh::Retranslate{});
    ASSERT_TRUE(iterate_until(
        [&] { return !controller->model().changes.changed(MainScreenHeader::TEXTS); }));
    EXPECT_EQ(tree().save_to_csv.get_label(), "SAVE_TO_CSV (cz)");
    EXPECT_EQ(tree().search_entry.get_text(), "");

    // The click sends ThemeChanged to the root and runs the effect passed in at construction,
    // which sets toggled.
    click(tree().theme_button);
    ASSERT_TRUE(iterate_until([&] {
        for (auto& m : root.messages())
            if (std::holds_alternative<mh::out::ThemeChanged>(m)) return true;
        return false;
    }));
    EXPECT_TRUE(toggled);
    send(mh::SetDarkMode{true});
    // With dark mode on, the button shows the icon of the light mode it would switch to.
    EXPECT_EQ(icon_of(tree().theme_button), "light-mode-symbolic");
}

TEST_F(MainHeaderShown, ExportClosesThePopoverAndAsksTheMainScreen) {
    show(MainScreenHeader("dark-mode-symbolic", [](const component::Effects&) { return false; }));
    // CSV first, then PDF: each click must both print its line and close the popover before the
    // next round opens it again.
    for (bool csv : {true, false}) {
        tree().report_menu.popup();
        ASSERT_TRUE(iterate_until([&] { return tree().report_popover.get_visible(); }));
        testing::internal::CaptureStdout();
        click(csv ? tree().save_to_csv : tree().save_to_pdf);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed, csv ? "Exporting the csv\n" : "Exporting the report\n");
        ASSERT_TRUE(iterate_until([&] { return !tree().report_popover.get_visible(); }));
    }
    click(tree().scarce_toggle);
    // Clicking the toggle makes the report no longer verbose, so this third export is expected to
    // be PDF and not verbose.
    click(tree().save_to_pdf);
    ASSERT_TRUE(iterate_until([&] { return root.messages().size() == 3; }));
    // One row per CreateReport in the order sent, read as {verbose, csv}: CSV while verbose, PDF
    // while verbose, then PDF after the toggle.
    const bool want[][2] = {{true, true}, {true, false}, {false, false}};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto report = std::get<mh::out::CreateReport>(root.messages()[i]);
        EXPECT_EQ(report.verbose, want[i][0]) << i;
        EXPECT_EQ(report.csv, want[i][1]) << i;
    }
}

TEST_F(ClientHeaderShown, SpinnersDropDownsAndTheSettingsMenu) {
    show(
        ClientHeader("light-mode-symbolic", true, [](const component::Effects&) { return false; }));
    EXPECT_EQ(tree().search_button.get_label(), "SEARCH_INSTRUMENT");
    EXPECT_EQ(tree().settings_menu.get_icon_name(), "light-menu-symbolic");
    // The language shown at start is the one that the drop-down's entry id names.
    EXPECT_EQ(tree().language_combo.get_active_id(), "ENG");
    EXPECT_FALSE(tree().scan_spinner.get_visible());

    handled([&] { click(tree().search_button); });
    // While scanning, the spinner takes the search button's place.
    EXPECT_FALSE(tree().search_button.get_visible());
    EXPECT_TRUE(tree().scan_spinner.get_visible());
    EXPECT_TRUE(tree().scan_spinner.get_spinning());

    // A name with markup characters and a control byte, to show that the drop-down prints the name
    // as given.
    const std::vector<state::QzSerialInfo> ports = {{"TVK-310 - <1> & \x02", "COM3"},
                                                    {"TVK-310 - 2", "COM4"}};
    send(ch::SetSerialPorts{ports});
    // send_and_wait returns after the view pass, which has already refilled the list and cleared
    // the change bit.
    EXPECT_FALSE(controller->model().changes.changed(ClientHeader::TESTER_LIST));
    EXPECT_TRUE(tree().search_button.get_visible());
    EXPECT_EQ(tree().tester_combo.get_active_id(), "COM3");
    EXPECT_EQ(tree().tester_combo.get_active_text(), "TVK-310 - <1> & \x02");
    handled([&] { tree().tester_combo.set_active_id("COM4"); });  // the user's choice
    EXPECT_EQ(tree().tester_combo.get_active_id(), "COM4");
    std::vector<std::optional<state::QzSerialInfo>> told;
    for (auto& m : root.messages())
        if (auto* p = std::get_if<ch::out::SerialPortChanged>(&m)) told.push_back(p->port);
    ASSERT_GE(told.size(), 3u) << "the first tester at least twice, then the choice";
    EXPECT_EQ(told.front(), ports[0]);
    EXPECT_EQ(told.back(), ports[1]);

    // A busy header swaps the download button for its spinner; the download state message brings
    // the button back.
    send(ch::SetBusy{true});
    EXPECT_FALSE(tree().download_button.get_visible());
    EXPECT_TRUE(tree().download_spinner.get_visible());
    send(ch::SetDownloadState{true, false});
    EXPECT_TRUE(tree().download_button.get_visible());

    // Each settings entry closes the menu and opens its window, which answers the header.
    for (Gtk::Button* entry : {&tree().client_settings, &tree().report_settings}) {
        // Counts the toplevel windows before the click, so that the window the entry opens is the
        // only new one.
        const guint before = g_list_model_get_n_items(gtk_window_get_toplevels());
        tree().settings_menu.popup();
        ASSERT_TRUE(iterate_until([&] { return tree().popover.get_visible(); }));
        click(*entry);
        ASSERT_TRUE(iterate_until([&] { return !tree().popover.get_visible(); }));
        GListModel* toplevels = gtk_window_get_toplevels();
        ASSERT_EQ(g_list_model_get_n_items(toplevels), before + 1) << "the entry opened its window";
        GtkWindow* opened = nullptr;
        for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
            auto* candidate = GTK_WINDOW(g_list_model_get_item(toplevels, i));
            // The list still holds its own reference, so the candidate stays valid after this
            // unref balances the one that get_item added.
            g_object_unref(candidate);  // the list keeps it
            // Skips the test's own window and any hidden toplevel, which leaves only the window
            // the settings entry opened.
            if (candidate != window->gobj() && gtk_widget_get_visible(GTK_WIDGET(candidate)))
                opened = candidate;
        }
        ASSERT_NE(opened, nullptr);
        gtk_window_close(opened);
        // The count must fall back to the start before the next entry, or the next +1 check would
        // count this window too.
        ASSERT_TRUE(iterate_until(
            [&] { return g_list_model_get_n_items(gtk_window_get_toplevels()) == before; }));
    }
    EXPECT_EQ(tree().report_settings_label.get_text(), "REPORT_SETTINGS");

    send(ch::SetDarkMode{false});
    EXPECT_EQ(icon_of(tree().theme_button), "dark-mode-symbolic");
    EXPECT_EQ(tree().settings_menu.get_icon_name(), "dark-menu-symbolic");
}

// Counts only the top-level rows of the combo's model, since the null iterator stands for the
// root.
int entries_of(Gtk::ComboBoxText& combo) {
    return gtk_tree_model_iter_n_children(gtk_combo_box_get_model(GTK_COMBO_BOX(combo.gobj())),
                                          nullptr);
}

// A scan that finds nothing says so in the drop-down, with an entry that is no port: the root
// is told of no tester. The next scan that finds one replaces it.
TEST_F(ClientHeaderShown, AScanThatFindsNothingSaysSoInTheDropDown) {
    show(
        ClientHeader("light-mode-symbolic", true, [](const component::Effects&) { return false; }));
    auto entries = [&] { return entries_of(tree().tester_combo); };
    auto ports_told = [&] {
        std::vector<std::string> told;
        for (auto& m : root.messages())
            if (auto* p = std::get_if<ch::out::SerialPortChanged>(&m); p && p->port)
                told.push_back(p->port->path);
        return told;
    };
    // The placeholder row is only added by a scan; before the first one the drop-down is empty.
    EXPECT_EQ(entries(), 0) << "no placeholder before a scan";
    const std::vector<state::QzSerialInfo> ports = {{"TVK-310 - 1", "COM3"}};
    // Two rounds show that a found tester replaces the placeholder and that an empty scan
    // afterwards puts it back.
    for (int round = 0; round < 2; ++round) {
        send(ch::SetSerialPorts{{}});
        EXPECT_EQ(entries(), 1);
        EXPECT_EQ(tree().tester_combo.get_active_text(), "NO_INSTRUMENT_FOUND");
        // The placeholder has an empty id, so it can never be chosen as a port and selected_serial
        // stays empty.
        EXPECT_EQ(tree().tester_combo.get_active_id(), "");
        EXPECT_EQ(controller->model().selected_serial, std::nullopt);
        send(ch::SetSerialPorts{{}});  // nothing again: still one placeholder
        EXPECT_EQ(entries(), 1);
        EXPECT_EQ(tree().tester_combo.get_active_text(), "NO_INSTRUMENT_FOUND");

        send(ch::SetSerialPorts{ports});
        EXPECT_EQ(entries(), 1);
        EXPECT_EQ(tree().tester_combo.get_active_id(), "COM3");
        EXPECT_EQ(tree().tester_combo.get_active_text(), "TVK-310 - 1");
    }
    const auto told = ports_told();
    EXPECT_FALSE(told.empty());
    // Every port reported is the real tester; the placeholder never reached the root as a port.
    for (const auto& port : told) EXPECT_EQ(port, "COM3");
}

// A scan that found no tester but ports whose tester was still sending names them, one entry
// each and none a port to download from, instead of saying that nothing is there.
TEST_F(ClientHeaderShown, AScanThatFoundOnlyBusyPortsNamesThemInTheDropDown) {
    show(
        ClientHeader("light-mode-symbolic", true, [](const component::Effects&) { return false; }));
    auto entries = [&] { return entries_of(tree().tester_combo); };
    // The second list holds ports whose tester was still sending; each gets its own row made from
    // PORT_STILL_SENDING, all with an empty id.
    send(ch::SetSerialPorts{{}, {"COM3", "COM256"}});
    EXPECT_EQ(entries(), 2);
    EXPECT_EQ(tree().tester_combo.get_active_text(), "COM3 still sending");
    EXPECT_EQ(tree().tester_combo.get_active_id(), "");
    // Choosing another busy row changes the text shown but still gives no port, as the loop below
    // checks.
    tree().tester_combo.set_active(1);
    EXPECT_EQ(tree().tester_combo.get_active_text(), "COM256 still sending");
    EXPECT_EQ(controller->model().selected_serial, std::nullopt);
    for (auto& m : root.messages())
        if (auto* p = std::get_if<ch::out::SerialPortChanged>(&m)) {
            EXPECT_FALSE(p->port);
        }

    send(ch::SetSerialPorts{{}});  // done sending, and gone
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(tree().tester_combo.get_active_text(), "NO_INSTRUMENT_FOUND");
    send(ch::SetSerialPorts{{}, {"COM3"}});
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(tree().tester_combo.get_active_text(), "COM3 still sending");
    // Testers found: only they are listed.
    send(ch::SetSerialPorts{{{"TVK-310 - 1", "COM4"}}, {"COM3"}});
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(tree().tester_combo.get_active_id(), "COM4");
}

// Enter on the widget that holds the focus after a keyboard SEARCH_INSTRUMENT must not flip the
// theme: the focus goes to the testers found, or to DOWNLOAD.
TEST_F(ClientHeaderShown, AScanLeavesTheFocusOnTheTesters) {
    show(
        ClientHeader("dark-mode-symbolic", false, [](const component::Effects&) { return false; }));
    auto* root = GTK_ROOT(window->gobj());
    // The focus may sit on a child inside the widget, as it does in a drop-down, so being a
    // descendant counts too.
    auto focus_in = [&](Gtk::Widget& widget) {
        GtkWidget* f = gtk_root_get_focus(root);
        return f && (f == widget.gobj() || gtk_widget_is_ancestor(f, widget.gobj()));
    };
    // An empty drop-down cannot take the focus.
    auto on_testers = [&] {
        return focus_in(tree().tester_combo) || focus_in(tree().download_button);
    };
    const std::vector<state::QzSerialInfo> ports = {{"TVK-310 - 1", "COM3"}};
    struct Case {
        const char* what;
        std::vector<state::QzSerialInfo> found;
    };
    for (const Case& c :
         {Case{"a tester found", ports}, Case{"none found", {}}, Case{"found again", ports}}) {
        SCOPED_TRACE(c.what);
        // Gives the search button the focus first, as a keyboard user would have it before
        // pressing Enter.
        ASSERT_TRUE(tree().search_button.grab_focus());
        handled([&] { click(tree().search_button); });
        // The search button is hidden during the scan, so the focus has to go somewhere; it must
        // not go to the theme button.
        ASSERT_FALSE(tree().search_button.get_visible());
        EXPECT_TRUE(on_testers()) << "during the scan";
        send(ch::SetSerialPorts{c.found});
        ASSERT_TRUE(tree().search_button.get_visible());
        if (c.found.empty())
            EXPECT_TRUE(on_testers());
        else
            EXPECT_TRUE(focus_in(tree().tester_combo)) << "the tester found";
        EXPECT_FALSE(focus_in(tree().theme_button));
    }

    // The drop-down cannot take it: DOWNLOAD does.
    ASSERT_TRUE(tree().search_button.grab_focus());
    // A drop-down that is not sensitive cannot take the focus, so after the scan the focus must
    // fall to DOWNLOAD.
    tree().tester_combo.set_sensitive(false);
    handled([&] { click(tree().search_button); });
    send(ch::SetSerialPorts{ports});
    EXPECT_TRUE(focus_in(tree().download_button));
    tree().tester_combo.set_sensitive(true);

    // Where the user went during the scan, the focus stays.
    ASSERT_TRUE(tree().search_button.grab_focus());
    handled([&] { click(tree().search_button); });
    // Moving the focus during the scan counts as the user's choice, which the end of the scan must
    // keep.
    ASSERT_TRUE(tree().language_combo.grab_focus());
    send(ch::SetSerialPorts{ports});
    EXPECT_TRUE(focus_in(tree().language_combo));

    // A scan started while the focus was elsewhere leaves it there.
    handled([&] { click(tree().search_button); });
    send(ch::SetSerialPorts{ports});
    EXPECT_TRUE(focus_in(tree().language_combo));
}

// The root with its real screens and a worker that answers when the test says so.
class ClientHeaderInRoot : public test::GuiTest {
  protected:
    // Takes each request the root makes, counts it and never answers; the test answers in its
    // place through reply.
    class HeldWorker : public app::Worker {
      public:
        explicit HeldWorker(int& asked) : asked_(asked) {}
        void send(app::WorkerMsg) override { ++asked_; }

      private:
        // Points at the fixture's asked; root is declared after it and so is destroyed first,
        // together with this worker.
        int& asked_;
    };
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) return;
        lang::set_translations_for_testing(
            {{"DEFAULT_CLIENT", "Default client"}, {"APPLICATION_TITLE", "Exporter"}});
        app::AppSetup setup;
        // The root hands its reply channel to the factory; keeping it lets the test send the
        // worker's answers at the time it chooses.
        setup.worker = [this](app::ReplySender replies) {
            reply = std::move(replies);
            return std::make_unique<HeldWorker>(asked);
        };
        root = std::make_unique<component::Controller<app::AppModel>>(app::AppModel::create(setup),
                                                                      effects.effects());
        root->widgets().window->present();
        // The window sets its first focus when it becomes active.
        GtkWindow* window = GTK_WINDOW(root->widgets().window->gobj());
        ASSERT_TRUE(test::iterate_until([&] { return gtk_window_is_active(window) != FALSE; }));
        settled();
    }
    void TearDown() override {
        // Destroys the window before the controller is dropped, so no window of the root outlives
        // it.
        if (root) root->widgets().window->destroy();
        root.reset();
    }
    // Until whatever the messages so far set off has been handled and drawn.
    void settled() {
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(test::caught_up());
        ASSERT_TRUE(test::next_frame(*root->widgets().window));
    }
    ClientHeaderView& header() { return *root->widgets().client_header->widgets().tree; }

    test::RecordedEffects effects;
    app::ReplySender reply;
    int asked = 0;  // what the root asked the worker
    std::unique_ptr<component::Controller<app::AppModel>> root;
};

// Nor after a keyboard DOWNLOAD: while it runs the focus waits on the testers; when it is over
// it goes to the first client listed, where Enter opens that client, or back to DOWNLOAD when
// none is, with the ring shown; unless the user went elsewhere meanwhile.
TEST_F(ClientHeaderInRoot, ADownloadLeavesTheFocusOnTheClients) {
    auto& w = root->widgets();
    // Acts as if a scan had found one tester; the root then picks it, which the wait below checks
    // through selected_port.
    root->sender().emit(app::PortsFound{{{"TVK-310 - 1", "COM3"}}});
    ASSERT_TRUE(test::iterate_until([&] { return root->model().selected_port == "COM3"; }));
    settled();

    auto* window = GTK_ROOT(w.window->gobj());
    auto focus_in = [&](Gtk::Widget& widget) {
        GtkWidget* f = gtk_root_get_focus(window);
        return f && (f == widget.gobj() || gtk_widget_is_ancestor(f, widget.gobj()));
    };
    auto& list = w.client_selection->widgets().tree->client_list;
    // Reads the label of the list's first row, or "" when there is no model or no row; the item
    // comes with a reference, which is dropped once the text is copied.
    auto first_row = [&]() -> std::string {
        GListModel* rows = G_LIST_MODEL(gtk_column_view_get_model(list.gobj()));
        if (rows == nullptr || g_list_model_get_n_items(rows) == 0) return "";
        auto* row = GTK_STRING_OBJECT(g_list_model_get_item(rows, 0));
        std::string label = gtk_string_object_get_string(row);
        g_object_unref(row);
        return label;
    };
    // Enter on the focused row: the client it opens, then back to the client page.
    auto enter_opens = [&]() -> std::string {
        GtkWidget* f = gtk_root_get_focus(window);
        if (f == nullptr || !gtk_widget_is_ancestor(f, GTK_WIDGET(list.gobj())))
            return "(not in the list)";
        // Enter goes to the row that holds the focus.
        while (f != nullptr && g_signal_lookup("activate-keybinding", G_OBJECT_TYPE(f)) == 0)
            f = gtk_widget_get_parent(f);
        if (f == nullptr || f == GTK_WIDGET(list.gobj())) return "(no row)";
        g_signal_emit_by_name(f, "activate-keybinding");
        if (!test::iterate_until([&] { return root->model().main_screen_shown; }))
            return "(nothing opened)";
        if (!test::caught_up()) return "(not handled)";
        std::string client = w.main_screen_header->model().client_name;
        // Goes back to the client page, so the next case starts where this one did.
        root->sender().emit(app::ShowClient{false});
        if (!test::iterate_until([&] { return !root->model().main_screen_shown; }))
            return "(no way back)";
        return client;
    };
    const auto clients = tester_sim::default_packages().clients;
    enum class Focus { Clients, Download, Language };
    struct Case {
        const char* what;
        std::optional<std::vector<std::string>> brought;  // none: the download failed
        bool moved_meanwhile, started_elsewhere;
        Focus focus;
    };
    // The cases depend on their order: the third needs the list that the second brought, and the
    // first runs before any client is listed.
    const Case cases[] = {
        {"failed, no client listed yet", std::nullopt, false, false, Focus::Download},
        {"clients brought", clients, false, false, Focus::Clients},
        {"failed, the list kept", std::nullopt, false, false, Focus::Clients},
        {"the user went on meanwhile", clients, true, false, Focus::Language},
        {"started with the focus elsewhere", clients, false, true, Focus::Language},
        {"brought again", clients, false, false, Focus::Clients},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cast gives both branches the same type; without it the two widget types could not be
        // chosen between.
        Gtk::Widget& start = c.started_elsewhere
                                 ? static_cast<Gtk::Widget&>(header().language_combo)
                                 : header().download_button;
        ASSERT_TRUE(start.grab_focus());
        w.window->set_focus_visible(true);  // as after Tab
        ASSERT_TRUE(focus_in(start));
        const int asked_before = asked;
        // Clicking has the same effect as Enter on the focused button, without the press
        // animation's delay.
        click(header().download_button);  // what Enter on it does
        // The root asking the worker shows the download has begun; nothing is answered yet.
        ASSERT_TRUE(test::iterate_until([&] { return asked > asked_before; }));
        settled();
        ASSERT_FALSE(header().download_button.get_visible()) << "the spinner in its place";
        EXPECT_FALSE(focus_in(header().theme_button)) << "during the download";
        // The focus moves on the main loop's next passes, which a loaded machine may delay.
        const auto lands_in = [&](Gtk::Widget& widget) {
            return test::iterate_until([&] { return focus_in(widget); }, std::chrono::seconds(5));
        };
        // Only a download started from DOWNLOAD moves the focus to the testers; one started
        // elsewhere leaves it where it was.
        if (!c.started_elsewhere) {
            EXPECT_TRUE(lands_in(header().tester_combo));
        }
        if (c.moved_meanwhile) {
            ASSERT_TRUE(header().language_combo.grab_focus());
        }

        // A successful download is answered with both messages, SetAutos first; a failed one with
        // DownloadFailed alone.
        if (c.brought) {
            ASSERT_TRUE(reply(app::SetAutos{}));
            ASSERT_TRUE(reply(app::ClientsDownloaded{*c.brought, true}));
        } else {
            ASSERT_TRUE(reply(app::DownloadFailed{}));
        }
        // The download button coming back marks the end of the download, after which the focus is
        // checked.
        ASSERT_TRUE(test::iterate_until([&] { return header().download_button.get_visible(); }));
        settled();
        EXPECT_FALSE(focus_in(header().theme_button)) << "Enter would flip the theme";
        EXPECT_TRUE(w.window->get_focus_visible()) << "the ring";
        switch (c.focus) {
            case Focus::Clients: {
                const std::string first = first_row();
                ASSERT_FALSE(first.empty());
                EXPECT_TRUE(lands_in(list)) << "the focus in the client list";
                EXPECT_EQ(enter_opens(), first) << "Enter opens the first client";
                break;
            }
            case Focus::Download:
                EXPECT_TRUE(lands_in(header().download_button));
                break;
            case Focus::Language:
                EXPECT_TRUE(lands_in(header().language_combo));
                break;
        }
    }
    // None of the cases, failed downloads included, raised a warning box.
    EXPECT_TRUE(effects.warning_box.texts().empty());
}

TEST_F(ClientHeaderShown, BarsOutliveATitleBarSwap) {
    show(
        ClientHeader("dark-mode-symbolic", false, [](const component::Effects&) { return false; }));
    component::Controller<MainScreenHeader> other(
        MainScreenHeader("dark-mode-symbolic", [](const component::Effects&) { return false; }),
        effects.effects());
    GtkWidget* first = controller->widgets().root().gobj();
    // GObject sets first to null if the bar is finalized, so a bar that the swap destroyed shows
    // up as a null pointer rather than a dangling one.
    g_object_add_weak_pointer(G_OBJECT(first), reinterpret_cast<gpointer*>(&first));
    for (int i = 0; i < 3; ++i) {
        window->set_titlebar(other.widgets().root());
        ASSERT_TRUE(test::next_frame(*window));
        ASSERT_NE(first, nullptr) << "the bar went with the swap";
        window->set_titlebar(controller->widgets().root());
        ASSERT_TRUE(test::next_frame(*window));
    }
    // After three swaps the bar is still a header bar and is once more the window's titlebar.
    EXPECT_TRUE(ADW_IS_HEADER_BAR(first));
    EXPECT_EQ(gtk_widget_get_parent(first), GTK_WIDGET(window->gobj()));
    // The weak pointer must be removed while first is still alive on the stack; otherwise a later
    // finalize would write to it after the test returns.
    g_object_remove_weak_pointer(G_OBJECT(first), reinterpret_cast<gpointer*>(&first));
    window->unset_titlebar();
    // Its surface, made anew by the swaps, has drawn once before the window goes.
    ASSERT_TRUE(test::next_frame(*window));
}

}  // namespace
}  // namespace tvk310_exporter::headers
