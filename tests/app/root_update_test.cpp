// The root component's update step without a display: every message in, the model after it and
// what went out, in order, to the screens, the worker, the dialogs, the boxes and itself.
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_model.hpp"
#include "app/file_dialogs.hpp"
#include "lang/lookup.hpp"
#include "open_save/client_file.hpp"
#include "platform/file_writer.hpp"
#include "report/form.hpp"
#include "root_support.hpp"
#include "selection/client_packages.hpp"
#include "support/capture_sink.hpp"
#include "support/data_folder.hpp"
#include "support/temp_dir.hpp"

namespace tvk310_exporter::app {
namespace {

namespace fs = std::filesystem;
using platform::ChooserAction;
using platform::ChooserAnswer;
using platform::ChooserResponse;
using Lines = std::vector<std::string>;

// The tester that scans find in these tests; its port, COM3, is what DownloadClients passes to the
// worker.
const state::QzSerialInfo TESTER{"TVK-310 - 31000042", "COM3"};

class RootUpdate : public ::testing::Test {
  protected:
    // Before anything fixes the data folder: RootWorld compares it.
    static void SetUpTestSuite() { test::process_data_folder(); }
    // Translations are replaced so box texts compare as plain strings. The {} placeholders are
    // filled by the code under test, as "Still sending on COM3" shows.
    void SetUp() override {
        lang::set_translations_for_testing({{"SCAN_REQUIRED", "Scan first"},
                                            {"SCAN_FOUND_NOTHING", "Nothing found, plug it in"},
                                            {"SCAN_PORT_BUSY", "Still sending on {}"},
                                            {"SCAN_PORTS_BUSY", "Still sending on these: {}"},
                                            {"ERROR", "Error"},
                                            {"DEFAULT_CLIENT", "Default client"},
                                            {"PATH_DOES_NOT_EXIST", "No such path"},
                                            {"INVALID_FILE_TYPE", "Wrong file type"},
                                            {"EXPECTED_EXTENSION", "{} should end in {}"},
                                            {"CLIENT_FILE_NOT_OPENED", "Not opened"},
                                            {"APPLICATION_TITLE", "Exporter"}});
        // SELECTED_SERIAL is process-wide state: it is cleared, and the model recreated, so no
        // test starts with another test's tester.
        state::SELECTED_SERIAL().set(std::nullopt);
        root.model = AppModel::create();
    }

    // The simulator's three auto tests and two clients, as after a download.
    void downloaded() {
        // After these two messages the model holds three packages, two clients and three
        // client_map keys, the extra key being the default client's.
        root.run(SetAutos{test::default_auto_packages()});
        root.run(ClientsDownloaded{tester_sim::default_packages().clients, true});
        // Drops the download's lines so a test sees only what it sends afterwards.
        root.sent();
    }

    // Texts accumulate over the whole test; nothing here clears them.
    const std::vector<std::string> box_texts() { return root.effects.warning_box.texts(); }

