#include "download/download_fixture.hpp"

namespace tvk310_exporter {
namespace {

TEST_F(Download, KeepsTheCleanedPackagesAndReadsAllButTheBrokenOne) {
    sim::SimulatedTester tester(ports(), "COM3", fixture_packages());
    testing::internal::CaptureStderr();
    auto download = download::download_from_tester("COM3");
    std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(download.has_value()) << download.error().message;

    EXPECT_EQ(tester.commands(), (std::vector<std::string>{TEST_RESULT_LINE, CLIENT_MACHINE_LINE}));
    EXPECT_EQ(read_file(dir() / "intermediate.json"), fixture("intermediate.json"));
    EXPECT_EQ(read_file(dir() / "error.json"), fixture("error.json"));
    EXPECT_EQ(read_file(dir() / "intermediate_clients.json"), fixture("intermediate_clients.json"));
    EXPECT_NE(printed.find("Err("), std::string::npos) << printed;

    // First and third package, in reply order; blanks inside texts as the tester sent them.
    ASSERT_EQ(download->autos.size(), 2u);
    ASSERT_EQ(download->autos[0].package.package.size(), 1u);
    const auto& press = download->autos[0].package.package[0].auto_;
    EXPECT_EQ(press.name, "Press    line");
    ASSERT_EQ(press.step_holder.size(), 1u);
    EXPECT_EQ(press.step_holder[0].step.main_panel, "MP     1");
    EXPECT_EQ(press.step_holder[0].step.measurement[0].measurement.result[0].result.unit, "Ω");
    EXPECT_EQ(download->autos[0].package.check_sum, 5);
    EXPECT_EQ(download->autos[1].package.package[0].auto_.code, "0");
    EXPECT_EQ(download->clients, std::vector<std::string>{fixture("intermediate_clients.json")});
    EXPECT_TRUE(boxes().empty());
}

TEST_F(Download, PortThatDoesNotOpenFailsAndLeavesTheFilesAlone) {
    for (const char* name : {"intermediate.json", "intermediate_clients.json", "error.json"})
        write_file(dir() / name, std::string("older ") + name);
    auto download = download::download_from_tester("COM9");
    ASSERT_FALSE(download.has_value());
    EXPECT_EQ(download.error().kind, download::DownloadFailure::Kind::NotOpened);
    const std::string& message = download.error().message;
    EXPECT_TRUE(message.starts_with("Failed to open port COM9! ")) << message;
    EXPECT_GT(message.size(), std::string("Failed to open port COM9! ").size());
    for (const char* name : {"intermediate.json", "intermediate_clients.json", "error.json"})
        EXPECT_EQ(read_file(dir() / name), std::string("older ") + name);
}

// Silence is a failed export: the download ends there, and the files of the last good one stay.
TEST_F(Download, SilentTesterFailsAfterTheFirstExportAndLeavesTheFilesAlone) {
    sim::Behaviour silent;
    silent.silent = true;
    sim::SimulatedTester tester(ports(), "COM3", fixture_packages(), silent);
    for (const char* name : {"intermediate.json", "intermediate_clients.json", "error.json"})
        write_file(dir() / name, std::string("from an older download: ") + name);
    auto download = download::download_from_tester("COM3");
    ASSERT_FALSE(download.has_value());
    EXPECT_EQ(download.error(),
              (download::DownloadFailure{download::DownloadFailure::Kind::ExportFailed,
                                         "The test results: Nothing came within 15000 ms"}));
    EXPECT_EQ(tester.commands(), std::vector<std::string>{TEST_RESULT_LINE});
    for (const char* name : {"intermediate.json", "intermediate_clients.json", "error.json"})
        EXPECT_EQ(read_file(dir() / name), std::string("from an older download: ") + name);
    EXPECT_EQ(boxes(), std::vector<std::string>{"error|Tester not found|Check the cable"});
}

// Both exports worked: a file that cannot be written fails the download with the file's name and
// the system's reason.
TEST_F(Download, UnwritableIntermediateFileFailsWithItsNameAndReason) {
    for (const char* blocked : {"intermediate.json", "intermediate_clients.json"}) {
        SCOPED_TRACE(blocked);
        sim::SimulatedTester tester(ports(), "COM3", fixture_packages());
        for (const char* name : {"intermediate.json", "intermediate_clients.json"})
            fs::remove_all(dir() / name);
        fs::create_directory(dir() / blocked);
        testing::internal::CaptureStderr();
        auto download = download::download_from_tester("COM3");
        testing::internal::GetCapturedStderr();
        ASSERT_FALSE(download.has_value());
        EXPECT_EQ(download.error().kind, download::DownloadFailure::Kind::NotWritten);
        EXPECT_TRUE(download.error().message.starts_with(std::string(blocked) + ": "))
            << download.error().message;
        EXPECT_GT(download.error().message.size(), std::string(blocked).size() + 2);
        EXPECT_EQ(tester.commands(),
                  (std::vector<std::string>{TEST_RESULT_LINE, CLIENT_MACHINE_LINE}));
        EXPECT_TRUE(boxes().empty());
        fs::remove_all(dir() / blocked);
        communication::uart::close_port();
    }
}

TEST_F(Download, WaitsForALinkSessionHeldElsewhere) {
    sim::SimulatedTester tester(ports(), "COM3", fixture_packages());
    std::unique_lock session(communication::uart::LINK_SESSION);
    std::expected<download::Download, download::DownloadFailure> download =
        std::unexpected(download::DownloadFailure{{}, "not run"});
    std::jthread worker([&] {
        testing::internal::CaptureStderr();
        download = download::download_from_tester("COM3");
        testing::internal::GetCapturedStderr();
    });
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(tester.clears(), 0u) << "the port was opened while another session held the line";
    EXPECT_TRUE(tester.received().empty());
    session.unlock();
    worker.join();
    ASSERT_TRUE(download.has_value()) << download.error().message;
    EXPECT_EQ(download->autos.size(), 2u);
}

TEST_F(Download, ParseReplyCutsAtTheEndByteAndKeepsTheLastFailure) {
    const std::string good = fixture("results_3.json");
    auto with_tail = download::parse_reply<models::autos::PackageHolder>(good + "\x04 trailing {");
    ASSERT_TRUE(with_tail.has_value()) << with_tail.error().to_string();
    EXPECT_EQ(with_tail->package.package[0].auto_.created_on, 1240428288);
    EXPECT_TRUE(download::parse_reply<models::autos::PackageHolder>(good + " \r\n\t").has_value());
    EXPECT_FALSE(fs::exists(dir() / "error.json"));

    testing::internal::CaptureStderr();
    auto trailing = download::parse_reply<models::autos::PackageHolder>(good + "x\x04more");
    auto marker_only = download::parse_reply<models::autos::PackageHolder>("{\"Package\":");
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(trailing.has_value());
    EXPECT_FALSE(marker_only.has_value());
    EXPECT_EQ(read_file(dir() / "error.json"), "{\"Package\":");
    EXPECT_NE(printed.find("download.cpp"), std::string::npos) << printed;

    // The same reader serves the other package families.
    auto clients = download::parse_reply<models::clients::PackageHolder>(fixture("clients.json"));
    ASSERT_TRUE(clients.has_value()) << clients.error().to_string();
    EXPECT_EQ(clients->package.package[0].client_holder.client_holder[0].client.name,
              "Smith    & Sons");
}

}  // namespace
}  // namespace tvk310_exporter
