// The data path through the running root on the GTK main loop: the worker on the simulated
// tester, the screens as recording receivers, the dialogs answered through the seam.
#include <adwaita.h>
#include <gtk/gtk.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>
#include <gtkmm/init.h>

#include "app/app_model.hpp"
#include "communication/uart.hpp"
#include "gtk/message_box.hpp"
#include "lang/lookup.hpp"
#include "root_support.hpp"
#include "state/state.hpp"
#include "support/box_recorder.hpp"
#include "support/data_folder.hpp"
#include "support/display.hpp"
#include "support/files.hpp"
#include "support/main_loop.hpp"
#include "tester_sim/simulator.hpp"

namespace tvk310_exporter::app {
namespace {

namespace sim = tester_sim;
using Lines = std::vector<std::string>;

// Each test needs a display and is skipped where DisplayTest skips; GTK, libadwaita and gtkmm are
// set up again for every test that runs.
class RootDataPath : public test::DisplayTest {
  protected:
    // The suite's data folder is made before any test reads it, so every test and the simulated
    // testers share the same app and ports directories.
    static void SetUpTestSuite() { test::process_data_folder(); }
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) return;
        gtk_init();
        adw_init();
        Gtk::init_gtkmm_internals();
        // DEFAULT_CLIENT is pinned so the first entry of SetClients reads "Default client" in the
        // expected lines below.
        lang::set_translations_for_testing({{"DEFAULT_CLIENT", "Default client"}});
    }
    // The port a download opened is closed after every test, whether it passed or failed.
    void TearDown() override { communication::uart::close_port(); }
};

// The whole path: a scan finds the simulated tester, a download fills the client list, choosing a
// client sends its auto tests to the main screen, and saving then reopening the client file gives
// back the same auto tests.
TEST_F(RootDataPath, ScanDownloadSelectSaveAndOpenAgain) {
    const auto& home = test::process_data_folder();
    // The tester answers on COM3 inside the data folder's ports directory; the scan reports it as
    // "TVK-310 - 31000042".
    sim::SimulatedTester tester(home.ports_dir(), "COM3", sim::default_packages());

    test::RecordingReceiver<menus::MainScreenMsg> main_screen;
    test::RecordingReceiver<headers::MainScreenHeaderMsg> main_screen_header;
    test::RecordingReceiver<menus::ClientSelectionMsg> client_selection;
    test::RecordingReceiver<headers::ClientHeaderMsg> client_header;
    // The effects record the file chooser and the warning box instead of showing them, so the test
    // answers the chooser itself.
    test::RecordedEffects effects;
    AppSetup setup;
    // Only these four screens are replaced by recorders; the root calls this with the children it
    // builds.
    setup.screens = [&](AppChildren& children) {
        children.main_screen = main_screen.sender();
        children.main_screen_header = main_screen_header.sender();
        children.client_selection = client_selection.sender();
        children.client_header = client_header.sender();
    };
    component::Controller<AppModel> root(AppModel::create(setup), effects.effects());
    auto send = [&](AppMsg msg) { root.sender().emit(std::move(msg)); };
    // has looks at the recorded messages without taking them and tells whether any holds the
    // variant alternative at `index`, so each number below is a position in that screen's message
    // variant.
    auto has = [](const auto& receiver, std::size_t index) {
        for (const auto& m : receiver.messages())
            if (m.index() == index) return true;
        return false;
    };

    send(ScanPorts{});
    ASSERT_TRUE(test::iterate_until([&] { return has(client_header, 6); }));  // RefreshBusy
    auto header = client_header.take();
    // Exactly two header messages come from the scan: the port list and the closing RefreshBusy.
    ASSERT_EQ(header.size(), 2u);
    EXPECT_EQ(test::describe(header[0]), "SetSerialPorts [TVK-310 - 31000042|COM3]");
    ASSERT_EQ(root.model().ports.size(), 1u);

    send(SerialPortChanged{root.model().ports[0]});
    send(DownloadClients{});
    ASSERT_TRUE(test::iterate_until([&] { return has(client_selection, 1); }));
    Lines lines;
    for (const auto& m : client_header.take()) lines.push_back(test::describe(m));
    EXPECT_EQ(lines, (Lines{"SetBusy true", "SetBusy false", "SetDownloadState true false"}));
    const auto clients = client_selection.take();
    EXPECT_EQ(test::describe(clients.at(0)),
              "SetClients [-1:Default client:0, 1:1 - Elektro Nord:2, 2:2 - Werkstatt Süd:1]");
    EXPECT_EQ(state::SELECTED_SERIAL().get(), root.model().ports[0]);

    // The SetClients map is keyed by id and name, and its value for the first tester client goes
    // into both messages.
    const auto& map = std::get<menus::client_selection::SetClients>(clients[0]).clients;
    send(SetClientDevices{"1 - Elektro Nord", map.at({1, "1 - Elektro Nord"})});
    send(SelectClient{"1 - Elektro Nord", map.at({1, "1 - Elektro Nord"})});
    ASSERT_TRUE(test::iterate_until([&] { return has(main_screen, 3); }));
    const auto first = std::get<menus::main_screen::SetAutos>(main_screen.take().at(0)).autos;
    EXPECT_EQ(test::codes(first), "[1@M-100 2@M-101]");
    EXPECT_TRUE(root.model().main_screen_shown);

    const auto folder = test::process_data_folder().root() / "saved";
    std::filesystem::create_directories(folder);
    send(SaveClientTo{folder / "site"});
    send(OpenClientDialog{});
    // The open dialog is answered only once it is pending, and by then the save sent before it has
    // written its file.
    ASSERT_TRUE(test::iterate_until([&] { return effects.file_chooser.pending() == 1; }));
    ASSERT_TRUE(std::filesystem::exists(folder / "site.client"));
    effects.file_chooser.accept(folder / "site.client");
    ASSERT_TRUE(test::iterate_until([&] { return has(main_screen, 3); }));
    const auto again = std::get<menus::main_screen::SetAutos>(main_screen.take().at(0)).autos;
    EXPECT_EQ(again, first);
    EXPECT_EQ(root.model().auto_packages.size(), 1u);
    // After opening the file, the selected serial holds the tester's name with an empty path,
    // unlike the port the scan gave.
    EXPECT_EQ(state::SELECTED_SERIAL().get(), (state::QzSerialInfo{"TVK-310 - 31000042", ""}));
    EXPECT_TRUE(effects.warning_box.texts().empty());
}