    test::RootHarness root;
    test::ScopedCapture log;
};

TEST_F(RootUpdate, DownloadWithoutAPortShowsTheBoxAndSendsNothing) {
    // No port was ever found or chosen, so the root shows the box and does not call the worker;
    // update still returns true. Of the messages sent in these tests, only Quit gives false.
    EXPECT_TRUE(root.run(DownloadClients{}));
    EXPECT_EQ(box_texts(), Lines{"Scan first"});
    EXPECT_EQ(root.sent(), Lines{});
}

// After a scan that found no tester, "search first" would send the user back to what they just
// did: the box says that nothing was found and what to do, or, when a tester was still sending
// an earlier reply, on which port and to search again. A tester found later takes the download
// as before; a later scan that finds nothing says so again.
TEST_F(RootUpdate, DownloadAfterAScanThatFoundNothingSaysSo) {
    struct Case {
        const char* what;
        std::vector<state::QzSerialInfo> found;  // none: no scan in this step
        bool scan = true;
        Lines boxes;
        Lines sent;
        std::vector<std::string> busy = {};
    };
    // The cases run in order on one root, each building on the step before. The last case checks
    // that the tester found in the fifth case is forgotten by a later scan that finds nothing.
    const Case cases[] = {
        {"before any scan", {}, false, {"Scan first"}, {}},
        {"a scan that found nothing", {}, true, {"Nothing found, plug it in"}, {}},
        {"a scan that found a port busy", {}, true, {"Still sending on COM3"}, {}, {"COM3"}},
        {"two ports busy", {}, true, {"Still sending on these: COM3, COM7"}, {}, {"COM3", "COM7"}},
        {"a tester found, another port busy",
         {TESTER},
         true,
         {},
         {"ClientHeader SetBusy true", "Worker DownloadClients COM3"},
         {"COM7"}},
        {"nothing found again", {}, true, {"Nothing found, plug it in"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case without a scan keeps the ports of the step before; the first case thus sees no
        // scan at all.
        if (c.scan) {
            root.run(PortsFound{c.found, c.busy});
            // What the header tells the root after it took the scan's result.
            root.run(
                SerialPortChanged{c.found.empty() ? std::nullopt : std::optional(c.found.front())});
        }
        // Clears the scan's own lines so the comparison below holds only the download's.
        root.sent();
        // Boxes accumulate across cases; only those shown after this count belong to the current
        // case.
        const auto before = box_texts().size();
        EXPECT_TRUE(root.run(DownloadClients{}));
        const Lines boxes = box_texts();
        EXPECT_EQ(Lines(boxes.begin() + static_cast<std::ptrdiff_t>(before), boxes.end()), c.boxes);
        EXPECT_EQ(root.sent(), c.sent);
    }
}

TEST_F(RootUpdate, DownloadStoresTheFoundTesterOrSendsThePortAsChosen) {
    // A scan that finds the tester followed by the header's choice: the download stores that
    // tester in SELECTED_SERIAL and sends its port.
    root.run(PortsFound{{TESTER}});
    root.run(SerialPortChanged{TESTER});
    root.sent();
    root.run(DownloadClients{});
    EXPECT_EQ(root.sent(), (Lines{"ClientHeader SetBusy true", "Worker DownloadClients COM3"}));
    EXPECT_EQ(state::SELECTED_SERIAL().get(), TESTER);

    // A chosen port no scan found: the worker gets it as it stands, the tester stays.
    root.run(SerialPortChanged{state::QzSerialInfo{"", "COM9"}});
    // The chosen port goes to the worker unchanged, and the tester stored by the earlier download
    // is not replaced.
    root.run(DownloadClients{});
    EXPECT_EQ(root.sent(), (Lines{"ClientHeader SetBusy true", "Worker DownloadClients COM9"}));
    EXPECT_EQ(state::SELECTED_SERIAL().get(), TESTER);
    EXPECT_EQ(box_texts(), Lines{});
}

TEST_F(RootUpdate, DownloadedDataReachesTheHeaderAndTheClientList) {
    root.run(SetAutos{test::default_auto_packages()});
    // SetAutos alone ends the header's busy state; the three simulator packages are kept.
    EXPECT_EQ(root.sent(), Lines{"ClientHeader SetBusy false"});
    EXPECT_EQ(root.model.auto_packages.size(), 3u);

    root.run(ClientsDownloaded{tester_sim::default_packages().clients, true});
    // SetDownloadState gets true for the download and false for the second flag, since no default
    // package holds an auto test coded "0". The list gets the default key -1 with no machines,
    // then both clients with their machine counts.
    EXPECT_EQ(root.sent(),
              (Lines{"ClientHeader SetDownloadState true false",
                     "ClientSelection SetClients [-1:Default client:0, 1:1 - Elektro Nord:2, "
                     "2:2 - Werkstatt Süd:1]"}));
    EXPECT_EQ(root.model.clients.size(), 2u);
    // Two clients but three keys: the default client's entry is added to the map.
    EXPECT_EQ(root.model.client_map.size(), 3u);
}

TEST_F(RootUpdate, FailedDownloadStillRebuildsTheListsAndTakesSingleFromThePackagesBefore) {
    auto packages = test::default_auto_packages();
    // An auto test coded "0" is what turns the second SetDownloadState flag to true in the checks
    // below.
    packages[1].package.package[0].auto_.code = "0";  // the single-memory auto test
    packages[1].package.package[0].auto_.name = "";
    root.run(SetAutos{packages});
    root.sent();
    // Even a failed ClientsDownloaded rebuilds the map (three keys here) and takes the
    // single-memory flag from the packages stored before it.
    root.run(ClientsDownloaded{tester_sim::default_packages().clients, false});
    EXPECT_EQ(root.sent()[0], "ClientHeader SetDownloadState false true");
    EXPECT_EQ(root.model.client_map.size(), 3u);

    // With no packages and no clients, the flag turns false and only the default key remains in
    // the list.
    root.run(SetAutos{});
    root.run(ClientsDownloaded{{}, false});
    EXPECT_EQ(root.sent(),
              (Lines{"ClientHeader SetBusy false", "ClientHeader SetDownloadState false false",
                     "ClientSelection SetClients [-1:Default client:0]"}));
    EXPECT_TRUE(root.model.clients.empty());
}

// A download that failed after its port opened ends the header's busy state and keeps the
// packages and both lists of the last good one.
TEST_F(RootUpdate, DownloadFailedKeepsThePackagesAndTheLists) {
    auto packages = test::default_auto_packages();
    packages[1].package.package[0].auto_.code = "0";  // the single-memory auto test
    packages[1].package.package[0].auto_.name = "";
    root.run(SetAutos{packages});
    root.run(ClientsDownloaded{tester_sim::default_packages().clients, true});
    root.sent();
    // Snapshots of the packages and clients as text, compared after the failure.
    const auto autos = test::codes(root.model.auto_packages);
    const auto clients = test::codes(root.model.clients);
    ASSERT_EQ(root.model.client_map.size(), 3u);

    // Only the download state changes: false for the download, true kept for the single-memory
    // flag from the stored packages. No box is shown.
    root.run(DownloadFailed{});
    EXPECT_EQ(root.sent(), Lines{"ClientHeader SetDownloadState false true"});
    EXPECT_EQ(test::codes(root.model.auto_packages), autos);
    EXPECT_EQ(test::codes(root.model.clients), clients);
    EXPECT_EQ(root.model.client_map.size(), 3u);
    EXPECT_TRUE(root.effects.warning_box.texts().empty());
}

// The client header answers the end of a download with FocusClients when the download hid
// DOWNLOAD while it had the focus (its view step knows): the root hands that to the client list,
// which has its new clients by then, or keeps its last ones after a failed download.
TEST_F(RootUpdate, TheFocusAfterADownloadGoesToTheClientListAfterItsClients) {
    const auto header_answers = [&] {
        root.run(
            to_app_msg(headers::ClientHeaderOutput{headers::client_header::out::FocusClients{}}));
    };
    root.run(SetAutos{test::default_auto_packages()});
    root.run(ClientsDownloaded{tester_sim::default_packages().clients, true});
    // The header's answer arrives after the lists were sent, so FocusFirstClient is the last line
    // and the client list already holds the new clients.
    header_answers();
    EXPECT_EQ(root.sent(),
              (Lines{"ClientHeader SetBusy false", "ClientHeader SetDownloadState true false",
                     "ClientSelection SetClients [-1:Default client:0, 1:1 - Elektro Nord:2, "
                     "2:2 - Werkstatt Süd:1]",
                     "ClientSelection FocusFirstClient"}));

    // After the failure the focus still reaches the client list, which keeps its three keys.
    root.run(DownloadFailed{});
    header_answers();
    EXPECT_EQ(root.sent(), (Lines{"ClientHeader SetDownloadState false false",
                                  "ClientSelection FocusFirstClient"}));
    EXPECT_EQ(root.model.client_map.size(), 3u);
}

TEST_F(RootUpdate, SelectClientShowsThatClientsAutoTests) {
    downloaded();
    // Client 1's two machines, M-100 and M-101, are why the main screen below gets auto tests 1
    // and 2 with those machine codes.
    auto machines = root.model.client_map.at({1, "1 - Elektro Nord"});
    root.run(SelectClient{"1 - Elektro Nord", machines});
    // The lines after "Self ShowClient true" come from running that self message: the main
    // screen's auto tests, then the header's retranslation and end of its busy state.
    EXPECT_EQ(root.sent(),
              (Lines{"MainScreenHeader SetClientName 1 - Elektro Nord", "Self ShowClient true",
                     "MainScreen SetAutos [1@M-100 2@M-101]", "MainScreenHeader Retranslate",
                     "MainScreenHeader SetBusy false"}));
    EXPECT_EQ(root.model.selected_client, (selection::ClientKey{1, "1 - Elektro Nord"}));
    EXPECT_TRUE(root.model.main_screen_shown);

    // Hiding the main screen only changes the model; nothing is sent.
    root.run(ShowClient{false});
    EXPECT_FALSE(root.model.main_screen_shown);
    EXPECT_EQ(root.sent(), Lines{});
}

TEST_F(RootUpdate, SelectClientOfAnUnknownLabelBecomesTheDefaultKey) {
    downloaded();
    root.run(SelectClient{"77 - Nobody", std::nullopt});
    // An unknown label becomes the key -1 with the label as given.
    EXPECT_EQ(root.model.selected_client, (selection::ClientKey{-1, "77 - Nobody"}));
    // No machine list: the auto tests of no known machine, without machines (none here).
    EXPECT_EQ(root.sent(),
              (Lines{"MainScreenHeader SetClientName 77 - Nobody", "Self ShowClient true",
                     "MainScreen SetAutos []", "MainScreenHeader Retranslate",
                     "MainScreenHeader SetBusy false"}));
    EXPECT_TRUE(root.model.main_screen_shown);
}

TEST_F(RootUpdate, EmptyMachineListShowsTheAutoTestsOfNoKnownMachine) {
    auto packages = test::default_auto_packages();
    // The first package's first auto test has no machine code and the second's names a machine no
    // client has, so these two are the auto tests of no known machine.
    packages[0].package.package[0].auto_.device_code = "";       // no machine code
    packages[1].package.package[0].auto_.device_code = "M-999";  // no client's machine
    root.run(SetAutos{packages});
    root.run(ClientsDownloaded{tester_sim::default_packages().clients, true});
    root.sent();
    root.run(SelectClient{"Default client", std::vector<models::clients::Device>{}});
    // Index 2 is the main screen's line, after SetClientName and "Self ShowClient true"; both auto
    // tests appear without a machine suffix.
    EXPECT_EQ(root.sent()[2], "MainScreen SetAutos [1 2]");
}

TEST_F(RootUpdate, SetClientDevicesOfAnUnknownLabelSelectsNothing) {
    downloaded();
    // SetClientDevices selects only a label the map knows; with nothing selected, ShowClient true
    // below sends nothing and the main screen stays hidden.
    root.run(SetClientDevices{"77 - Nobody", std::nullopt});
    EXPECT_EQ(root.model.selected_client, std::nullopt);
    root.run(ShowClient{true});
    EXPECT_EQ(root.sent(), Lines{});
    EXPECT_FALSE(root.model.main_screen_shown);

    // A known label selects its key, number and label taken from the map.
    root.run(SetClientDevices{"2 - Werkstatt Süd", std::nullopt});
    EXPECT_EQ(root.model.selected_client, (selection::ClientKey{2, "2 - Werkstatt Süd"}));
}

TEST_F(RootUpdate, ALanguageSwitchRenamesTheDefaultClientEverywhere) {
    downloaded();
    root.run(SelectClient{"Default client", std::nullopt});
    root.sent();
    lang::set_translations_for_testing(
        {{"DEFAULT_CLIENT", "Standardkunde"}, {"APPLICATION_TITLE", "Exporter"}});
    // The default client's label is read from DEFAULT_CLIENT when titles are refreshed, so the
    // list, the selected key and, while the default client is selected, the header's name follow
    // the new translation.
    root.run(RefreshTitles{lang::Language::GER});
    EXPECT_EQ(root.sent(),
              (Lines{"MainScreenHeader Activate GER", "ClientHeader Activate GER",
                     "ClientSelection SetClients [-1:Standardkunde:0, 1:1 - Elektro Nord:2, "
                     "2:2 - Werkstatt Süd:1]",
                     "MainScreenHeader SetClientName Standardkunde"}));
    EXPECT_EQ(root.model.selected_client, (selection::ClientKey{-1, "Standardkunde"}));
    EXPECT_EQ(root.model.client_map.size(), 3u);
    // Another client selected, and no new name: only the list follows, once.
    root.run(SelectClient{"1 - Elektro Nord", std::nullopt});
    root.sent();
    root.run(RefreshTitles{lang::Language::GER});
    // The translation is the same as at the last refresh, so no SetClients is sent.
    EXPECT_EQ(root.sent(), (Lines{"MainScreenHeader Activate GER", "ClientHeader Activate GER"}));
    lang::set_translations_for_testing(
        {{"DEFAULT_CLIENT", "Výchozí zákazník"}, {"APPLICATION_TITLE", "Exporter"}});
    // A new translation renames the default client in the list, but the header keeps its name,
    // since client 1 is selected.
    root.run(RefreshTitles{lang::Language::CZE});
    EXPECT_EQ(root.sent(),
              (Lines{"MainScreenHeader Activate CZE", "ClientHeader Activate CZE",
                     "ClientSelection SetClients [-1:Výchozí zákazník:0, 1:1 - Elektro Nord:2, "
                     "2:2 - Werkstatt Süd:1]"}));
    EXPECT_EQ(root.model.selected_client, (selection::ClientKey{1, "1 - Elektro Nord"}));
}

TEST_F(RootUpdate, PortsTitlesThemeAndPassedOnMessages) {
    root.run(PortsFound{{TESTER}});
    EXPECT_EQ(root.sent(), (Lines{"ClientHeader SetSerialPorts [TVK-310 - 31000042|COM3]",
                                  "ClientHeader RefreshBusy"}));
    EXPECT_EQ(root.model.ports, (std::vector<state::QzSerialInfo>{TESTER}));
    // An unchanged list is still passed on: the expected lines below hold SetSerialPorts and
    // RefreshBusy for it.
    root.run(PortsFound{{TESTER}});              // the same list again
    root.run(PortsFound{{}, {"COM3", "COM7"}});  // the header names the busy ports
    root.run(ScanPorts{});
    root.run(RefreshTitles{lang::Language::GER});
    root.run(ThemeChanged{true});
    root.run(ToMainScreen{menus::main_screen::Search{"M-1"}});
    EXPECT_EQ(
        root.sent(),
        (Lines{"ClientHeader SetSerialPorts [TVK-310 - 31000042|COM3]", "ClientHeader RefreshBusy",
               "ClientHeader SetSerialPorts [] busy COM3 busy COM7", "ClientHeader RefreshBusy",
               "Worker ScanPorts", "MainScreenHeader Activate GER", "ClientHeader Activate GER",
               "ClientHeader SetDarkMode true", "MainScreenHeader SetDarkMode true",
               "MainScreen Search M-1"}));
    // The title is the translation of APPLICATION_TITLE at the time of the refresh.
    EXPECT_EQ(root.model.title, lang::tr("APPLICATION_TITLE"));
    EXPECT_EQ(root.model.title.rfind("Exporter", 0), 0u);
    EXPECT_EQ(root.model.theme_icon, "");
    root.run(SerialPortChanged{std::nullopt});
    EXPECT_EQ(root.model.selected_port, std::nullopt);
    // Quit is the message whose update returns false.
    EXPECT_FALSE(root.run(Quit{}));
}

TEST_F(RootUpdate, RequestExportStoresVerboseAndLooksTheClientUp) {
    downloaded();
    models::autos::AutoWrapper other{root.model.auto_packages[2].package.package[0].auto_,
                                     std::nullopt};
    // No client selected: the export logs an error and sends nothing. RequestExport carries the
    // auto test, then verbose, then csv.
    root.run(RequestExport{other, false, true});
    EXPECT_FALSE(root.model.verbose);
    EXPECT_EQ(log->messages("tvk310_exporter", spdlog::level::err), Lines{"Client not selected"});
    EXPECT_EQ(root.sent(), Lines{});

    root.run(SelectClient{"1 - Elektro Nord", std::nullopt});
    root.sent();
    root.run(SetSelectedAuto{other});
    // With a client selected and csv true, the root sends itself ExportCsv and stores verbose.
    root.run(RequestExport{other, true, true});
    EXPECT_TRUE(root.model.verbose);
    EXPECT_EQ(root.sent(), Lines{"Self ExportCsv"});

    log->clear();
    // A key the downloaded list lacks makes the lookup fail with "Client not found".
    root.model.selected_client = selection::ClientKey{5, "5 - Gone"};
    root.run(RequestExport{other, true, false});
    EXPECT_EQ(log->messages("tvk310_exporter", spdlog::level::err), Lines{"Client not found"});
}

TEST_F(RootUpdate, RequestExportForAPdfOpensTheReportSettingsWithTheClientLookedUp) {
    downloaded();
    const auto& first = root.model.auto_packages[0].package.package[0].auto_;
    models::autos::AutoWrapper test{first, std::nullopt};
    root.run(RequestExport{test, false, false});
    EXPECT_EQ(root.sent(), Lines{}) << "no client selected: no window";
    // No client, no report settings window, so no export callback was kept.
    EXPECT_FALSE(root.export_pdf);

    root.run(SelectClient{"1 - Elektro Nord", std::nullopt});
    root.sent();
    root.run(RequestExport{test, false, false});
    // A copy: a reference into the temporary pair would dangle after this line.
    const auto nord =
        selection::parse_clients(tester_sim::default_packages().clients).first.front();
    EXPECT_EQ(root.sent(),
              Lines{fmt::format("ReportSettings {} for 1|Elektro Nord|{} machines, verbose false",
                                first.code, nord.device.size())});
    EXPECT_FALSE(root.model.verbose);
    // The harness kept the clock the root passed; it must be the recorded effects' clock so that
    // the form's date is controlled by the test.
    EXPECT_EQ(root.report_clock, &root.effects.clock) << "the form is dated by the effects' clock";
    ASSERT_TRUE(root.export_pdf);
    // Calling the kept callback returns true and queues ExportPdf to the root, as the window's
    // SAVE_TO_PDF would.
    ASSERT_TRUE(root.export_pdf());
    EXPECT_EQ(root.sent(), Lines{"Self ExportPdf"}) << "SAVE_TO_PDF asks the root for the PDF";

    // A client read from a file: its label names it, without machines.
    root.model.clients.clear();
    root.model.selected_client = selection::ClientKey{12, "12 - Acme"};
    root.run(RequestExport{test, true, false});
    EXPECT_EQ(
        root.sent(),
        Lines{fmt::format("ReportSettings {} for 12|Acme|0 machines, verbose true", first.code)});
}

// to_app_msg turns each screen's output into a root message. Most keep their payload; some are
// wrapped as a message for another screen (ToMainScreen, ToClientSelection).
TEST(RootOutputs, EachScreensOutputBecomesTheRootsMessage) {
    namespace ms = menus::main_screen::out;
    namespace mh = headers::main_screen_header::out;
    namespace cs = menus::client_selection::out;
    namespace ch = headers::client_header::out;
    models::autos::AutoWrapper test{test::default_auto_packages()[0].package.package[0].auto_,
                                    std::nullopt};
    const state::QzSerialInfo port = TESTER;
    const std::vector<models::clients::Device> machines(2);
    report::ClientPreferences prefs;
    prefs.client = "Acme";

    EXPECT_EQ(
        std::get<SetSelectedAuto>(to_app_msg(menus::MainScreenOutput{ms::SetSelectedAuto{test}}))
            .auto_.auto_.code,
        test.auto_.code);
    const auto request = std::get<RequestExport>(
        to_app_msg(menus::MainScreenOutput{ms::RequestExport{test, false, true}}));
    EXPECT_EQ(request.auto_.auto_.code, test.auto_.code);
    EXPECT_FALSE(request.verbose);
    EXPECT_TRUE(request.csv);

    const auto search = to_app_msg(headers::MainScreenHeaderOutput{mh::Search{"x"}});
    EXPECT_EQ(std::get<menus::main_screen::Search>(std::get<ToMainScreen>(search).msg).text, "x");
    // All four verbose/csv combinations must reach the main screen's CreateReport unchanged.
    for (const bool verbose : {false, true}) {
        for (const bool csv : {false, true}) {
            const auto report =
                to_app_msg(headers::MainScreenHeaderOutput{mh::CreateReport{verbose, csv}});
            const auto create =
                std::get<menus::main_screen::CreateReport>(std::get<ToMainScreen>(report).msg);
            EXPECT_EQ(create.verbose, verbose);
            EXPECT_EQ(create.csv, csv);
        }
    }
    EXPECT_TRUE(
        std::get<ShowClient>(to_app_msg(headers::MainScreenHeaderOutput{mh::ShowClient{true}}))
            .show);
    EXPECT_FALSE(
        std::get<ShowClient>(to_app_msg(headers::MainScreenHeaderOutput{mh::ShowClient{false}}))
            .show);
    EXPECT_TRUE(
        std::get<ThemeChanged>(to_app_msg(headers::MainScreenHeaderOutput{mh::ThemeChanged{true}}))
            .dark);
    EXPECT_TRUE(std::holds_alternative<SaveClientDialog>(
        to_app_msg(headers::MainScreenHeaderOutput{mh::SaveClientDialog{}})));

    const auto devices = std::get<SetClientDevices>(
        to_app_msg(menus::ClientSelectionOutput{cs::SetClientDevices{"1 - A", machines}}));
    EXPECT_EQ(devices.label, "1 - A");
    EXPECT_EQ(devices.devices->size(), 2u);
    const auto select = std::get<SelectClient>(
        to_app_msg(menus::ClientSelectionOutput{cs::SelectClient{"2 - B", std::nullopt}}));
    EXPECT_EQ(select.label, "2 - B");
    EXPECT_FALSE(select.devices);
    EXPECT_TRUE(std::holds_alternative<OpenClientDialog>(
        to_app_msg(menus::ClientSelectionOutput{cs::OpenClientDialog{}})));

    EXPECT_TRUE(std::holds_alternative<DownloadClients>(
        to_app_msg(headers::ClientHeaderOutput{ch::DownloadClients{}})));
    EXPECT_TRUE(std::holds_alternative<ScanPorts>(
        to_app_msg(headers::ClientHeaderOutput{ch::ScanPorts{}})));
    EXPECT_EQ(std::get<SerialPortChanged>(
                  to_app_msg(headers::ClientHeaderOutput{ch::SerialPortChanged{port}}))
                  .serial,
              port);
    // A SerialPortChanged without a port becomes one with an empty serial.
    EXPECT_FALSE(std::get<SerialPortChanged>(
                     to_app_msg(headers::ClientHeaderOutput{ch::SerialPortChanged{}}))
                     .serial);
    EXPECT_EQ(std::get<RefreshTitles>(
                  to_app_msg(headers::ClientHeaderOutput{ch::RefreshTitles{lang::Language::CZE}}))
                  .language,
              lang::Language::CZE);
    // The header's request to retranslate the client list reaches the list as its Refresh message.
    EXPECT_TRUE(std::holds_alternative<menus::client_selection::Refresh>(
        std::get<ToClientSelection>(
            to_app_msg(headers::ClientHeaderOutput{ch::RetranslateClientSelection{}}))
            .msg));
    EXPECT_TRUE(std::holds_alternative<menus::client_selection::FocusFirstClient>(
        std::get<ToClientSelection>(to_app_msg(headers::ClientHeaderOutput{ch::FocusClients{}}))
            .msg));
    EXPECT_FALSE(
        std::get<ThemeChanged>(to_app_msg(headers::ClientHeaderOutput{ch::ThemeChanged{false}}))
            .dark);
    EXPECT_EQ(std::get<ExportClientPreferences>(
                  to_app_msg(headers::ClientHeaderOutput{ch::ExportClientPreferences{prefs}}))
                  .preferences.client,
              "Acme");
}

TEST_F(RootUpdate, ExportClientLookup) {
    using models::clients::Client;
    struct Case {
        std::optional<selection::ClientKey> key;
        bool downloaded;
        std::string code, name;  // "!" marks a failure
    };
    // Without downloaded clients, the label is split at " - ": "12 - Acme - West" still gives code
    // 12 and name Acme, while a label without a number ("Acme", key 0) gives an empty code and the
    // default client's name. With the downloaded list, key 12 fails as NotFound even though its
    // label would parse, and no key fails as NotSelected.
    const std::vector<Case> cases = {
        {selection::ClientKey{12, "12 - Acme"}, false, "12", "Acme"},
        {selection::ClientKey{12, "12 - Acme - West"}, false, "12", "Acme"},
        {selection::ClientKey{0, "Acme"}, false, "", "Default client"},
        {selection::ClientKey{-1, "Default client"}, true, "", "Default client"},
        {selection::ClientKey{1, "1 - Elektro Nord"}, true, "1", "Elektro Nord"},
        {selection::ClientKey{12, "12 - Acme"}, true, "!", "not found"},
        {std::nullopt, true, "!", "not selected"},
    };
    const auto clients = selection::parse_clients(tester_sim::default_packages().clients).first;
    for (const auto& c : cases) {
        auto found = export_client(c.key, c.downloaded ? clients : selection::ClientList{});
        // Names the failing key in the test output.
        SCOPED_TRACE(debug_client_key(c.key));
        if (c.code == "!") {
            ASSERT_FALSE(found);
            EXPECT_EQ(found.error(), c.name == "not found" ? ClientLookupFailure::NotFound
                                                           : ClientLookupFailure::NotSelected);
        } else {
            ASSERT_TRUE(found);
            EXPECT_EQ(found->code, c.code);
            EXPECT_EQ(found->name, c.name);
        }
    }
}

TEST_F(RootUpdate, ExportsWithoutASelectedAutoTestOpenNothing) {
    // Neither export opens a file chooser while no auto test is selected, and nothing is sent.
    root.run(ExportPdf{});
    root.run(ExportCsv{});
    EXPECT_TRUE(root.effects.file_chooser.requests.empty());
    EXPECT_EQ(root.sent(), Lines{});
}

// The save dialog's name uses the local time: a zone one hour east of UTC.
TEST_F(RootUpdate, SaveClientDialogSuggestsLabelAndLocalTimeStamp) {
    const char* old_tz = std::getenv("TZ");
    const std::string kept = old_tz ? old_tz : "";
    ::setenv("TZ", "CET-1", 1);
    ::tzset();
    root.effects.clock.set_seconds(1709626022);  // 2024-03-05 08:07:02 UTC

    // With no selected client: an error is logged and no dialog is opened.
    root.run(SaveClientDialog{});
    EXPECT_EQ(log->messages("tvk310_exporter", spdlog::level::err),
              Lines{"Tried saving a non-selected client!"});
    EXPECT_TRUE(root.effects.file_chooser.requests.empty());

    root.model.selected_client = selection::ClientKey{12, "12 - Acme"};
    root.run(SaveClientDialog{});
    // TZ is restored before any ASSERT, which would leave the test early with the zone still
    // changed.
    if (old_tz)
        ::setenv("TZ", kept.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
    ASSERT_EQ(root.effects.file_chooser.requests.size(), 1u);
    // A save dialog with a "*.client" pattern, no folder, and the label, then the local date and
    // time with dots: 08:07:02 UTC plus one hour gives "09.07.02".
    platform::ChooserRequest expected{ChooserAction::Save,
                                      "",
                                      {{"Client", {}, {"*.client"}}},
                                      "12 - Acme_2024.03.05_09.07.02",
                                      platform::FileKind::Client};
    EXPECT_EQ(root.effects.file_chooser.requests[0], expected);

    // The answer: the chosen path back to the root as it stands.
    root.effects.file_chooser.accept("/somewhere/site.client");
    // The accepted path reaches the root unchanged, without the extension added; SaveClientTo
    // handles that.
    EXPECT_EQ(root.sent(), Lines{"Self SaveClientTo /somewhere/site.client"});
}

TEST_F(RootUpdate, CommonStepsOfEveryHandler) {
    root.model.selected_client = selection::ClientKey{12, "12 - Acme"};
    auto& chooser = root.effects.file_chooser;
    // Four dialogs are opened so that each of the four answers below has a request to answer.
    for (int i = 0; i < 4; ++i) root.run(SaveClientDialog{});
    chooser.cancel();
    chooser.answer({ChooserResponse::Cancel, platform::ChosenFile{"file:///a", fs::path("/a")}});
    // Either nothing was logged or at least nothing at info level: a cancel, even one carrying a
    // file, is not reported as a choice.
    EXPECT_TRUE(log->events().empty() ||
                log->messages("tvk310_exporter", spdlog::level::info).empty());
    chooser.answer({ChooserResponse::Accept, std::nullopt});
    // An accept without a file is logged as an error with "None" and shows no box.
    EXPECT_EQ(log->messages("tvk310_exporter", spdlog::level::err), Lines{"File not found: None"});
    chooser.answer({ChooserResponse::Accept, platform::ChosenFile{"sftp://host/x", std::nullopt}});
    // A chosen location with no local path shows "No such path" and logs the URI that was chosen;
    // nothing is sent to the root.
    EXPECT_EQ(box_texts(), Lines{"No such path"});
    EXPECT_EQ(log->messages("tvk310_exporter", spdlog::level::info),
              Lines{"File chosen: \"sftp://host/x\""});
    EXPECT_EQ(root.sent(), Lines{});
}

class RootFiles : public RootUpdate {
  protected:
    // Each test gets its own temporary folder from test::TempDir.
    fs::path dir() const { return tmp.path(); }
    test::TempDir tmp;
};

// Every file below `folder` with its content, and every folder.
std::map<fs::path, std::string> files_below(const fs::path& folder) {
    std::map<fs::path, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const fs::path name = fs::relative(entry.path(), folder);
        // Folders are marked "<folder>" so that an added empty folder also changes the map;
        // value() throws if a file cannot be read.
        found[name] = entry.is_directory() ? "<folder>" : platform::read_file(entry.path()).value();
    }
    return found;
}

// The update step touches files only through the effects: every message but SaveClientTo, with
// the dialogs it opens left unanswered, leaves the data folder and the folder the dialogs would
// point into as they were, and SaveClientTo writes its one file through them.
class RootWorld : public RootFiles {
  protected:
    // REPORT_FORM is process-wide and set in the test, so it is reset after each one.
    void TearDown() override { report::REPORT_FORM().set(std::nullopt); }
};

TEST_F(RootWorld, OnlySaveClientToWritesAFile) {
    const fs::path data = state::APP_DATA_DIR();
    // The data folder was fixed by SetUpTestSuite before any test, so it is the suite's folder.
    ASSERT_EQ(data, test::process_data_folder().app_dir());
    // A file already present makes the comparison cover existing content too, not only new files.
    platform::write_file(data / "config.toml", "kept").value();
    const auto before = files_below(data);
    const auto around = files_below(dir());

    downloaded();
    const auto nord = root.model.client_map.at({1, "1 - Elektro Nord"});
    const models::autos::AutoWrapper test{root.model.auto_packages[0].package.package[0].auto_,
                                          std::nullopt};
    // A stored report form for this auto test's key, reset again in TearDown.
    report::REPORT_FORM().set(std::pair{report::form_key(test.auto_), report::ReportForm{}});
    const std::vector<AppMsg> messages = {
        SetAutos{test::default_auto_packages()},
        ClientsDownloaded{tester_sim::default_packages().clients, true},
        PortsFound{{TESTER}},
        SerialPortChanged{TESTER},
        DownloadClients{},
        ScanPorts{},
        SetClientDevices{"1 - Elektro Nord", nord},
        SelectClient{"1 - Elektro Nord", nord},
        SetSelectedAuto{test},
        RequestExport{test, true, false},
        RequestExport{test, false, true},
        ExportPdf{},
        ExportCsv{},
        SaveClientDialog{},
        OpenClientDialog{},
        ExportClientPreferences{report::ClientPreferences{"Client", "Rep.", std::nullopt}},
        ShowClient{true},
        ShowClient{false},
        ToMainScreen{menus::main_screen::Search{"M-1"}},
        ToClientSelection{menus::client_selection::Search{"Nord"}},
        ToMainScreenHeader{headers::main_screen_header::Retranslate{}},
        ToClientHeader{headers::client_header::RefreshBusy{}},
        RefreshTitles{lang::Language::GER},
        ThemeChanged{true},
        DownloadFailed{},
        ClientFileOpened{"1 - Elektro Nord", nord},
        Quit{},
    };
    // Variant indices of the messages run, so the test can prove every kind of message was used.
    std::set<std::size_t> kinds;
    for (const AppMsg& msg : messages) {
        kinds.insert(msg.index());
        root.run(msg);
    }
    // Every message of the root but SaveClientTo ran.
    EXPECT_EQ(kinds.size(), std::variant_size_v<AppMsg> - 1);
    EXPECT_FALSE(kinds.contains(AppMsg(SaveClientTo{}).index()));
    EXPECT_EQ(root.effects.file_chooser.pending(), 6u) << "each dialog opened, none answered";
    EXPECT_EQ(files_below(data), before);
    EXPECT_EQ(files_below(dir()), around);

    EXPECT_TRUE(root.effects.files.take_written().empty());

    // The one message that writes does show in the comparison, and in the recorder.
    root.run(SaveClientTo{data / "site"});
    // The recorder shows the single write, with ".client" appended to the given name.
    EXPECT_EQ(root.effects.files.take_written(), std::vector<fs::path>{data / "site.client"});
    EXPECT_NE(files_below(data), before);
    EXPECT_TRUE(fs::exists(data / "site.client"));
    // The data folder is shared by the suite, so the written file is removed.
    fs::remove(data / "site.client");
}

TEST_F(RootFiles, SaveClientToWritesTheSelectedClient) {
    downloaded();
    // The saved file takes its tester from SELECTED_SERIAL.
    state::SELECTED_SERIAL().set(TESTER);
    root.run(SelectClient{"2 - Werkstatt Süd", root.model.client_map.at({2, "2 - Werkstatt Süd"})});
    root.run(SaveClientTo{dir() / "site"});
    auto text = platform::read_file(dir() / "site.client");
    ASSERT_TRUE(text) << text.error();
    auto loaded = open_save::read_client_text(*text).value();
    EXPECT_EQ(loaded.client, "2 - Werkstatt Süd");
    EXPECT_EQ(loaded.tester->name, TESTER.name);
    // Werkstatt Süd's one machine is M-200, so its only auto test is 3.
    EXPECT_EQ(test::codes(loaded.autos), "[3@M-200]");
    EXPECT_EQ(loaded.machines->size(), 1u);

    // The name already ends with the extension: the same file is replaced.
    root.run(SaveClientTo{dir() / "site.client"});
    EXPECT_FALSE(fs::exists(dir() / "site.client.client"));
    EXPECT_EQ(box_texts(), Lines{});
}

TEST_F(RootFiles, SaveClientToWithoutAMachineListSavesTheAutoTestsOfNoKnownMachine) {
    auto packages = test::default_auto_packages();
    // This auto test names a machine no client has and is the only one of no known machine.
    packages[0].package.package[0].auto_.device_code = "M-999";
    root.run(SetAutos{packages});
    root.run(ClientsDownloaded{tester_sim::default_packages().clients, true});
    // A label no download knows, with no machine list, like a client opened from a file.
    root.run(SelectClient{"9 - From a file", std::nullopt});  // as after opening a file
    root.run(SaveClientTo{dir() / "site"});
    auto loaded = open_save::read_client_text(platform::read_file(dir() / "site.client").value());
    ASSERT_TRUE(loaded);
    // Only the auto test of no known machine is saved, with an empty machine list.
    EXPECT_EQ(test::codes(loaded->autos), "[1]");
    EXPECT_EQ(loaded->machines, std::vector<models::clients::Device>{});

    // Without a selected client nothing is written.
    root.model.selected_client.reset();
    root.run(SaveClientTo{dir() / "other"});
    EXPECT_FALSE(fs::exists(dir() / "other.client"));
    EXPECT_EQ(log->messages("tvk310_exporter", spdlog::level::debug).back(),
              "Either client isn't selected or devices don't exist.");
}

TEST_F(RootFiles, FailedSaveIsShownAndKeepsTheOldFile) {
    downloaded();
    root.run(SelectClient{"1 - Elektro Nord", std::nullopt});
    // Folders that do not exist make the write fail; the box starts with the translated "Error"
    // and a newline, and one error is logged.
    root.run(SaveClientTo{dir() / "no" / "such" / "site"});
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_EQ(box_texts()[0].rfind("Error\n", 0), 0u) << box_texts()[0];
    ASSERT_EQ(log->messages("tvk310_exporter", spdlog::level::err).size(), 1u);
    EXPECT_EQ(log->messages("tvk310_exporter", spdlog::level::err)[0].rfind(
                  "Failed to save the client: ", 0),
              0u);
    // The lock was free again when the box came.
    EXPECT_TRUE(state::SELECTED_SERIAL().get() == std::nullopt);
    EXPECT_EQ(root.model.selected_client, (selection::ClientKey{1, "1 - Elektro Nord"}));
    // The failure leaves the selection and the packages as they were.
    EXPECT_EQ(root.model.auto_packages.size(), 3u);
}

TEST_F(RootFiles, OpenDialogChecksTheExtensionExactly) {
    const std::string file = open_save::client_file_text("12 - Acme", "TVK-310 - 1", {}, {});
    for (const char* name :
         {"data", ".client", "archive.tar.client", "data.CLIENT", "data.", "{}.txt"})
        ASSERT_TRUE(platform::write_file(dir() / name, file));
    std::vector<Lines> sent;
    for (const char* name :
         {"data.CLIENT", "data.", "{}.txt", "data", ".client", "archive.tar.client"}) {
        root.run(OpenClientDialog{});
        root.effects.file_chooser.accept(dir() / name);
        sent.push_back(root.sent());
    }
    // The open dialog filters by the extension "client", not by a pattern, and suggests no name.
    EXPECT_EQ(root.effects.file_chooser.requests[0],
              (platform::ChooserRequest{ChooserAction::Open,
                                        "",
                                        {{"Client", {"client"}, {}}},
                                        std::nullopt,
                                        platform::FileKind::Client}));
    // The refused file named below the first line, with the extension it should have.
    EXPECT_EQ(box_texts(), (Lines{"Wrong file type\ndata.CLIENT should end in .client",
                                  "Wrong file type\ndata. should end in .client",
                                  "Wrong file type\n{}.txt should end in .client"}));
    // No auto tests: one package with an empty list, not an empty list of packages.
    const Lines loaded = {"Self SetAutos [0x0]", "Self ClientFileOpened 12 - Acme 0 machines",
                          "Self SelectClient 12 - Acme 0 machines"};
    EXPECT_EQ(sent, (std::vector<Lines>{{}, {}, {}, loaded, loaded, loaded}));
    // The file's tester becomes the selected serial, without a port.
    EXPECT_EQ(state::SELECTED_SERIAL().get(), (state::QzSerialInfo{"TVK-310 - 1", ""}));
}

TEST_F(RootFiles, OpenedFileReplacesTheTesterAndShowsItsAutoTests) {
    downloaded();
    std::vector<models::autos::AutoWrapper> autos;
    for (const auto& p : root.model.auto_packages)
        autos.push_back({p.package.package[0].auto_, std::nullopt});
    // Without the tester line: line 2 is the array's "[".
    std::string text = open_save::client_file_text("1 - Elektro Nord", "", autos, {});
    // Erasing one newline of the blank pair drops the tester line, so the file names no tester.
    text.erase(text.find("\n\n"), 1);
    ASSERT_TRUE(platform::write_file(dir() / "a.client", text));
    state::SELECTED_SERIAL().set(TESTER);
    root.run(OpenClientDialog{});
    root.effects.file_chooser.accept(dir() / "a.client");
    root.pump();
    EXPECT_EQ(state::SELECTED_SERIAL().get(), std::nullopt) << "the file names no tester";
    // The file's machine list is empty: the auto tests of no known machine are shown, and the
    // file's client list knows no machine.
    EXPECT_EQ(root.sent(),
              (Lines{"Self SetAutos [0x3]", "ClientHeader SetBusy false",
                     "Self ClientFileOpened 1 - Elektro Nord 0 machines",
                     "ClientSelection SetClients [-1:1 - Elektro Nord:0, -1:Default client:0]",
                     "Self SelectClient 1 - Elektro Nord 0 machines",
                     "MainScreenHeader SetClientName 1 - Elektro Nord", "Self ShowClient true",
                     "MainScreen SetAutos [1 2 3]", "MainScreenHeader Retranslate",
                     "MainScreenHeader SetBusy false"}));
    EXPECT_EQ(root.model.selected_client, (selection::ClientKey{-1, "1 - Elektro Nord"}));
}

// Download, BACK, LOAD of a saved client, BACK: the list offers what the file holds, and every
// client offered shows its auto tests and saves them, none an empty list it did not show.
TEST_F(RootFiles, LoadAfterADownloadReplacesTheClientsAsADownloadDoes) {
    downloaded();
    state::SELECTED_SERIAL().set(TESTER);
    // A double click in the list: SetClientDevices, then SelectClient; what the main page shows.
    auto open = [&](const std::string& label, const std::vector<models::clients::Device>& m) {
        root.run(SetClientDevices{label, m});
        root.run(SelectClient{label, m});
        std::string shown = "<nothing>";
        for (const auto& line : root.sent())
            if (line.starts_with("MainScreen SetAutos ")) shown = line.substr(20);
        return shown;
    };
    // Saves the selected client under the given name and reads back the codes of the saved auto
    // tests, or says why it could not.
    auto saved_autos = [&](const char* name) {
        root.run(SaveClientTo{dir() / name});
        auto text = platform::read_file(dir() / (std::string(name) + ".client"));
        if (!text) return "<no file: " + text.error() + ">";
        auto loaded = open_save::read_client_text(*text);
        return loaded ? test::codes(loaded->autos) : "<unreadable>";
    };
    std::map<std::string, std::string> downloaded_shows;
    for (const auto& [key, machines] : root.model.client_map)
        downloaded_shows[key.label] = open(key.label, machines);
    ASSERT_EQ(downloaded_shows.at("1 - Elektro Nord"), "[1@M-100 2@M-101]");
    ASSERT_EQ(downloaded_shows.at("2 - Werkstatt Süd"), "[3@M-200]");
    // Reopens Werkstatt Süd so that it is the selected client when it is saved.
    open("2 - Werkstatt Süd", root.model.client_map.at({2, "2 - Werkstatt Süd"}));
    ASSERT_EQ(saved_autos("sud"), "[3@M-200]");
    root.run(ShowClient{false});  // BACK

    root.run(OpenClientDialog{});  // LOAD
    root.effects.file_chooser.accept(dir() / "sud.client");
    root.pump();
    // The saved file holds one package of one auto test and one machine, so the loaded client
    // shows 3@M-200 as the download did.
    EXPECT_EQ(root.sent(),
              (Lines{"Self SetAutos [0x1]", "ClientHeader SetBusy false",
                     "Self ClientFileOpened 2 - Werkstatt Süd 1 machines",
                     "ClientSelection SetClients [-1:2 - Werkstatt Süd:1, -1:Default client:0]",
                     "Self SelectClient 2 - Werkstatt Süd 1 machines",
                     "MainScreenHeader SetClientName 2 - Werkstatt Süd", "Self ShowClient true",
                     "MainScreen SetAutos [3@M-200]", "MainScreenHeader Retranslate",
                     "MainScreenHeader SetBusy false"}));
    // The load empties the downloaded clients, so exports look the client up from its label.
    EXPECT_TRUE(root.model.clients.empty()) << "no downloaded client stays for the export";
    root.run(ShowClient{false});  // BACK

    // Each client the list offers now, as the client list's double click opens it.
    Lines offered;
    for (const auto& [key, machines] : root.model.client_map) {
        const std::string shown = open(key.label, machines);
        const std::string saved = saved_autos("again");
        // Whatever the page shows for a client must be exactly what saving it writes.
        EXPECT_EQ(saved, shown) << key.label << ": SAVE_CLIENT writes what the page shows";
        // A client that showed auto tests after the download must not save an empty list after the
        // load.
        if (downloaded_shows.contains(key.label) && downloaded_shows[key.label] != "[]") {
            EXPECT_NE(saved, "[]") << key.label << " had auto tests before the LOAD";
        }
        offered.push_back(fmt::format("{}|{}|{}", key.number, key.label, shown));
        root.run(ShowClient{false});
    }
    // After the load, the list holds only the file's client and the default client, both with key
    // number -1.
    EXPECT_EQ(offered, (Lines{"-1|2 - Werkstatt Süd|[3@M-200]", "-1|Default client|[]"}));

    // The loaded client's report names it from its label, as after a LOAD without a download.
    open("2 - Werkstatt Süd", root.model.client_map.at({-1, "2 - Werkstatt Süd"}));
    const auto& file_auto = root.model.auto_packages.at(0).package.package.at(0).auto_;
    root.run(RequestExport{{file_auto, std::nullopt}, true, false});
    // Number 2 and the name are parsed from the label; no machines, since no downloaded client
    // remains.
    EXPECT_EQ(root.sent(), Lines{"ReportSettings 3 for 2|Werkstatt Süd|0 machines, verbose true"});
}

TEST_F(RootFiles, BrokenFileIsShownWithItsRuleAndChangesNothing) {
    downloaded();
    state::SELECTED_SERIAL().set(TESTER);
    struct Case {
        std::string content, reason;
    };
    // Each content breaks one rule of the client file; its reason is text the box must contain,
    // such as the missing "Client: " line, the missing ";_;" separator or a JSON error's position.
    const std::vector<Case> cases = {
        {"", "empty"},
        {"\xff\xfe", "UTF-8"},
        {"Customer: x\n[]\n;_;\n[]", "Client: "},
        {"Client: x\nT\n[]\n[]", ";_;"},
        {"Client: x\nT\n[\n  {\"auto\": 5}\n]\n;_;\n[]", "line 4 column 12"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(platform::write_file(dir() / "bad.client", c.content));
        root.run(OpenClientDialog{});
        root.effects.file_chooser.accept(dir() / "bad.client");
    }
    const auto texts = box_texts();
    ASSERT_EQ(texts.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The translated sentence with the file's name, then the reader's reason.
        EXPECT_EQ(texts[i].rfind("Not opened: bad.client\n", 0), 0u) << texts[i];
        EXPECT_NE(texts[i].find(cases[i].reason), std::string::npos) << texts[i];
    }
    EXPECT_EQ(log->messages("tvk310_exporter", spdlog::level::err).size(), cases.size());
    EXPECT_EQ(root.sent(), Lines{});
    // A refused file keeps the tester, the packages and sends nothing.
    EXPECT_EQ(state::SELECTED_SERIAL().get(), TESTER);
    EXPECT_EQ(root.model.auto_packages.size(), 3u);
}

// A name the box cannot show as it is: valid UTF-8 for GTK, one sentence on one line, and no
// control that turns the rest of it around.
TEST_F(RootFiles, LoadNamesARefusedFileAsTheUserCanReadIt) {
    struct Case {
        std::string name, shown;
    };
    // Each name is paired with the form the box must show: control characters as backslash
    // escapes, and bytes that are not UTF-8 replaced. Some of these names are refused for their
    // extension, the others are opened as empty files.
    const std::vector<Case> refused = {
        {"caf\xE9.txt", "caf\xEF\xBF\xBD.txt"},
        {"two\nlines.txt", "two\\nlines.txt"},
        {"tab\tesc\x1b.txt", "tab\\tesc\\u{1b}.txt"},
        {"rtl\xE2\x80\xAEtneilc.txt", "rtl\\u{202e}tneilc.txt"},
    };
    const std::vector<Case> broken = {
        {"caf\xE9.client", "caf\xEF\xBF\xBD.client"},
        {"rtl\xE2\x80\xAEtxt.client", "rtl\\u{202e}txt.client"},
    };
    for (const auto& c : refused) ASSERT_TRUE(platform::write_file(dir() / c.name, "x"));
    for (const auto& c : broken) ASSERT_TRUE(platform::write_file(dir() / c.name, ""));
    Lines expected;
    for (const auto& c : refused) {
        root.run(OpenClientDialog{});
        root.effects.file_chooser.accept(dir() / c.name);
        expected.push_back("Wrong file type\n" + c.shown + " should end in .client");
    }
    for (const auto& c : broken) {
        root.run(OpenClientDialog{});
        root.effects.file_chooser.accept(dir() / c.name);
    }
    auto texts = box_texts();
    ASSERT_EQ(texts.size(), refused.size() + broken.size());
    // Boxes for broken files come after the refused ones; only their first line is compared, since
    // the reader's reason follows it.
    for (std::size_t i = 0; i < broken.size(); ++i) {
        const std::string& text = texts[refused.size() + i];
        EXPECT_EQ(text.rfind("Not opened: " + broken[i].shown + "\n", 0), 0u) << text;
    }
    texts.resize(refused.size());
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(root.sent(), Lines{});
}

TEST_F(RootFiles, ClientPreferencesAreWrittenAsCompactJson) {
    root.run(ExportClientPreferences{{"Main St 1\nTown", "Ann", std::nullopt}});
    EXPECT_EQ(root.effects.file_chooser.requests[0],
              (platform::ChooserRequest{ChooserAction::Save,
                                        "",
                                        {{"Client preferences", {}, {"*.cprefs"}}},
                                        std::nullopt,
                                        platform::FileKind::ClientPreferences}));
    root.effects.file_chooser.accept(dir() / "prefs.cprefs");
    // Compact JSON: the newline in the address is escaped, and a missing import source is written
    // as null.
    EXPECT_EQ(platform::read_file(dir() / "prefs.cprefs").value(),
              R"({"client":"Main St 1\nTown","client_representative":"Ann","imported_from":null})");
    // A name already ending in ".cprefs" gets no second extension.
    EXPECT_FALSE(fs::exists(dir() / "prefs.cprefs.cprefs"));

    root.run(ExportClientPreferences{{"A", "B", "old.cprefs"}});
    root.effects.file_chooser.accept(dir() / "prefs.CPREFS");
    // The extension check is case-sensitive, so ".CPREFS" gets ".cprefs" appended.
    EXPECT_EQ(platform::read_file(dir() / "prefs.CPREFS.cprefs").value(),
              R"({"client":"A","client_representative":"B","imported_from":"old.cprefs"})");

    root.run(ExportClientPreferences{{"A", "B", std::nullopt}});
    // A folder that does not exist: one box starting with "Error" and one logged error.
    root.effects.file_chooser.accept(dir() / "missing" / "prefs");
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_EQ(box_texts()[0].rfind("Error\n", 0), 0u);
    const auto errors = log->messages("tvk310_exporter", spdlog::level::err);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Error occured while saving client preferences: ", 0), 0u);
}

// The root's dialogs through the chooser that the program puts in front of GTK's: LOAD opens
// where SAVE_CLIENT saved, the other kinds where nothing of theirs was chosen yet.
TEST_F(RootFiles, DialogsOpenWhereTheirKindWasLastChosen) {
    const fs::path documents = dir() / "Documents", sites = dir() / "sites";
    fs::create_directories(documents);
    fs::create_directories(sites);
    // Wraps the recorded chooser; documents is the folder for any file kind with nothing chosen
    // yet.
    platform::FolderMemory chooser(root.effects.file_chooser, [&] { return documents; });
    // Updates through a context whose chooser is the wrapper, with the other effects taken from
    // the harness.
    auto run = [&](AppMsg msg) {
        component::Context<AppModel> ctx{
            root.self.sender(),
            {},
            root.children,
            component::Effects(chooser, root.effects.shared_warning_box, root.effects.shared_opener,
                               root.effects.clock, root.effects.shared_files,
                               root.effects.language)};
        root.model.update(std::move(msg), ctx);
    };
    const auto& asked = root.effects.file_chooser.requests;
    root.model.selected_client = selection::ClientKey{12, "12 - Acme"};
    // Nothing saved yet, so the save dialog opens in documents.
    run(SaveClientDialog{});
    EXPECT_EQ(asked.back().folder, documents);
    root.effects.file_chooser.accept(sites / "site");
    // LOAD opens in the folder of the client that was just saved.
    run(OpenClientDialog{});
    EXPECT_EQ(asked.back().folder, sites);
    root.effects.file_chooser.cancel();
    // No preferences file chosen yet: documents again, even after a client was saved elsewhere.
    run(ExportClientPreferences{{"Main St 1", "Ann", std::nullopt}});
    EXPECT_EQ(asked.back().folder, documents);
    root.effects.file_chooser.cancel();
    // Only the accepted save sent anything; sent() lists the queued self message without running
    // it.
    EXPECT_EQ(root.sent(), Lines{"Self SaveClientTo " + (sites / "site").string()});
}

}  // namespace
}  // namespace tvk310_exporter::app
