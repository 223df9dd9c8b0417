// The client header's update step without a display: the scan flow, the download, language
// echoes, the theme icons and the stored preferences.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "headers/client_header.hpp"
#include "lang/lookup.hpp"
#include "menus/update_harness.hpp"
#include "report/preferences.hpp"
#include "support/capture_sink.hpp"
#include "support/data_folder.hpp"
#include "support/files.hpp"

namespace tvk310_exporter::headers {
namespace {

namespace ch = client_header;
using state::QzSerialInfo;
using Harness = test::UpdateHarness<ClientHeader>;
// Written out, not taken from log/targets.hpp: a changed target must fail here.
constexpr const char* CLIENT_HEADER_TARGET = "tvk310_exporter::headers::client_header";

const std::vector<QzSerialInfo> TWO = {{"TVK-310 - 31000042", "COM3"}, {"TVK-310 - 7", "COM9"}};

ClientHeader header(bool dark = false) {
    return ClientHeader(dark ? "light-mode-symbolic" : "dark-mode-symbolic", dark,
                        [](const component::Effects&) { return true; });
}

std::vector<std::optional<QzSerialInfo>> reported(Harness& h) {
    std::vector<std::optional<QzSerialInfo>> out;
    for (auto& m : test::only<ch::out::SerialPortChanged>(h.out.take())) out.push_back(m.port);
    return out;
}

TEST(ClientHeaderUpdate, ScanReportsTheFirstTesterAndRefillsOnlyForANewList) {
    test::ScopedCapture log;
    Harness h{header()};
    h.send(ch::SearchInstrument{});
    h.send(ch::SearchInstrument{});  // while scanning: nothing more
    EXPECT_EQ(test::only<ch::out::ScanPorts>(h.out.take()).size(), 1u);
    EXPECT_TRUE(h.model.scanning);

    h.send(ch::SetSerialPorts{TWO});
    EXPECT_FALSE(h.model.scanning);
    EXPECT_TRUE(h.model.changes.changed(ClientHeader::TESTER_LIST));
    EXPECT_EQ(h.model.selected_serial, "COM3");
    h.run_own();
    EXPECT_EQ(reported(h), (std::vector<std::optional<QzSerialInfo>>{TWO[0]}));
    // The view pass's refill makes COM3 active again, which the drop-down reports once more.
    h.send(ch::SelectSerial{"COM3"});
    h.send(ch::ResetChanges{});
    EXPECT_FALSE(h.model.changes.changed(ClientHeader::TESTER_LIST));
    EXPECT_EQ(reported(h), (std::vector<std::optional<QzSerialInfo>>{TWO[0]}));

    // The user picks the second tester; the same list again leaves the drop-down alone.
    h.send(ch::SelectSerial{"COM9"});
    EXPECT_EQ(h.model.selected_serial, "COM9");
    EXPECT_EQ(reported(h), (std::vector<std::optional<QzSerialInfo>>{TWO[1]}));
    h.send(ch::SearchInstrument{});
    h.send(ch::SetSerialPorts{TWO});
    EXPECT_FALSE(h.model.changes.changed(ClientHeader::TESTER_LIST));
    h.run_own();
    EXPECT_EQ(reported(h), (std::vector<std::optional<QzSerialInfo>>{TWO[0]}))
        << "after every scan the first tester is the chosen one";

    h.send(ch::SelectSerial{"COM77"});  // not among the testers
    EXPECT_EQ(reported(h), (std::vector<std::optional<QzSerialInfo>>{std::nullopt}));
    auto debug = log->messages(CLIENT_HEADER_TARGET, spdlog::level::debug);
    EXPECT_EQ(std::count(debug.begin(), debug.end(), "Setting the serial port to: COM3"), 2);
}

TEST(ClientHeaderUpdate, EmptyScanChoosesNoTester) {
    test::ScopedCapture log;
    Harness h{header()};
    h.send(ch::SetSerialPorts{TWO});
    h.run_own();
    h.out.take();
    h.send(ch::SetSerialPorts{{}});
    EXPECT_TRUE(h.model.changes.changed(ClientHeader::TESTER_LIST));
    EXPECT_FALSE(h.model.selected_serial);
    h.run_own();
    EXPECT_EQ(reported(h), (std::vector<std::optional<QzSerialInfo>>{std::nullopt}));
    auto debug = log->messages(CLIENT_HEADER_TARGET, spdlog::level::debug);
    EXPECT_NE(std::find(debug.begin(), debug.end(), "Setting the serial port to None"),
              debug.end());
}

TEST(ClientHeaderUpdate, DownloadOnlyWhenIdleAndTheDownloadStateEndsBusy) {
    Harness h{header()};
    h.send(ch::Download{});
    EXPECT_EQ(test::only<ch::out::DownloadClients>(h.out.take()).size(), 1u);
    EXPECT_FALSE(h.model.busy) << "the root sets busy once a port is chosen";
    h.send(ch::SetBusy{true});
    h.send(ch::Download{});
    h.send(ch::Download{});
    EXPECT_TRUE(h.out.take().empty());
    h.send(ch::RefreshBusy{});
    EXPECT_TRUE(h.model.busy);
    h.send(ch::SetDownloadState{true, false});
    EXPECT_TRUE(h.model.busy);
    h.run_own();
    EXPECT_FALSE(h.model.busy);
}

// Where the focus waited during the download only the view step knows: the end of a download
// alone asks nobody to take it; the view's FocusAfterDownload brings it back to DOWNLOAD on the
// next pass and asks, through the output, for the clients to take it.
TEST(ClientHeaderUpdate, TheFocusAfterADownloadReturnsAndIsOfferedToTheClients) {
    Harness h{header()};
    h.send(ch::SetBusy{true});
    h.send(ch::SetDownloadState{true, false});
    h.run_own();
    EXPECT_TRUE(h.model.changes.changed(ClientHeader::DOWNLOAD_ENDED));
    EXPECT_FALSE(h.model.changes.changed(ClientHeader::FOCUS_RETURNS));
    EXPECT_TRUE(h.out.take().empty());
    h.model.changes.reset();

    h.send(ch::FocusAfterDownload{});
    EXPECT_EQ(h.model.changes.bits(), ClientHeader::FOCUS_RETURNS);
    const auto sent = h.out.take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<ch::out::FocusClients>(sent[0]));
    EXPECT_TRUE(h.self.take().empty());
    EXPECT_FALSE(h.model.busy);
}

TEST(ClientHeaderUpdate, LanguageEchoesAreIgnored) {
    test::ScopedCapture log;
    Harness h{header()};
    h.send(ch::SwitchLanguage{lang::Language::ENG});  // the language shown: nothing
    EXPECT_TRUE(h.out.take().empty());
    EXPECT_TRUE(log->messages(CLIENT_HEADER_TARGET, spdlog::level::debug).empty());

    h.send(ch::SwitchLanguage{lang::Language::GER});
    auto sent = h.out.take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(std::get<ch::out::RefreshTitles>(sent[0]).language, lang::Language::GER);
    EXPECT_TRUE(std::holds_alternative<ch::out::RetranslateClientSelection>(sent[1]));
    EXPECT_EQ(lang::current_language(), lang::Language::GER);
    EXPECT_EQ(h.model.language, lang::Language::ENG) << "kept until the root answers";
    // The drop-down still shows ENG on the next pass and reports it: ignored.
    h.send(ch::SwitchLanguage{lang::Language::ENG});
    h.send(ch::Activate{lang::Language::GER});
    EXPECT_EQ(h.model.language, lang::Language::GER);
    h.send(ch::SwitchLanguage{lang::Language::GER});
    EXPECT_TRUE(h.out.take().empty());
    EXPECT_EQ(log->messages(CLIENT_HEADER_TARGET, spdlog::level::debug),
              std::vector<std::string>{"Switching language to GER!"});
    lang::set_language(lang::Language::ENG);
}

TEST(ClientHeaderUpdate, LanguageSwitchDuringADownloadKeepsItRunning) {
    Harness h{header()};
    h.send(ch::SetBusy{true});
    h.send(ch::SwitchLanguage{lang::Language::CZE});
    h.send(ch::Download{});
    h.send(ch::SearchInstrument{});
    auto sent = h.out.take();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<ch::out::RefreshTitles>(sent[0]));
    EXPECT_TRUE(std::holds_alternative<ch::out::ScanPorts>(sent[2])) << "no second download";
    EXPECT_TRUE(h.model.busy);
    lang::set_language(lang::Language::ENG);
}