// A good download from COM4, then one from COM3 whose tester hangs up in its reply: the second
// ends at the hang-up with the link's box alone, its reason as the second line, and the clients,
// packages and files of the first stay. The scan that follows finds COM4 and skips COM3, whose
// device is gone, without a box: the user never chose it for that scan.
TEST_F(RootDataPath, AFailedDownloadKeepsTheGoodOneBeforeIt) {
    const auto& home = test::process_data_folder();
    lang::set_translations_for_testing({{"DEFAULT_CLIENT", "Default client"},
                                        {"FAILED_TO_FIND", "Tester not found"},
                                        {"DEVICE_NO_LONGER_PRESENT", "The device is gone"},
                                        {"DEBUGGING_STEPS", "Check the cable"},
                                        {"LINK_REASON_HUNG_UP", "Hung up after {} bytes"},
                                        {"WARNING", "Warning"},
                                        {"SCAN_REQUIRED", "Scan first"}});
    // The good tester on COM4 serves the default packages under serial "4", the failing one on
    // COM3 under "3".
    sim::SimulatedTester good(home.ports_dir(), "COM4", sim::default_packages("TVK-310", "4"));
    sim::Behaviour hangs_up;
    hangs_up.vanish_after = 300;
    hangs_up.vanish_in_reply = 1;  // after the identity: the first export
    sim::SimulatedTester bad(home.ports_dir(), "COM3", sim::default_packages("TVK-310", "3"),
                             hangs_up);
    // The recorder catches the process's own message boxes, which stay apart from
    // effects.warning_box; the link's box is expected here and the warning box stays empty.
    test::BoxRecorder boxes;

    test::RecordingReceiver<menus::ClientSelectionMsg> client_selection;
    test::RecordingReceiver<headers::ClientHeaderMsg> client_header;
    test::RecordedEffects effects;
    AppSetup setup;
    setup.screens = [&](AppChildren& children) {
        children.client_selection = client_selection.sender();
        children.client_header = client_header.sender();
    };
    component::Controller<AppModel> root(AppModel::create(setup), effects.effects());
    auto send = [&](AppMsg msg) { root.sender().emit(std::move(msg)); };
    // header_lines takes what it reads, so each comparison sees only the messages sent since the
    // one before.
    auto header_lines = [&] {
        Lines lines;
        for (const auto& m : client_header.take()) lines.push_back(test::describe(m));
        return lines;
    };
    // has_line only looks, so the waits leave the messages for header_lines.
    auto has_line = [&](const std::string& line) {
        for (const auto& m : client_header.messages())
            if (test::describe(m) == line) return true;
        return false;
    };
    // port finds a scanned port by its path; on a miss it records a failure and returns an empty
    // port, so the test goes on to report more.
    auto port = [&](const std::string& path) {
        for (const auto& p : root.model().ports)
            if (p.path == path) return p;
        ADD_FAILURE() << "no tester on " << path;
        return state::QzSerialInfo{};
    };

    send(ScanPorts{});
    ASSERT_TRUE(test::iterate_until([&] { return has_line("RefreshBusy"); }));
    EXPECT_EQ(header_lines(),
              (Lines{"SetSerialPorts [TVK-310 - 3|COM3, TVK-310 - 4|COM4]", "RefreshBusy"}));

    // Standard error is captured from the first download to after the failure's new scan and then
    // dropped, so the link's output stays out of the test log.
    testing::internal::CaptureStderr();
    send(SerialPortChanged{port("COM4")});
    send(DownloadClients{});
    ASSERT_TRUE(test::iterate_until([&] { return !client_selection.messages().empty(); }));
    EXPECT_EQ(header_lines(),
              (Lines{"SetBusy true", "SetBusy false", "SetDownloadState true false"}));
    const std::string three_clients =
        "SetClients [-1:Default client:0, 1:1 - Elektro Nord:2, 2:2 - Werkstatt Süd:1]";
    EXPECT_EQ(test::describe(client_selection.take().at(0)), three_clients);
    // The good download's packages, clients and intermediate files are kept here to compare with
    // what remains after the failed one.
    const auto packages = test::codes(root.model().auto_packages);
    const auto clients = test::codes(root.model().clients);
    // The model holds the tester's two clients; the default client appears only in the SetClients
    // line.
    ASSERT_EQ(root.model().clients.size(), 2u);
    const std::string results = test::read_file(home.app_dir() / "intermediate.json");
    const std::string client_texts = test::read_file(home.app_dir() / "intermediate_clients.json");
    ASSERT_FALSE(results.empty());
    ASSERT_FALSE(client_texts.empty());

    send(SerialPortChanged{port("COM3")});
    const auto start = std::chrono::steady_clock::now();
    send(DownloadClients{});
    // The failed download ends with SetDownloadState false false, and the two-second bound shows
    // that the hang-up ends it instead of a wait running out.
    ASSERT_TRUE(test::iterate_until([&] { return has_line("SetDownloadState false false"); }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The new scan after the failure: COM3's device is gone.
    ASSERT_TRUE(test::iterate_until([&] { return has_line("RefreshBusy"); }));
    testing::internal::GetCapturedStderr();
    // The failure sends no SetBusy false; the new scan lists only COM4.
    EXPECT_EQ(header_lines(), (Lines{"SetBusy true", "SetDownloadState false false",
                                     "SetSerialPorts [TVK-310 - 4|COM4]", "RefreshBusy"}));
    EXPECT_EQ(bad.commands().size(), 2u);  // the identity and the test results, not the clients
    // No SetClients comes from the failed download, so the screen keeps the first download's list.
    EXPECT_TRUE(client_selection.messages().empty());
    EXPECT_EQ(test::codes(root.model().auto_packages), packages);
    EXPECT_EQ(test::codes(root.model().clients), clients);
    EXPECT_EQ(test::read_file(home.app_dir() / "intermediate.json"), results);
    EXPECT_EQ(test::read_file(home.app_dir() / "intermediate_clients.json"), client_texts);
    Lines shown;
    for (const auto& box : boxes.boxes()) shown.push_back(box.title + "|" + box.text);
    // Exactly one box: "title|text", the reason after the debugging line.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].starts_with("Tester not found|Check the cable\nHung up after "))
        << shown[0];
    EXPECT_TRUE(shown[0].ends_with(" bytes")) << shown[0];
    EXPECT_TRUE(effects.warning_box.texts().empty());
}

// g_list_model_get_item returns a new reference, which is dropped at once because the toplevel
// list still holds the window.
bool message_dialog_shown() {
    GListModel* toplevels = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
        auto* window = static_cast<GtkWidget*>(g_list_model_get_item(toplevels, i));
        g_object_unref(window);  // the list keeps it
        if (GTK_IS_MESSAGE_DIALOG(window) && gtk_widget_get_visible(window)) return true;
    }
    return false;
}

// A failed download leaves its task waiting for the SCAN_REQUIRED box. Shutting down as the
// program does (the boxes released first, then the root with its worker) ends at once.
TEST_F(RootDataPath, ShutdownWithABoxOpenEndsWithoutWaitingForIt) {
    test::RecordingReceiver<headers::ClientHeaderMsg> client_header;
    test::RecordingReceiver<menus::ClientSelectionMsg> client_selection;
    test::RecordedEffects effects;
    AppSetup setup;
    setup.screens = [&](AppChildren& children) {
        children.client_header = client_header.sender();
        children.client_selection = client_selection.sender();
    };
    // The boxes sit in an optional so that they can be released before the root, in the order the
    // program shuts down.
    std::optional<gtk::GtkMessageBoxes> boxes(std::in_place);
    auto root = std::make_unique<component::Controller<AppModel>>(AppModel::create(setup),
                                                                  effects.effects());
    // An empty name and a port that does not exist make the download fail.
    root->sender().emit(SerialPortChanged{state::QzSerialInfo{"", "COM9"}});  // no such port
    root->sender().emit(DownloadClients{});
    ASSERT_TRUE(test::iterate_until(message_dialog_shown));
    // The failure sequence came first, and its new scan answered.
    EXPECT_TRUE(test::iterate_until([&] { return client_header.messages().size() >= 5; }));

    const auto start = std::chrono::steady_clock::now();
    // Boxes first, then the root with its worker; both together must take under two seconds
    // although the box is still open.
    boxes.reset();
    root.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
}  // namespace tvk310_exporter::app