TEST(ClientHeaderUpdate, ThemeIconsFollowTheStoredSettingAndTheRoot) {
    Harness dark{header(true)};
    EXPECT_EQ(dark.model.theme_icon, "light-mode-symbolic");
    EXPECT_EQ(dark.model.menu_icon, "light-menu-symbolic");
    dark.send(ch::ThemeToggled{false});
    auto told = test::only<ch::out::ThemeChanged>(dark.out.take());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_FALSE(told[0].dark);
    dark.send(ch::SetDarkMode{false});
    EXPECT_EQ(dark.model.theme_icon, "dark-mode-symbolic");
    EXPECT_EQ(dark.model.menu_icon, "dark-menu-symbolic");
    dark.send(ch::SetDarkMode{true});
    EXPECT_EQ(dark.model.menu_icon, "light-menu-symbolic");
}

TEST(ClientHeaderUpdate, PreferencesAreStoredAndExportedThroughTheRoot) {
    test::DataFolder home;
    Harness h{header()};
    report::ClientPreferences client;
    client.client = "Smith & Sons";
    h.send(ch::SaveClientPreferences{client});
    EXPECT_EQ(report::CLIENT_PREFERENCES().get(), client);
    EXPECT_NE(test::read_file(home.app_dir() / "current_client_selection.ron").find("Smith & Sons"),
              std::string::npos);
    report::ReportPreferences rep;
    rep.contractor_address = "Main street 1";
    h.send(ch::SaveReportPreferences{rep, std::nullopt});
    EXPECT_EQ(report::REPORT_PREFERENCES().get(), rep);
    EXPECT_NE(test::read_file(home.app_dir() / "config.toml").find("Main street 1"),
              std::string::npos);
    h.send(ch::ExportClientPreferences{client});
    auto asked = test::only<ch::out::ExportClientPreferences>(h.out.take());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].preferences, client);
}

// The report window's OK whose logo could not be stored, with "config.toml" that cannot be
// written either: one box says both, the logo first, each over its reason.
TEST(ClientHeaderUpdate, AReportOkWhoseFilesFailRaisesOneBoxForBoth) {
    test::DataFolder home;
    lang::set_translations_for_testing(
        {{"LOGO_NOT_SAVED", "Logo lost."}, {"REPORT_PREFERENCES_NOT_SAVED", "Settings lost."}});
    // A folder in the way of the file: no write replaces it, not even root's.
    const auto file = state::APP_DATA_DIR() / "config.toml";
    std::filesystem::create_directories(file / "in the way");
    Harness h{header()};
    report::ReportPreferences rep;
    rep.contractor_address = "Main street 1";
    h.send(ch::SaveReportPreferences{rep, "no room for logo.jpg"});
    const auto boxes = h.effects.warning_box.texts();
    std::filesystem::remove_all(file);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].starts_with("Logo lost.\nno room for logo.jpg\n\nSettings lost.\n"))
        << boxes[0];
    EXPECT_NE(boxes[0].find("config.toml"), std::string::npos) << boxes[0];
    EXPECT_EQ(report::REPORT_PREFERENCES().get(), rep);
}

// Each message's files and language switches, as its update step asks the effects for them: the
// two preference files are the header's only writes, the language its only switch.
TEST(ClientHeaderUpdate, EachMessageWritesExactlyItsFilesAndSwitchesOnlyItsLanguage) {
    test::DataFolder home;
    const auto data = state::APP_DATA_DIR();  // fixed by the first test that used it
    using Write = test::RecordingFiles::Write;
    using lang::Language;
    const report::ClientPreferences client{"Smith & Sons", "Ann", "a.cprefs"};
    const report::ReportPreferences rep{"Main street 1", "Eng.", "logo.jpg"};
    struct Case {
        const char* what;
        ClientHeader::Input msg;
        std::vector<Write> written;
        std::vector<Language> switched;
    };
    const std::vector<Case> cases = {
        {"report preferences",
         ch::SaveReportPreferences{rep, std::nullopt},
         {{data / "config.toml", report::report_preferences_toml(rep)}},
         {}},
        {"client preferences",
         ch::SaveClientPreferences{client},
         {{data / "current_client_selection.ron", report::client_preferences_ron(client)}},
         {}},
        {"client preferences to export: the root writes them",
         ch::ExportClientPreferences{client},
         {},
         {}},
        {"another language", ch::SwitchLanguage{Language::GER}, {}, {Language::GER}},
        {"the language shown", ch::SwitchLanguage{Language::ENG}, {}, {}},
        {"testers found", ch::SetSerialPorts{TWO}, {}, {}},
        {"the theme", ch::ThemeToggled{true}, {}, {}},
    };
    for (const Case& c : cases) {
        Harness h{header()};
        h.send(c.msg);
        h.run_own();
        EXPECT_EQ(h.effects.files.writes(), c.written) << c.what;
        EXPECT_EQ(h.effects.language.switched, c.switched) << c.what;
        lang::set_language(Language::ENG);
    }
}

}  // namespace
}  // namespace tvk310_exporter::headers
